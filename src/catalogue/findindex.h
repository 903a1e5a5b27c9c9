#pragma once
// Finding entries by a word in their title, artist or genre, in any letter
// case. The three texts of every entry are folded to one case once, into one
// text, the first time a word is looked for after the catalogue changed
// (entries filed at the end are added to it; any other change folds every
// text again); each word is folded once too, and a search is then a plain
// search of that text.
// Folding is the simple Unicode case folding of each character, the one a
// case-insensitive comparison of single characters uses, so what matches is
// what such a comparison of the original texts would match, in every script
// and whatever the locale.

#include "catalogue/tables.h"

#include <QString>
#include <vector>

class FindIndex {
public:
    // Entries changed, moved or went: the folded texts are made again when
    // next needed. Entries filed at the end need no call.
    void invalidate();
    void setWord(const QString& word);
    // The first entry from `from` on whose artist, title or genre holds the
    // word; 0 when none does. An empty word is found in every text that has a
    // character.
    qint32 findFrom(const CatalogueTables& tables, qint32 from);

private:
    void build(const CatalogueTables& tables);
    // The entry and field a place in text_ lies in: index into starts_.
    size_t fieldAt(qsizetype position) const;

    bool built_ = false;
    QString text_;                  // folded artist, title and genre of entry 1, then of entry 2, ...
    std::vector<qsizetype> starts_; // where each of those fields starts in text_, then where text_ ends
    QString word_;                  // folded
};

namespace findtext {
// Writes the text with every character case-folded, unit for unit, to `to`.
void foldInto(char16_t* to, QStringView text);
// Appends the text with every character case-folded.
void appendFolded(QString& out, QStringView text);
// Where the word first stands in the text from `from` on; -1 when nowhere.
qsizetype indexIn(QStringView text, QStringView word, qsizetype from);
} // namespace findtext
