#include "mainwindow/inidocument.h"

#include "support/cp932.h"

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Spaces and tabs never occur inside a double-byte character (trail bytes start
// at 0x40), so trimming them on bytes is safe for code page 932.
QByteArrayView trimBlanks(QByteArrayView v) {
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

QStringView trimBlanks(QStringView v) {
    while (!v.isEmpty() && (v.front() == u' ' || v.front() == u'\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == u' ' || v.back() == u'\t'))
        v.chop(1);
    return v;
}

QByteArrayView lineEnding(const QByteArray& line) {
    if (line.endsWith("\r\n")) return QByteArrayView(line).last(2);
    if (line.endsWith('\n')) return QByteArrayView(line).last(1);
    return {};
}

QByteArrayView content(const QByteArray& line) {
    QByteArrayView v(line);
    v.chop(lineEnding(line).size());
    return trimBlanks(v);
}

std::optional<QString> sectionNameOf(const QByteArray& line) {
    const QByteArrayView v = content(line);
    // A file saved by an editor that adds a UTF-8 mark still has its first section.
    const QByteArrayView body = v.startsWith(kUtf8Mark) ? v.sliced(kUtf8Mark.size()) : v;
    if (body.isEmpty() || body.front() != '[') return std::nullopt;
    // Decoded before looking for "]": 0x5D can be the second byte of a double-byte character.
    const QString text = cp932::decodeLossless(v);
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']', open + 1);
    if (close < 0) return std::nullopt;
    return trimBlanks(QStringView(text).sliced(open + 1, close - open - 1)).toString();
}

struct KeyLine {
    QByteArrayView name;
    QByteArrayView value;
};

// "=" (0x3D) never occurs inside a double-byte character, so the split is done on bytes.
std::optional<KeyLine> keyLineOf(const QByteArray& line) {
    const QByteArrayView v = content(line);
    if (v.isEmpty() || v.front() == ';' || v.front() == '[') return std::nullopt;
    const qsizetype eq = v.indexOf('=');
    if (eq < 0) return std::nullopt;
    return KeyLine{trimBlanks(v.first(eq)), trimBlanks(v.sliced(eq + 1))};
}

QByteArray keyLine(QByteArrayView name, QByteArrayView value, QByteArrayView ending = {}) {
    QByteArray line;
    line.reserve(name.size() + 1 + value.size() + ending.size());
    line.append(name).append('=').append(value).append(ending);
    return line;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArrayView withoutQuotes(QByteArrayView v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

} // namespace

IniDocument IniDocument::fromBytes(QByteArrayView bytes) {
    IniDocument doc;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        doc.lines_.emplace_back(bytes.sliced(start, end - start).toByteArray());
        start = end;
    }
    for (const QByteArray& line : doc.lines_) {
        if (!lineEnding(line).isEmpty()) {
            doc.newline_ = lineEnding(line).toByteArray();
            break;
        }
    }
    return doc;
}

QByteArray IniDocument::toBytes() const {
    QByteArray out;
    for (const QByteArray& line : lines_)
        out += line;
    return out;
}

std::optional<IniDocument::Range> IniDocument::findSection(QStringView section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionNameOf(lines_[i]);
        if (!name || !sameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionNameOf(lines_[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const Range& range, QStringView key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto line = keyLineOf(lines_[i]);
        if (line && sameName(cp932::decodeLossless(line->name), key)) return i;
    }
    return std::nullopt;
}

std::optional<QByteArray> IniDocument::value(QStringView section, QStringView key) const {
    const auto range = findSection(section);
    if (!range) return std::nullopt;
    const auto at = findKey(*range, key);
    if (!at) return std::nullopt;
    return withoutQuotes(keyLineOf(lines_[*at])->value).toByteArray();
}

void IniDocument::insertLine(std::size_t at, QByteArray content) {
    if (at > 0 && lineEnding(lines_[at - 1]).isEmpty()) {
        // A lone CR at the end of the line before is part of its value; a
        // bare LF after it would turn the two into one CR LF ending.
        QByteArray& before = lines_[at - 1];
        before += before.endsWith('\r') ? QByteArrayLiteral("\r\n") : newline_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), content + newline_);
}

void IniDocument::setValue(QStringView section, QStringView key, QByteArrayView value) {
    const auto range = findSection(section);
    if (!range) {
        insertLine(lines_.size(), '[' + cp932::encode(section) + ']');
        insertLine(lines_.size(), keyLine(cp932::encode(key), value));
        return;
    }
    if (const auto at = findKey(*range, key)) {
        // The key keeps the spelling it has in the file, the line its own ending.
        QByteArray& line = lines_[*at];
        line = keyLine(keyLineOf(line)->name, value, lineEnding(line));
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays there.
    std::size_t at = range->end;
    while (at > range->header + 1 && content(lines_[at - 1]).isEmpty())
        --at;
    insertLine(at, keyLine(cp932::encode(key), value));
}

bool IniDocument::removeKey(QStringView section, QStringView key) {
    const auto range = findSection(section);
    if (!range) return false;
    const auto at = findKey(*range, key);
    if (!at) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool IniDocument::removeSection(QStringView section) {
    const auto range = findSection(section);
    if (!range) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const QByteArray& line : lines_) {
        if (auto name = sectionNameOf(line)) names.append(*name);
    }
    return names;
}

QStringList IniDocument::sectionEntries(QStringView section) const {
    QStringList entries;
    const auto range = findSection(section);
    if (!range) return entries;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (const auto line = keyLineOf(lines_[i]))
            entries.append(cp932::decodeLossless(line->name) + u'=' + cp932::decodeLossless(line->value));
    }
    return entries;
}
