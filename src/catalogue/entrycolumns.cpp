/*
 * Supplies the catalogue list's columns: their keys, headings and widths, each cell's text, and
 * sort keys. Every sort key is an unsigned 32-bit value. Numeric fields are mapped so that
 * unsigned order follows value order, and text fields are given collation ranks. A large enough
 * sort ranks the column for the whole table and keeps the result until entriesChanged drops it.
 * Entries are looked up by 1-based index in the shared tables; an index outside the tables gives
 * empty text and key 0.
 */
#include "catalogue/entrycolumns.h"

#include "catalogue/bmslist.h"
#include "support/collation.h"

#include <cstring>

namespace {

// The order must match the columns() array, because field() returns an index into it and that
// index is compared with these values.
enum Field { Title, Artist, Genre, Bpm, Player, Level, Rank, Length, FileName };

// Player and level are bytes: their 256 possible texts are made once and
// shared by every row instead of formatted per row.
const QString& byteText(quint8 value) {
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = QString::number(i);
        return t;
    }();
    return texts[value];
}

// Order-keeping unsigned forms of signed and floating numbers.
quint32 orderOf(qint32 value) {
    // Flipping the sign bit maps INT_MIN..INT_MAX onto 0..UINT_MAX in order: -1 becomes 0x7FFFFFFF
    // and 0 becomes 0x80000000.
    return quint32(value) ^ 0x80000000u;
}

quint32 orderOf(float value) {
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    // A negative float has all its bits inverted, so larger magnitudes sort lower. A positive
    // float gets the sign bit set, so it sorts above every negative. -0.0 becomes 0x7FFFFFFF and
    // +0.0 becomes 0x80000000.
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

const QString& textOf(const BMSData& entry, int field) {
    switch (field) {
    case Title:
        return entry.Title;
    case Artist:
        return entry.Artist;
    case Genre:
        return entry.Genre;
    // Only text fields reach this function, so the default serves FileName.
    default:
        return entry.FileName;
    }
}

bool isText(int field) {
    return field == Title || field == Artist || field == Genre || field == FileName;
}

// A sort that covers at least this share of the catalogue ranks every entry
// once and keeps the ranks, so that the next sort by the column, of any
// folder, costs no collation at all; a smaller sort ranks only its own rows.
constexpr size_t kRankAllDivisor = 4;

} // namespace

const std::array<EntryColumns::Column, EntryColumns::kColumns>& EntryColumns::columns() {
    // The entries follow the Field order. Headings are only marked for translation, under the
    // clsBMSList context.
    static const std::array<Column, kColumns> all{{
        {QStringLiteral("TITLE"), QT_TRANSLATE_NOOP("clsBMSList", "Title"), 200, ColumnAlign::Left},
        {QStringLiteral("ARTIST"), QT_TRANSLATE_NOOP("clsBMSList", "Artist"), 150, ColumnAlign::Left},
        {QStringLiteral("GENRE"), QT_TRANSLATE_NOOP("clsBMSList", "Genre"), 150, ColumnAlign::Left},
        {QStringLiteral("BPM"), QT_TRANSLATE_NOOP("clsBMSList", "BPM"), 30, ColumnAlign::Right},
        {QStringLiteral("PLAYER"), QT_TRANSLATE_NOOP("clsBMSList", "Player"), 20, ColumnAlign::Left},
        {QStringLiteral("PLAYLEVEL"), QT_TRANSLATE_NOOP("clsBMSList", "Level"), 20, ColumnAlign::Right},
        {QStringLiteral("PLAYRANK"), QT_TRANSLATE_NOOP("clsBMSList", "Rank"), 60, ColumnAlign::Left},
        {QStringLiteral("LENGTH"), QT_TRANSLATE_NOOP("clsBMSList", "Length"), 40, ColumnAlign::Left},
        {QStringLiteral("FILENAME"), QT_TRANSLATE_NOOP("clsBMSList", "Filename"), ListView::kDefaultWidth, ColumnAlign::Left},
    }};
    return all;
}

EntryColumns::EntryColumns(const CatalogueTables& tables)
    : tables_(&tables) {}

