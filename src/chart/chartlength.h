#pragma once
// The play length of a chart, from its tempo, its tempo changes, its stops and
// its measure lengths: every tempo change, every stop and the start of every
// measure becomes a timing event, the events are sorted by tick, their ticks
// are scaled by the measure lengths, and the tempo arithmetic gives the
// milliseconds up to the end of the measure after the last measure that holds
// any data.

#include "chart/chartdefinitions.h"
#include "chart/chartevent.h"
#include "chart/charttext.h"

#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

// Sorts by tick with the catalogue's quicksort. Events with equal ticks end up
// in the order that this particular sort gives them, and tempo changes that
// share a tick depend on that order, so it is kept exactly (see the .cpp).
void sortEventsByTick(std::vector<ChartEvent>& events);

// Sorts a table of timing events (tempo changes, stops, measure markers) by
// the quicksort, then puts each stop after the other events of its tick: a
// stop runs at the tempo that a change on its own tick sets.
void sortTimingEvents(std::vector<ChartEvent>& events);

// Sorts a table that holds notes too. The timing events keep the order that
// sortTimingEvents gives them on their own, which is the order the header scan
// works with, so the player's length is the catalogue's whatever else shares
// their ticks; the other events follow in file order where ticks are equal.
// On a tick, the notes come after the tempo changes and measure markers and
// before the stops: they sound before the chart halts.
void sortEventTable(std::vector<ChartEvent>& events);

// The tempo of a chart that gives none (or none that can be used): the
// format's customary default. The player plays such a chart at this tempo, so
// the scan's length is computed at it too.
inline constexpr float kDefaultBPM = 130.0f;
// The tempo a chart plays at: its #BPM when that is a positive number, else the default.
float playedTempo(float bpm);

// What the header scan gathers for the length, and the length computed from it.
class ChartTiming {
public:
    // Measure numbers are three decimal digits.
    static constexpr int kMaxMeasure = 999;
    // One factor per measure number, with room for the two measures after the
    // last one that the length runs through.
    static constexpr int kMeasureSlots = 1025;

    // Remembers the highest measure of any channel line (0..kMaxMeasure).
    void noteMeasure(int measure);
    // The channel 02 factor of a measure (1 = normal length).
    void setMeasureScale(int measure, float factor);
    // The tempo changes and stops of a channel 03, 08 or 09 line; any other
    // channel adds nothing.
    void addObjects(const charttext::ChannelLine& line, const char* end, charttext::Encoding encoding);
    // Tempo and stop definitions (#BPMxx, #EXBPMxx, #STOPxx).
    void readHeader(const char* begin, const char* end, charttext::Encoding encoding) {
        definitions_.readHeader(begin, end, encoding);
    }

    // Length in milliseconds for a chart whose #BPM is bpm, or nothing when the
    // tempo arithmetic divides by zero (no usable tempo) or the result does not
    // fit. Uses up the gathered events: call once.
    std::optional<qint32> playLength(float bpm);

    // One factor per measure slot; 0 until a measure is given a factor.
    using MeasureScales = std::array<float, kMeasureSlots>;

private:
    MeasureScales scale_{};
    // Sized by the chart, not fixed: a chart with thousands of tempo changes or
    // data up to measure 999 needs more than the 1001 events of the classic
    // table, and it still gets its true length. Every event comes from at least
    // two bytes of the chart, so the table stays a small multiple of its size.
    std::vector<ChartEvent> events_;
    TimingDefinitions definitions_;
    int highest_ = 0;
};

// The steps of the length, also used by the player on its whole event table.
// Appends a marker for every measure from 0 to last (at most kMaxMeasure + 2),
// giving every measure without a factor the normal length.
void addMeasureMarkers(std::vector<ChartEvent>& events, ChartTiming::MeasureScales& scale, int last);
// Turns the ticks of sorted events into ticks with the measure lengths applied.
void scaleTicks(std::vector<ChartEvent>& events, const ChartTiming::MeasureScales& scale);
// The milliseconds from tick 0 to the tick of the last of the sorted, scaled
// events for a chart whose #BPM is bpm, its stops included; nothing when the
// tempo arithmetic divides by zero (no usable tempo) or the result does not fit.
std::optional<qint32> tempoLength(const std::vector<ChartEvent>& events, float bpm);
