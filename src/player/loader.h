#pragma once
// Reading the chart to play into the player's tables (chart.h): finding the
// file (extracting it from its archive when needed), reading its lines,
// loading its samples when they are not loaded during playback, and
// finishing the event table: bar lines, sorting, measure lengths, tempo.

#include "chart/chartformat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace modBMPlay {

struct Chart;

// ResetChart, ReadChart, and FinishChart when the chart has events on the
// played channels; false (and nothing finished) when it has none.
bool PrepareChart(const QString& path);
// The whole chart file; empty when it cannot be read or is beyond the size
// of a chart.
QByteArray readChartFile(const QString& path);
// Reads a chart's bytes, BMS text or bmson as the format says, into the
// tables of `into`, whose SamplePrefix goes in front of every sample name.
void readChartBytes(QByteArrayView bytes, ChartFormat format, Chart& into);
// Empties the tables, releases every sample buffer and rewinds the scheduler.
void ResetChart();
// path: a plain path, or archive ">" path inside the archive.
void ReadChart(const QString& path);
void FinishChart();
// Sorts the events by their ticks as read (measure × 192 + position), the
// tempo changes, stops and bar lines in the order the header scan takes them.
void SortEvents();
// The play length in milliseconds from the finished event table and the
// chart's tempo; 0 when it cannot be computed.
qint32 ChartLengthMs();

} // namespace modBMPlay