void EntryColumns::entriesChanged() {
    // Cleared ranks are rebuilt by the next large sort; until then, each text sort ranks only its
    // own rows.
    for (std::vector<quint32>& ranks : ranks_)
        ranks = {};
}

int EntryColumns::field(const QString& column) {
    const std::array<Column, kColumns>& all = columns();
    // The list asks with the very key texts it was given; the shared text is
    // recognised before any comparison.
    for (size_t f = 0; f < kColumns; ++f)
        if (all[f].key.constData() == column.constData()) return int(f);
    for (size_t f = 0; f < kColumns; ++f)
        if (all[f].key == column) return int(f);
    return -1;
}

const BMSData* EntryColumns::entry(qint32 index) const {
    // Valid indices run from 1 to entryCount. Any other index, or no tables, gives null.
    if (!tables_ || index < 1 || index > tables_->entryCount()) return nullptr;
    return &tables_->entries[size_t(index)];
}

QString EntryColumns::key(qint32 entry) const {
    return clsBMSList::KeyFor(entry);
}

QString EntryColumns::text(qint32 index, const QString& column) const {
    const BMSData* e = entry(index);
    if (!e) return {};
    const int f = field(column);
    switch (f) {
    case Title:
    case Artist:
    case Genre:
    case FileName:
        return textOf(*e, f);
    case Bpm:
        // 'g' with 7 significant digits matches a float's precision: 150 gives "150" and 128.5
        // gives "128.5".
        return QString::number(double(e->BPM), 'g', 7);
    case Player:
        return byteText(e->Player);
    case Level:
        return byteText(e->PlayLevel);
    case Rank:
        return clsBMSList::GetRankStr(e->Rank);
    case Length:
        return clsBMSList::GetLenStr(e->Length);
    default:
        return {};
    }
}

std::vector<quint32> EntryColumns::orderKeys(const std::vector<qint32>& entries,
                                             const QString& column) const {
    const int f = field(column);
    if (isText(f)) return textRanks(entries, f);
    std::vector<quint32> keys;
    keys.reserve(entries.size());
    for (qint32 index : entries) {
        const BMSData* e = entry(index);
        if (!e) {
            // A missing entry gets key 0, the same as the lowest value.
            keys.push_back(0);
            continue;
        }
        switch (f) {
        case Bpm:
            keys.push_back(orderOf(e->BPM));
            break;
        case Player:
            keys.push_back(e->Player);
            break;
        case Level:
            keys.push_back(e->PlayLevel);
            break;
        case Rank:
            keys.push_back(e->Rank);
            break;
        case Length:
            keys.push_back(orderOf(e->Length));
            break;
        default:
            keys.push_back(0);
            break;
        }
    }
    return keys;
}

std::vector<quint32> EntryColumns::textRanks(const std::vector<qint32>& entries, int f) const {
    if (!tables_) return std::vector<quint32>(entries.size(), 0);
    std::vector<quint32>& all = ranks_[size_t(f)];
    const size_t tableSize = tables_->entries.size();
    // The whole table is ranked only when the kept ranks are stale and this sort covers at least a
    // quarter of the table. With 1000 entries, sorting 250 rows ranks all 1000; sorting 249 ranks
    // only those rows.
    if (all.size() != tableSize && entries.size() * kRankAllDivisor >= tableSize) {
        std::vector<QStringView> texts;
        texts.reserve(tableSize);
        for (const BMSData& e : tables_->entries)
            texts.push_back(textOf(e, f));
        all = collation::ranks(texts);
    }
    // Whole-table ranks place every entry in one order, so keys from any set of rows compare
    // correctly with one another.
    if (all.size() == tableSize) {
        std::vector<quint32> keys;
        keys.reserve(entries.size());
        for (qint32 index : entries)
            keys.push_back(entry(index) ? all[size_t(index)] : 0);
        return keys;
    }
    // These ranks order only the given rows. A missing entry is ranked as empty text.
    std::vector<QStringView> texts;
    texts.reserve(entries.size());
    for (qint32 index : entries) {
        const BMSData* e = entry(index);
        texts.push_back(e ? QStringView(textOf(*e, f)) : QStringView());
    }
    return collation::ranks(texts);
}
