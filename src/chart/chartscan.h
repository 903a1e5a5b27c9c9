#pragma once
// The chart header scan over the bytes of one BMS chart (code page 932 or
// UTF-8): the "#" lines give the header values, the definition counts, the
// key-slot count and, with the tempo changes, stops and measure lengths, the
// play length. Of random blocks only the lines of one playthrough count.
//
// The entry is filled in place: a value that a line does not give, or whose
// text does not convert, keeps what the entry held. File name, folder and
// file date are the file wrapper's business (chartscanfile.h).

#include "chart/chartformat.h"
#include "support/records.h"

#include <QByteArrayView>

// The scan of BMS text; a pop'n chart's nine keys count as its key slots.
void scanChartText(QByteArrayView bytes, BMSData& entry, ChartFormat format = ChartFormat::Bms);

// The scan of a chart in its format: BMS text or bmson.
void scanChart(QByteArrayView bytes, ChartFormat format, BMSData& entry);
