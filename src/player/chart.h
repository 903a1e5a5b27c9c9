#pragma once
// The chart that plays, as the player keeps it: its own record of the header,
// the sample file names, the measure lengths and the event table in which
// every note, background sound, tempo change and bar line is one timed event.
// One set exists; each new chart starts from an empty one.

#include "archive/extractionbudget.h"
#include "chart/chartformat.h"
#include "chart/chartlength.h"
#include "player/keysoundlookup.h"
#include "player/notetable.h"
#include "player/scratchextract.h"
#include "support/records.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class cArc;

namespace modBMPlay {

// Sample numbers are two hexadecimal digits.
inline constexpr int kSampleCount = 256;
// SampleLoaded of a sample that is loaded, or given up.
inline constexpr quint8 kSampleDone = 255;
// Ticks in a measure of normal length, and in a beat.
inline constexpr int kTicksPerBeat = kTicksPerMeasure / 4;

// One timed event. While the chart is read, tick is measure × 192 + the
// position in the measure (0..191); after finishing it is the absolute tick
// with the measure lengths applied. value is the object's two hexadecimal
// digits: a sample number; amount is the new tempo of a tempo change, or the
// length of a stop.
using PlayEvent = ChartEvent;

// Channels the player reads.
namespace channel {
inline constexpr int kBarLine = ChartEvent::kMeasureMarker;
inline constexpr int kBackground = 1;
inline constexpr int kMeasureLength = 2;
inline constexpr int kTempo = ChartEvent::kTempoChange;
inline constexpr int kStop = ChartEvent::kStop;
inline constexpr int kFirstKey = 11; // 11..15, 18, 19 keys, 16 scratch, 17 free zone
inline constexpr int kScratch = 16;
inline constexpr int kFreeZone = 17;
inline constexpr int kLastKey = 19;
inline constexpr int kFirstOtherPlayer = 21; // the second player's keys, played as background
inline constexpr int kLastOtherPlayer = 29;

// The key channels of either player, scratch and free zone included.
inline constexpr bool isKey(int ch) {
    return (ch >= kFirstKey && ch <= kLastKey) || (ch >= kFirstOtherPlayer && ch <= kLastOtherPlayer);
}
} // namespace channel

struct Chart {
    BMSData CurrentChart; // FileName holds the path that was asked for, archive form included
    std::array<QString, kSampleCount> SampleName; // SamplePrefix followed by the name on the WAV line
    std::array<quint8, kSampleCount> SampleLoaded{};
    ChartTiming::MeasureScales MeasureLength{}; // 0 = not given, until finishing makes it 1
    std::vector<PlayEvent> PlayEvents;
    // What the note view shows, as read: the objects of both players' key
    // channels, long-note starts as notes of their key, and the end of each
    // long note on its long-note channel (key + 40), which ends the long note
    // that the key's last note began. Ticks are measure × 192 + position.
    std::vector<PlayEvent> LaneObjects;
    qint32 MaxMeasure = 0;
    qint32 TotalMs = 0;
    ChartFormat Format = ChartFormat::Bms;
    // Ticks to a beat: 48 in BMS; a bmson chart's own pulses (up to bmson::kMaxResolution).
    int TicksPerBeat = kTicksPerBeat;
    // What the note view shows of a bmson chart, whose times its reader knows.
    NoteTable BmsonNotes;
    qint32 LastTick = 0; // playback ends at the event there
    // What goes in front of every sample name: the chart's folder, or
    // archive ">" the chart's folder inside the archive.
    QString SamplePrefix;
    // The wrapper that takes this chart's samples out of its archive; kept
    // here, so that an import meanwhile cannot change it.
    std::shared_ptr<cArc> archive;
    // The samples taken out of the archive before play, by member path.
    ExtractedMembers extracted;
    // What this play may take out of its archive, all extractions together.
    arc::ExtractionBudget extraction;
    KeysoundLookup keysounds;

    qsizetype EventCount() const { return qsizetype(PlayEvents.size()); }
};

inline Chart chart;

} // namespace modBMPlay
