#pragma once
// Which files are charts, and in which format, by the extension of their
// name, compared without regard to letter case: ".bms", ".bme" (seven keys),
// ".bml" (long notes) and ".pms" (nine-key pop'n charts) are BMS text;
// ".bmson" is the JSON format.

#include <QStringView>

enum class ChartFormat {
    None,  // no chart
    Bms,   // BMS text, five or seven keys a player
    Popn,  // BMS text of a nine-key pop'n chart
    Bmson, // JSON
};

ChartFormat chartFormatOf(QStringView name);

inline bool isChartName(QStringView name) {
    return chartFormatOf(name) != ChartFormat::None;
}
