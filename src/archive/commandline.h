#pragma once
// The archiver command lines the program builds, parsed in-process (no shell
// ever sees them):
//
//   <command word or switches> <archive> <output folder/> <members...>
//
// The command is an LHA-style word ("e", "x", "l", "v") or a switch ("-x",
// "-e", "-l"); other switches are accepted and have no effect. Blanks separate
// the parts; double quotes keep blanks inside one part. The output folder ends
// with "/" (or "\"). Members are "*.*", patterns, member paths, or "@" and the
// path of a member-list file.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace arc {

enum class CommandAction { Extract, List };

struct ParsedCommand {
    CommandAction action = CommandAction::Extract;
    QString archivePath;
    QString outputFolder;    // empty when listing
    QStringList selectors;   // member paths and patterns, as written
    QStringList memberLists; // paths of member-list files
};

// Empty when the text is not a command this family understands.
std::optional<ParsedCommand> parseCommandLine(QStringView commandLine);

// A member list holds one member per line, in code page 932 (or EF BB BF and
// UTF-8), each possibly in double quotes, lines ended by CR LF or LF.
QStringList parseMemberList(QByteArrayView bytes);

// A list written for the largest table of contents (32,767 members with paths
// of 512 bytes, quoted, CR LF) stays below 17 MB; anything longer is not one.
inline constexpr qint64 kMaxMemberListBytes = 32 * 1024 * 1024;

// Reads and parses a member-list file; empty when it cannot be read or is too long.
std::optional<QStringList> readMemberList(const QString& path);

} // namespace arc
