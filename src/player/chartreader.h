#pragma once
// The player's reading of chart text: header lines into the chart's record
// and sample names, channel 02 into the measure lengths, objects into the
// event table: notes and background sounds, long-note starts, tempo changes
// and stops. Lines end at CR LF, CR or LF alike. Of random blocks only the
// lines of one playthrough are read, the same that the header scan reads.

#include "player/chart.h"

#include <QByteArrayView>

namespace modBMPlay {

// No playable chart comes near this many events (the densest hold a few tens
// of thousands); a file that holds more gets this many, so that a hostile file
// cannot take the machine's memory.
inline constexpr qsizetype kMaxEvents = qsizetype(1) << 21;

// Reads the text into the chart. Each WAV line sets its sample's SampleName
// and clears its SampleLoaded.
void readChartText(QByteArrayView bytes, Chart& into);

} // namespace modBMPlay
