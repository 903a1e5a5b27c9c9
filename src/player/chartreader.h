#pragma once
// The player's reading of chart text: header lines into the chart's record
// and sample names, channel 02 into the measure lengths, objects into the
// event table. Lines end at CR LF, CR or LF alike. No control statements are
// interpreted: every line of the file is taken.

#include "player/chart.h"

#include <QByteArrayView>
#include <functional>

namespace modBMPlay {

// No playable chart comes near this many events; a file that holds more gets
// this many, so that a hostile file cannot take the machine's memory.
inline constexpr qsizetype kMaxEvents = qsizetype(1) << 22;

// Reads the text into the chart. After each WAV line, onSampleNamed gets its
// sample number, with SampleName set and SampleLoaded cleared.
void readChartText(QByteArrayView bytes, Chart& into, const std::function<void(int)>& onSampleNamed);

} // namespace modBMPlay
