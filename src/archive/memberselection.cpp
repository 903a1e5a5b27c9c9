#include "archive/memberselection.h"

namespace arc {
namespace {

bool isWildcard(QStringView text) {
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

bool isEverything(QStringView pattern) {
    return pattern == u"*.*" || pattern == u"*";
}

bool sameLetter(QChar a, QChar b) {
    // ASCII letters fold by setting bit 0x20. The a-to-z check keeps pairs such as '@' and '`'
    // (0x40 and 0x60) from counting as equal.
    if (a == b) return true;
    // Most names are ASCII, where folding is a single bit.
    if (a.unicode() < 0x80 && b.unicode() < 0x80)
        return (a.unicode() | 0x20) == (b.unicode() | 0x20) && (a.unicode() | 0x20) >= u'a' &&
               (a.unicode() | 0x20) <= u'z';
    return a.toCaseFolded() == b.toCaseFolded();
}

QString foldedPath(QStringView path) {
    return normalizedMemberPath(path).toCaseFolded();
}

} // namespace

QString normalizedMemberPath(QStringView path) {
    QString text = path.toString();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

QStringView bareMemberName(QStringView path) {
    // With no separator, both searches give -1 and the whole path is returned; "a/b/" gives an
    // empty name.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.sliced(slash + 1);
}

bool matchesWildcard(QStringView pattern, QStringView text) {
    if (isEverything(pattern)) return true;
    // Greedy matching that remembers the last "*" and retries from there:
    // linear in practice and never recursive, whatever the pattern.
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starAt = -1;
    qsizetype resumeText = 0;
    // On "a.b.bms", the pattern "*.bms" fails, lets the star take one more character and retries,
    // until ".bms" meets the end of the text.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || sameLetter(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++resumeText;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool memberMatchesPattern(QStringView pattern, QStringView memberPath) {
    if (isEverything(pattern)) return true;
    const bool wholePath = pattern.contains(QLatin1Char('/')) || pattern.contains(QLatin1Char('\\'));
    if (wholePath) return matchesWildcard(normalizedMemberPath(pattern), normalizedMemberPath(memberPath));
    return matchesWildcard(pattern, bareMemberName(memberPath));
}

void MemberSelection::add(QStringView selector) {
    const QStringView text = selector.trimmed();
    if (text.isEmpty()) return;
    if (isEverything(text)) {
        all_ = true;
    } else if (isWildcard(text)) {
        patterns_.append(text.toString());
    } else {
        const QString path = normalizedMemberPath(text);
        // exact_ is keyed by the path as written, so "A.bms" and "a.bms" are both kept and both
        // listed under the same folded key.
        if (exact_.contains(path)) return;
        exact_.insert(path, Chosen{});
        byFolded_[path.toCaseFolded()].append(path);
    }
}

void MemberSelection::add(QStringView selector, QStringView outputName) {
    add(selector);
    const QStringView text = selector.trimmed();
    const bool plainName = !outputName.isEmpty() && outputName != u"." && outputName != u".." &&
                           !outputName.contains(QLatin1Char('/')) &&
                           !outputName.contains(QLatin1Char('\\')) && !outputName.contains(QChar(0));
    // The output name goes only to an exact path. A repeated path, which add ignores, still gets
    // the newer name.
    if (plainName && !text.isEmpty() && !isEverything(text) && !isWildcard(text))
        exact_[normalizedMemberPath(text)].outputName = outputName.toString();
}

bool MemberSelection::matches(QStringView memberPath) const {
    if (all_) return true;
    if (!exact_.isEmpty() && byFolded_.contains(foldedPath(memberPath))) return true;
    for (const QString& pattern : patterns_)
        if (memberMatchesPattern(pattern, memberPath)) return true;
    return false;
}

std::optional<QString> MemberSelection::take(QStringView memberPath) {
    if (!exact_.isEmpty()) {
        const QString path = normalizedMemberPath(memberPath);
        // An exact hit marks that spelling as taken, so later matches of it that differ only in
        // case are passed over.
        if (const auto exact = exact_.find(path); exact != exact_.end()) {
            exact->takenExactly = true;
            return exact->outputName;
        }
        if (const auto folded = byFolded_.constFind(path.toCaseFolded()); folded != byFolded_.cend()) {
            for (const QString& asked : *folded) {
                const Chosen& chosen = exact_[asked];
                if (chosen.takenExactly) continue;
                return chosen.outputName.isEmpty() ? bareMemberName(asked).toString() : chosen.outputName;
            }
        }
    }
    // This is reached when no unmet spelling matches; patterns and "*.*" keep the member's own
    // name.
    if (all_) return QString();
    for (const QString& pattern : patterns_)
        if (memberMatchesPattern(pattern, memberPath)) return QString();
    return std::nullopt;
}

} // namespace arc
