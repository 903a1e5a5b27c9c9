#include "archive/commandline.h"

#include "support/cp932.h"

#include <QFile>

namespace arc {
namespace {

struct Token {
    QString text;
    bool startsQuoted = false; // the first character was inside double quotes
};

// Reads one part from position i on. A double quote switches quoting on and
// off, so "a b"c and @"a b" are single parts; inside quotes two double quotes
// in a row stand for one. Outside quotes a blank ends the part when
// stopAtBlank. Tabs are not separators: a path that holds a tab but no blank
// is written without quotes.
Token readPart(QStringView line, qsizetype& i, bool stopAtBlank) {
    Token token;
    token.startsQuoted = i < line.size() && line[i] == QLatin1Char('"');
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                token.text.append(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && stopAtBlank && c == QLatin1Char(' ')) {
            break;
        } else {
            token.text.append(c);
        }
    }
    return token;
}

QList<Token> tokenize(QStringView line) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == QLatin1Char(' '))
            ++i;
        if (i == line.size()) break;
        tokens.append(readPart(line, i, true));
    }
    return tokens;
}

std::optional<CommandAction> commandWord(const Token& token) {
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
            if (token.text.size() == 1) return std::nullopt;
            parsed.memberLists.append(token.text.mid(1));
        } else if (!token.text.isEmpty()) {
            parsed.selectors.append(token.text);
        }
    }
    return parsed;
}

QString quoteForCommand(QStringView text) {
    const bool plain = !text.isEmpty() && !text.contains(QLatin1Char(' ')) &&
                       !text.contains(QLatin1Char('"')) && !text.startsWith(QLatin1Char('@')) &&
                       !text.startsWith(QLatin1Char('-')) && !text.front().isSpace() &&
                       !text.back().isSpace();
    if (plain) return text.toString();
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(QLatin1Char('"'));
    for (const QChar c : text) {
        quoted.append(c);
        if (c == QLatin1Char('"')) quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    return quoted;
}

QStringList parseMemberList(QByteArrayView bytes) {
    QStringList members;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        start = end + 1;
        QString member = cp932::decode(line).trimmed();
        if (member.startsWith(QLatin1Char('"'))) {
            qsizetype i = 0;
            member = readPart(member, i, false).text;
        }
        if (!member.isEmpty()) members.append(member);
    }
    return members;
}

QByteArray memberListLine(QStringView memberPath) {
    return cp932::encode(quoteForCommand(memberPath)) + "\r\n";
}

std::optional<QStringList> readMemberList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(kMaxMemberListBytes + 1);
    if (bytes.size() > kMaxMemberListBytes || file.error() != QFile::NoError) return std::nullopt;
    return parseMemberList(bytes);
}

} // namespace arc
