/*
 * Builds, once at construction, the lookups the window asks of a fetched table: each chart's
 * digests decoded from hex, each level's position, and each level's chart indices in the table's
 * order.
 */
#include "tables/loadedtable.h"

namespace tables {

bool ChartDigests::names(const ChartIdentity& identity) const {
    if (!identity.Known) return false;
    if (sha256) return *sha256 == identity.Sha256;
    return md5 && *md5 == identity.Md5;
}

LoadedTable::LoadedTable(FetchedTable fetched)
    : fetched_(std::move(fetched))
    , levels_(levelsInOrder(fetched_.header, fetched_.charts)) {
    for (qsizetype i = 0; i < levels_.size(); ++i)
        levelIndex_.insert(levels_[i], i);
    levelCharts_.resize(size_t(levels_.size()));
    digests_.reserve(fetched_.charts.size());
    for (size_t i = 0; i < fetched_.charts.size(); ++i) {
        const TableChart& chart = fetched_.charts[i];
        digests_.push_back(
            {chartidentity::sha256FromHex(chart.sha256), chartidentity::md5FromHex(chart.md5)});
        // levelsInOrder adds every level a chart names, so the level is always found here and
        // value never falls back to 0.
        levelCharts_[size_t(levelIndex_.value(chart.level))].push_back(i);
    }
}

QString LoadedTable::label(qsizetype level) const {
    return fetched_.header.symbol + levels_.value(level);
}

QString LoadedTable::labelOf(const QString& level) const {
    return fetched_.header.symbol + level;
}

const std::vector<size_t>& LoadedTable::chartsOf(qsizetype level) const {
    // Out-of-range levels get a shared empty vector, so the returned reference stays valid.
    static const std::vector<size_t> none;
    return level >= 0 && level < qsizetype(levelCharts_.size()) ? levelCharts_[size_t(level)] : none;
}

} // namespace tables
