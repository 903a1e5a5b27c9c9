/*
 * Finds a file's chart format from the text after the last dot of its name, compared without
 * regard to letter case; anything unlisted is no chart.
 */
#include "chart/chartformat.h"

#include <QString>

ChartFormat chartFormatOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // In "dir.v2/song" the last dot lies before a slash, so it belongs to a folder and the name
    // has no extension.
    if (dot < 0 || name.sliced(dot).contains(QLatin1Char('/'))) return ChartFormat::None;
    const QStringView extension = name.sliced(dot + 1);
    const auto is = [extension](const char* word) {
        return extension.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
    };
    if (is("bms") || is("bme") || is("bml")) return ChartFormat::Bms;
    if (is("pms")) return ChartFormat::Popn;
    if (is("bmson")) return ChartFormat::Bmson;
    return ChartFormat::None;
}
