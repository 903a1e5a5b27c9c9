#pragma once
// The order of texts as the user's language sorts them: the collation of the
// locale's LC_COLLATE (of Japanese where the locale is C or POSIX, since the
// program and most charts speak it), so that letters sort without regard to
// case and width first and Japanese kana in their gojūon order, hiragana and
// katakana together.

#include <QStringView>
#include <QtGlobal>
#include <vector>

namespace collation {

// Only this many characters of a text take part in its order: no title,
// artist or path is told apart from another so far in, and the cost of one
// text stays bounded whatever a file holds.
inline constexpr qsizetype kMaxCollatedChars = 4096;

enum class Digits {
    AsText,   // "10" before "9", as the locale's collation has it
    AsNumbers // runs of digits by their value: "9" before "10"
};

// For each text its rank in the collation order: 0 for the first, equal texts
// (to the collation) equal ranks, and the next rank for the next text.
std::vector<quint32> ranks(const std::vector<QStringView>& texts, Digits digits = Digits::AsText);

// The locale whose collation is used, as ICU names it ("ja" for C).
QByteArray localeName();

} // namespace collation
