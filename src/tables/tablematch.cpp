/*
 * Connects a loaded table's charts to entries of the user's catalogue through their digests.
 * entryHolding picks one entry for a chart, preferring one whose file is not gone, and gives 0
 * when none holds it. matchTable does this for every chart, and levelRows does it for one level's
 * rows without duplicates. placesOf lists the levels of all loaded tables that name a given chart.
 */
#include "tables/tablematch.h"

#include "catalogue/bmslist.h"

#include <QByteArray>
#include <QSet>
#include <algorithm>

namespace tables {
namespace {

// What a table names a chart by, as one key: a chart named twice by the
// same digest is the same chart.
template <size_t N> QByteArray keyOf(char kind, const std::array<quint8, N>& digest) {
    // The kind byte keeps md5 and sha256 keys apart, so they can never be equal. The raw digest
    // bytes follow.
    QByteArray key(1, kind);
    key.append(reinterpret_cast<const char*>(digest.data()), qsizetype(N));
    return key;
}

QByteArray keyOf(const ChartDigests& digests) {
    if (digests.sha256) return keyOf('s', *digests.sha256);
    if (digests.md5) return keyOf('m', *digests.md5);
    // Digests with no hash give an empty key, so all such charts count as one in levelRows.
    return {};
}

} // namespace

qint32 entryHolding(const clsBMSList& catalogue, const ChartDigests& digests) {
    // The sha256 decides when the table gives one, and the md5 is asked only otherwise, as
    // ChartDigests::names does.
    const std::vector<qint32> copies = digests.sha256 ? catalogue.EntriesWithSha256(*digests.sha256)
                                       : digests.md5  ? catalogue.EntriesWithMd5(*digests.md5)
                                                      : std::vector<qint32>{};
    if (copies.empty()) return 0;
    const std::vector<BMSData>& entries = catalogue.tables().entries;
    // Among several entries holding the chart, the first whose file is not gone wins. If all are
    // gone, the first still stands, so the row still points into the catalogue.
    const auto present = std::find_if(copies.begin(), copies.end(), [&](qint32 index) {
        return !entries[size_t(index)].Identity.FileGone;
    });
    return present != copies.end() ? *present : copies.front();
}

std::vector<qint32> matchTable(const LoadedTable& table, const clsBMSList& catalogue) {
    std::vector<qint32> entries;
    // One result per chart, in the order of charts(), with 0 for a chart the catalogue lacks.
    entries.reserve(table.charts().size());
    for (size_t chart = 0; chart < table.charts().size(); ++chart)
        entries.push_back(entryHolding(catalogue, table.digests(chart)));
    return entries;
}

std::vector<LevelRow> levelRows(const LoadedTable& table, qsizetype level, const clsBMSList& catalogue) {
    const std::vector<size_t>& charts = table.chartsOf(level);
    std::vector<LevelRow> rows;
    rows.reserve(charts.size());
    QSet<QByteArray> named;
    QSet<qint32> listed;
    for (size_t chart : charts) {
        const ChartDigests& digests = table.digests(chart);
        const QByteArray key = keyOf(digests);
        // A chart the level names twice by the same digest is shown once, at its first place.
        if (named.contains(key)) continue;
        named.insert(key);
        const qint32 entry = entryHolding(catalogue, digests);
        // Unmatched rows are never merged with each other, so distinct charts the catalogue lacks
        // all stay.
        if (entry != 0) {
            // The same chart named by its sha256 in one row and its md5 in another.
            if (listed.contains(entry)) continue;
            listed.insert(entry);
        }
        rows.push_back({chart, entry});
    }
    return rows;
}

QStringList placesOf(const std::vector<LoadedTable>& tables, const ChartIdentity& identity) {
    QStringList places;
    if (!identity.Known) return places;
    for (const LoadedTable& table : tables) {
        // One flag per level, so a level naming the chart several times is listed once, and levels
        // come out in tree order.
        std::vector<bool> holds(size_t(table.levels().size()), false);
        for (size_t chart = 0; chart < table.charts().size(); ++chart)
            if (table.digests(chart).names(identity))
                holds[size_t(table.levelIndex(table.charts()[chart].level))] = true;
        for (qsizetype level = 0; level < table.levels().size(); ++level)
            if (holds[size_t(level)]) places.append(table.name() + QLatin1Char(' ') + table.label(level));
    }
    return places;
}

} // namespace tables
