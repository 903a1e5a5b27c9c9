#pragma once
// The chart header scan over the bytes of one BMS chart (code page 932 or
// UTF-8): the "#" lines give the header values, the definition counts, the
// key-slot count and, with the tempo changes, stops and measure lengths, the
// play length. Of random blocks only the lines of one playthrough count.
//
// The entry is filled in place: a value that a line does not give, or whose
// text does not convert, keeps what the entry held. File name, folder and
// file date are the file wrapper's business (chartscanfile.h).

#include "support/records.h"

#include <QByteArrayView>

void scanChartText(QByteArrayView bytes, BMSData& entry);
