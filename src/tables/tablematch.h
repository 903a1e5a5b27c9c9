#pragma once
// Which of a difficulty table's charts the catalogue holds: each chart found
// by the digest the table names it by (its sha256 when the table gives one,
// else its md5), and, the other way round, the tables and levels that hold
// one chart of the catalogue.

#include "tables/loadedtable.h"

#include <QStringList>
#include <vector>

class clsBMSList;

namespace tables {

// One row of a level as the chart list shows it.
struct LevelRow {
    size_t chart; // index into the table's charts
    qint32 entry; // the catalogue's entry that holds the chart; 0 when none does
};

// The entry that holds the chart: of several copies the first in catalogue
// order whose file was not found gone, else the first; 0 when none holds it.
qint32 entryHolding(const clsBMSList& catalogue, const ChartDigests& digests);

// The entry holding each chart of the table, in the table's order.
std::vector<qint32> matchTable(const LoadedTable& table, const clsBMSList& catalogue);

// The rows of one level in the table's order. A chart is listed once: a
// second row with the same digest, or held by an entry already listed, is
// left out.
std::vector<LevelRow> levelRows(const LoadedTable& table, qsizetype level, const clsBMSList& catalogue);

// Where a chart stands in the tables: "Insane ★12" for each table and level
// that names it, tables in their order and levels in each table's order.
QStringList placesOf(const std::vector<LoadedTable>& tables, const ChartIdentity& identity);

} // namespace tables
