#pragma once
// The archiver command lines the program builds, parsed in-process (no shell
// ever sees them):
//
//   <command word or switches> <archive> <output folder/> <members...>
//
// The command is an LHA-style word ("e", "x", "l", "v") or a switch ("-x",
// "-e", "-l"); other switches are accepted and have no effect. Blanks separate
// the parts; double quotes keep blanks inside one part, and inside them two
// double quotes in a row stand for one, so that any file name can be written.
// The output folder ends with "/" (or "\"). Members are "*.*", patterns,
// member paths, or "@" and the path of a member-list file.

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

// One part of a command line that reads back as exactly the text given: in
// double quotes, with each double quote doubled, when the text is empty, holds
// a blank or a double quote, begins with "@" or "-" (which would make it a
// member list or a switch), or begins or ends with white space; else unchanged.
// A text that needs none of this comes back as QuotePath gives it.
QString quoteForCommand(QStringView text);

// A member list holds one member per line, in code page 932 (or EF BB BF and
// UTF-8), lines ended by CR LF or LF. A line that begins with a double quote
// is read as parts of a command line (doubled quotes inside quotes are one):
// the member, and optionally the bare name to extract it under instead of its
// own, so that two members of one name can be extracted side by side. Any
// other line is the member as it stands, without blanks at its ends.
struct MemberListEntry {
    QString member;
    QString outputName; // empty: the member's own bare name
    friend bool operator==(const MemberListEntry&, const MemberListEntry&) = default;
};
QList<MemberListEntry> parseMemberListEntries(QByteArrayView bytes);

// The members of a member list, without their output names.
QStringList parseMemberList(QByteArrayView bytes);

// One line of a member list for the member path, CR LF included: quoted as
// quoteForCommand does, in code page 932, or as EF BB BF and UTF-8 when code
// page 932 cannot hold it (a UTF-8 name from a ZIP), so that every name reads
// back unchanged. With an output name both parts are quoted. A path that holds
// a line break cannot be one line; it goes on the command line instead.
QByteArray memberListLine(QStringView memberPath, QStringView outputName = {});

// A list written for the largest table of contents (32,767 members with paths
// of 512 bytes, quoted, CR LF) stays below 17 MB; anything longer is not one.
inline constexpr qint64 kMaxMemberListBytes = 32 * 1024 * 1024;

// Reads and parses a member-list file; empty when it cannot be read or is too long.
std::optional<QList<MemberListEntry>> readMemberList(const QString& path);

} // namespace arc
