#pragma once
// Charts as players keep them, made up from a seed: Japanese headers in code
// page 932, hundreds of #WAV lines, one to three hundred measures of key and
// background data, a few tempo changes and measure lengths, CR LF line ends.
// Tests check the scan against what went in; the benchmark reads thousands.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace testsupport {

struct RealisticChart {
    QByteArray bytes;
    QString title; // as the #TITLE line holds it
    int wavLines = 0;
    int bmpLines = 0;
    int highestMeasure = 0;
    int tempoChanges = 0; // non-"00" slots on channel 03
};

// One chart of 30 to 120 KB; the same seed always gives the same chart.
RealisticChart makeRealisticChart(quint32 seed);

// Writes count charts made from seeds firstSeed, firstSeed + 1, ... into folder
// as 0000.bms, 0001.bms, ... and returns their paths.
QStringList writeRealisticCharts(const QString& folder, int count, quint32 firstSeed);

// Writes the bytes as the whole content of path; false when that fails.
bool writeFile(const QString& path, QByteArrayView bytes);

} // namespace testsupport
