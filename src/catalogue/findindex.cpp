#include "catalogue/findindex.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kFieldsPerEntry = 3;
// How many entries ahead of the one being folded the texts are fetched.
constexpr size_t kPrefetchAhead = 8;

} // namespace

namespace findtext {

void foldInto(char16_t* to, QStringView text) {
    const char16_t* from = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            to[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        } else if (c >= 0x3000 && c < 0xA000) {
            // Kana and kanji, most of what the catalogue holds, have no case.
            to[i] = c;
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

void appendFolded(QString& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    foldInto(reinterpret_cast<char16_t*>(out.data()) + start, text);
}

qsizetype indexIn(QStringView text, QStringView word, qsizetype from) {
    const qsizetype n = text.size();
    const qsizetype m = word.size();
    if (m < 2 || from < 0) return text.indexOf(word, from);
    const char16_t* t = text.utf16();
    const char16_t* w = word.utf16();
    const auto matchesAt = [&](qsizetype i) {
        return std::memcmp(t + i + 1, w + 1, size_t(m - 2) * sizeof(char16_t)) == 0;
    };
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight places at a time: a place whose character and the one m - 1
    // further on are the word's first and last is compared whole. Few places
    // pass that test, so most of the text is read only by these two loads.
    const __m128i first = _mm_set1_epi16(short(w[0]));
    const __m128i last = _mm_set1_epi16(short(w[m - 1]));
    for (; i + m - 1 + 8 <= n; i += 8) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(atFirst, first), _mm_cmpeq_epi16(atLast, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype place = i + bit / 2;
            if (matchesAt(place)) return place;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i + m <= n; ++i)
        if (t[i] == w[0] && t[i + m - 1] == w[m - 1] && matchesAt(i)) return i;
    return -1;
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
}

void FindIndex::build(const CatalogueTables& tables) {
    if (!built_) {
        text_ = QString();
        starts_.clear();
    }
    // Entries filed since the last build are folded and added behind the
    // others; a catalogue changed any other way was folded afresh.
    const size_t first = starts_.empty() ? 1 : (starts_.size() - 1) / kFieldsPerEntry + 1;
    qsizetype total = text_.size();
    for (size_t i = first; i < tables.entries.size(); ++i) {
        const BMSData& e = tables.entries[i];
        total += e.Artist.size() + e.Title.size() + e.Genre.size();
    }
    qsizetype at = text_.size();
    text_.resize(total);
    char16_t* to = reinterpret_cast<char16_t*>(text_.data());
    if (!starts_.empty()) starts_.pop_back();
    starts_.reserve((tables.entries.size() - std::min<size_t>(tables.entries.size(), 1)) * kFieldsPerEntry +
                    1);
    for (size_t i = first; i < tables.entries.size(); ++i) {
        // The texts lie all over the heap: asking for those of a later entry
        // now lets the memory fetch them while this one is folded.
        if (i + kPrefetchAhead < tables.entries.size()) {
            const BMSData& later = tables.entries[i + kPrefetchAhead];
            for (const QString* field : {&later.Artist, &later.Title, &later.Genre})
                __builtin_prefetch(field->constData());
        }
        const BMSData& e = tables.entries[i];
        for (const QString* field : {&e.Artist, &e.Title, &e.Genre}) {
            starts_.push_back(at);
            findtext::foldInto(to + at, *field);
            at += field->size();
        }
    }
    starts_.push_back(at);
    built_ = true;
}

size_t FindIndex::fieldAt(qsizetype position) const {
    return size_t(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
}

qint32 FindIndex::findFrom(const CatalogueTables& tables, qint32 from) {
    const qint32 count = tables.entryCount();
    if (from < 1 || from > count) return 0;
    // Entries filed since are seen by their number.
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
        position = findtext::indexIn(text_, word_, position);
        if (position < 0) return 0;
        const size_t field = fieldAt(position);
        if (position + word_.size() <= starts_[field + 1]) return qint32(field / kFieldsPerEntry) + 1;
        ++position;
    }
}
