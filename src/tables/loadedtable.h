#pragma once
// A difficulty table as the window uses it: its documents read, its levels in
// the order the tree shows them, the charts of each level in the table's
// order, and every chart's digests ready to be compared with the catalogue's.

#include "support/chartidentity.h"
#include "tables/tablefetch.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

namespace tables {

// How a table names one chart: by its sha256 when it gives one, else by its md5.
struct ChartDigests {
    std::optional<Sha256Digest> sha256;
    std::optional<Md5Digest> md5;

    // Whether the chart these digests name is the one identified so.
    bool names(const ChartIdentity& identity) const;
};

class LoadedTable {
public:
    explicit LoadedTable(FetchedTable fetched);

    const FetchedTable& fetched() const { return fetched_; }
    const QUrl& source() const { return fetched_.source; }
    const QString& name() const { return fetched_.header.name; }
    const std::vector<TableChart>& charts() const { return fetched_.charts; }
    const ChartDigests& digests(size_t chart) const { return digests_[chart]; }

    // The levels in tree order, and each one's label: the symbol and the level ("★12").
    const QStringList& levels() const { return levels_; }
    QString label(qsizetype level) const;
    QString labelOf(const QString& level) const;
    // The charts of a level, as indices into charts(), in the table's order;
    // empty for a level the table does not have.
    const std::vector<size_t>& chartsOf(qsizetype level) const;
    // The position of the level in levels(); -1 when the table has none such.
    qsizetype levelIndex(const QString& level) const { return levelIndex_.value(level, -1); }

private:
    FetchedTable fetched_;
    std::vector<ChartDigests> digests_;
    QStringList levels_;
    QHash<QString, qsizetype> levelIndex_;
    std::vector<std::vector<size_t>> levelCharts_;
};

} // namespace tables
