/*
 * Parses and writes the archiver command lines and member-list files, all in-process. tokenize is
 * the single splitter. parseCommandLine reads its parts in a fixed order: a command word or action
 * switches, then the archive, then an output folder when extracting, then members and @lists.
 * quoteForCommand and memberListLine write text that tokenize reads back unchanged. readMemberList
 * caps the file size and hands the bytes to parseMemberListEntries, which splits lines and runs
 * quoted lines through the same tokenizer.
 */
#include "archive/commandline.h"

#include "support/cp932.h"

#include <QFile>

namespace arc {
namespace {

struct Token {
    QString text;
    bool startsQuoted = false; // the first character was inside double quotes
};

// Splits at blanks outside double quotes. A double quote switches quoting on
// and off, so "a b"c and @"a b" are single parts; inside quotes two double
// quotes in a row stand for one. Tabs are not separators: a path that holds a
// tab but no blank is written without quotes.
QList<Token> tokenize(QStringView line) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == QLatin1Char(' '))
            ++i;
        if (i == line.size()) break;
        Token token;
        // Recording this keeps a quoted token from being taken as a command word, a switch or an
        // @list. For example, "-x" in quotes stays a member.
        token.startsQuoted = line[i] == QLatin1Char('"');
        bool quoted = false;
        // While quoted, blanks do not end the token, so an unclosed quote takes the rest of the
        // line. For example, `a "b c` gives the tokens a and "b c".
        for (; i < line.size() && (quoted || line[i] != QLatin1Char(' ')); ++i) {
            if (line[i] != QLatin1Char('"'))
                token.text.append(line[i]);
            else if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                token.text.append(line[++i]);
            else
                quoted = !quoted;
        }
        tokens.append(token);
    }
    return tokens;
}

// The text in double quotes, each double quote inside doubled.
QString quoted(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        out.append(c);
        if (c == QLatin1Char('"')) out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

std::optional<CommandAction> commandWord(const Token& token) {
    // Only an unquoted single letter counts, in either case. "E" and "x" extract, while "ex" is
    // not a command.
    if (token.startsQuoted || token.text.size() != 1) return std::nullopt;
    switch (token.text[0].toLower().unicode()) {
    case u'e':
    case u'x':
        return CommandAction::Extract;
    case u'l':
    case u'v':
        return CommandAction::List;
    default:
        return std::nullopt;
    }
}

bool isSwitch(const Token& token) {
    return !token.startsQuoted && token.text.startsWith(QLatin1Char('-'));
}

std::optional<CommandAction> actionSwitch(const Token& token) {
    const QString name = token.text.toLower();
    if (name == u"-x" || name == u"-e") return CommandAction::Extract;
    if (name == u"-l" || name == u"-v") return CommandAction::List;
    return std::nullopt;
}

bool endsWithSeparator(const QString& text) {
    return text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'));
}

} // namespace

std::optional<ParsedCommand> parseCommandLine(QStringView commandLine) {
    const QList<Token> tokens = tokenize(commandLine);
    qsizetype next = 0;
    std::optional<CommandAction> action;
    // A one-letter first word is a command only when an archive can follow it.
    if (tokens.size() > 1) action = commandWord(tokens[0]);
    if (action) ++next;
    for (; next < tokens.size() && isSwitch(tokens[next]); ++next)
        if (const auto chosen = actionSwitch(tokens[next])) action = chosen;
    // Parsing fails when there is no action, nothing follows the switches, or the archive part is
    // empty, as with a quoted `""`.
    if (!action || next == tokens.size() || tokens[next].text.isEmpty()) return std::nullopt;

    ParsedCommand parsed;
    parsed.action = *action;
    parsed.archivePath = tokens[next++].text;
    if (parsed.action == CommandAction::Extract) {
        // Extraction always needs a folder: there is no current folder to fall back on.
        if (next == tokens.size() || !endsWithSeparator(tokens[next].text)) return std::nullopt;
        parsed.outputFolder = tokens[next++].text;
    }
    for (; next < tokens.size(); ++next) {
        const Token& token = tokens[next];
        if (!token.startsQuoted && token.text.startsWith(QLatin1Char('@'))) {
            // A bare "@" rejects the whole command. A quoted "@x" is kept as a selector.
            if (token.text.size() == 1) return std::nullopt;
            parsed.memberLists.append(token.text.mid(1));
        } else if (!token.text.isEmpty()) {
            parsed.selectors.append(token.text);
        }
    }
    return parsed;
}

QString quoteForCommand(QStringView text) {
    // For example, `a b` becomes `"a b"` and `-x` becomes `"-x"`. A tab inside the text stays
    // plain because tokenize does not split on tabs.
    const bool plain = !text.isEmpty() && !text.contains(QLatin1Char(' ')) &&
                       !text.contains(QLatin1Char('"')) && !text.startsWith(QLatin1Char('@')) &&
                       !text.startsWith(QLatin1Char('-')) && !text.front().isSpace() &&
                       !text.back().isSpace();
    return plain ? text.toString() : quoted(text);
}

QList<MemberListEntry> parseMemberListEntries(QByteArrayView bytes) {
    QList<MemberListEntry> entries;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Splitting is on LF, and a trailing CR is removed. A last line without LF is still read,
        // and a final LF adds no empty line because start then equals the size.
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        start = end + 1;
        const QString text = cp932::decode(line).trimmed();
        MemberListEntry entry;
        if (text.startsWith(QLatin1Char('"'))) {
            // Part 0 is the member and part 1 the output name; any further parts are ignored.
            // value() gives an empty Token when a part is missing.
            const QList<Token> parts = tokenize(text);
            entry.member = parts.value(0).text;
            entry.outputName = parts.value(1).text;
        } else {
            entry.member = text;
        }
        // Blank lines, and quoted lines whose first part is empty, are dropped.
        if (!entry.member.isEmpty()) entries.append(entry);
    }
    return entries;
}

QStringList parseMemberList(QByteArrayView bytes) {
    QStringList members;
    for (const MemberListEntry& entry : parseMemberListEntries(bytes))
        members.append(entry.member);
    return members;
}

QByteArray memberListLine(QStringView memberPath, QStringView outputName) {
    const QString line = outputName.isEmpty() ? quoteForCommand(memberPath)
                                              : quoted(memberPath) + QLatin1Char(' ') + quoted(outputName);
    return cp932::encode(line) + "\r\n";
}

std::optional<QList<MemberListEntry>> readMemberList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reading one byte past the limit shows that the file is too long without reading all of it. A
    // file of exactly 32 MiB is accepted; one byte more is rejected.
    const QByteArray bytes = file.read(kMaxMemberListBytes + 1);
    if (bytes.size() > kMaxMemberListBytes || file.error() != QFile::NoError) return std::nullopt;
    return parseMemberListEntries(bytes);
}

} // namespace arc
