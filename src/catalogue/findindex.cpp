#include "catalogue/findindex.h"

#include <algorithm>

namespace {

constexpr size_t kFieldsPerEntry = 3;

} // namespace

namespace findtext {

void appendFolded(QString& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + start;
    const char16_t* from = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            to[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(from[i + 1])) {
            // A letter outside the basic plane folds within its own block of
            // 1,024, so its high half stays and only the low half changes.
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, from[i + 1]));
            to[i] = c;
            to[i + 1] = QChar::highSurrogate(folded) == c ? QChar::lowSurrogate(folded) : from[i + 1];
            ++i;
        } else {
            to[i] = QChar::toCaseFolded(c);
        }
    }
}

} // namespace findtext

void FindIndex::invalidate() {
    built_ = false;
    // The folded texts of a large catalogue are worth giving back.
    text_ = QString();
    starts_ = {};
}

void FindIndex::setWord(const QString& word) {
    word_.clear();
    findtext::appendFolded(word_, word);
    matcher_ = QStringMatcher(word_, Qt::CaseSensitive);
}

void FindIndex::build(const CatalogueTables& tables) {
    qsizetype total = 0;
    for (size_t i = 1; i < tables.entries.size(); ++i) {
        const BMSData& e = tables.entries[i];
        total += e.Artist.size() + e.Title.size() + e.Genre.size();
    }
    text_ = QString();
    text_.reserve(total);
    starts_.clear();
    starts_.reserve((tables.entries.size() - std::min<size_t>(tables.entries.size(), 1)) * kFieldsPerEntry +
                    1);
    for (size_t i = 1; i < tables.entries.size(); ++i) {
        const BMSData& e = tables.entries[i];
        for (const QString* field : {&e.Artist, &e.Title, &e.Genre}) {
            starts_.push_back(text_.size());
            findtext::appendFolded(text_, *field);
        }
    }
    starts_.push_back(text_.size());
    built_ = true;
}

size_t FindIndex::fieldAt(qsizetype position) const {
    return size_t(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
}

qint32 FindIndex::findFrom(const CatalogueTables& tables, qint32 from) {
    const qint32 count = tables.entryCount();
    if (from < 1 || from > count) return 0;
    // Entries an import added since are seen by their number.
    if (!built_ || starts_.size() != size_t(count) * kFieldsPerEntry + 1) build(tables);
    const size_t firstField = size_t(from - 1) * kFieldsPerEntry;
    if (word_.isEmpty()) {
        for (size_t field = firstField; field + 1 < starts_.size(); ++field)
            if (starts_[field + 1] > starts_[field]) return qint32(field / kFieldsPerEntry) + 1;
        return 0;
    }
    // A match counts only inside one field, never across the seam of two.
    qsizetype position = starts_[firstField];
    for (;;) {
        position = matcher_.indexIn(text_, position);
        if (position < 0) return 0;
        const size_t field = fieldAt(position);
        if (position + word_.size() <= starts_[field + 1]) return qint32(field / kFieldsPerEntry) + 1;
        ++position;
    }
}
