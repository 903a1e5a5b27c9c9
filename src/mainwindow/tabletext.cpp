/*
 * Builds the difficulty-table texts: property lines for a chart the catalogue lacks, taken from
 * the table's own record of it, and a level's status line.
 */
#include "mainwindow/tabletext.h"

#include <QCoreApplication>

namespace tabletext {

// Empty entries split the lines into groups (names, digests, sources, status); the level shows as
// the table's label for the chart's level, not the raw value.
std::vector<PropertyLine> missingChart(const tables::LoadedTable& table, size_t chart) {
    const tables::TableChart& c = table.charts()[chart];
    return {
        {QStringLiteral("TITLE:"), c.title},
        {QStringLiteral("ARTIST:"), c.artist},
        {QStringLiteral("TABLE:"), table.name()},
        {QStringLiteral("LEVEL:"), table.labelOf(c.level)},
        {},
        {QStringLiteral("MD5:"), c.md5},
        {QStringLiteral("SHA256:"), c.sha256},
        {},
        {QStringLiteral("URL:"), c.url},
        {QStringLiteral("URL_DIFF:"), c.urlDiff},
        {QStringLiteral("COMMENT:"), c.comment},
        {},
        {QStringLiteral("STATUS:"), QCoreApplication::translate("propertytext", "カタログにありません")},
    };
}

QString levelStatus(qsizetype present, qsizetype listed, const QString& label) {
    return QStringLiteral("%1 / %2 charts of %3 in the catalogue").arg(present).arg(listed).arg(label);
}

} // namespace tabletext
