#include "chart/chartlength.h"

#include "support/rounding.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Work (steps of the two partition cursors) after which the quicksort gives up
// and a merge sort finishes the table. It covers the worst case of any table of
// up to 1001 events (about 1001²/2 steps), so every chart of the classic size
// is ordered by the quicksort alone; beyond that only a crafted order of
// thousands of tempo changes can exhaust it, and it then no longer takes
// quadratic time.
constexpr qint64 kSortWorkFloor = 2'000'000;
constexpr qint64 kSortWorkPerElementAndLevel = 32;

qint64 sortWorkBudget(qsizetype n) {
    qint64 levels = 1;
    for (qsizetype k = n; k > 1; k /= 2)
        ++levels;
    return kSortWorkFloor + kSortWorkPerElementAndLevel * qint64(n) * levels;
}

qint32 medianOfThree(qint32 a, qint32 b, qint32 c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Rounds halves to even; a value that has no 32-bit form (too large, not a
// number) fails, and the caller leaves its target as it was.
bool roundToInt32(double value, qint32& out) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= double(std::numeric_limits<qint32>::min()) &&
          rounded <= double(std::numeric_limits<qint32>::max())))
        return false;
    out = qint32(rounded);
    return true;
}

// Rounds halves to even and holds the tick to the 32-bit range: measures
// long enough to pass its end all end there, in time order, rather than
// leave their events unscaled among the scaled ones.
qint32 saturatedTick(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded < double(std::numeric_limits<qint32>::max()))) return std::numeric_limits<qint32>::max();
    if (rounded < double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    return qint32(rounded);
}

bool isTimingEvent(const ChartEvent& event) {
    return event.channel == ChartEvent::kTempoChange || event.channel == ChartEvent::kStop ||
           event.channel == ChartEvent::kMeasureMarker;
}

bool isStop(const ChartEvent& event) {
    return event.channel == ChartEvent::kStop;
}

// The place of an event among those of its tick in a sorted table.
int rankOnItsTick(const ChartEvent& event) {
    return isStop(event) ? 2 : isTimingEvent(event) ? 0 : 1;
}

} // namespace

void sortEventsByTick(std::vector<ChartEvent>& events) {
    if (events.size() < 2) return;
    struct Range {
        qsizetype lo;
        qsizetype hi;
    };
    std::vector<Range> pending{{0, qsizetype(events.size()) - 1}};
    const qint64 budget = sortWorkBudget(qsizetype(events.size()));
    qint64 work = 0;
    while (!pending.empty()) {
        const Range top = pending.back();
        if (top.lo >= top.hi) {
            pending.pop_back();
            continue;
        }
        const qint32 pivot =
            medianOfThree(events[top.lo].tick, events[(top.lo + top.hi) / 2].tick, events[top.hi].tick);
        // The pivot value occurs in the range, so both cursors stop inside it
        // on the first pass, and after an exchange the exchanged pair bounds them.
        qsizetype i = top.lo - 1;
        qsizetype j = top.hi + 1;
        for (;;) {
            do
                ++i;
            while (events[i].tick < pivot);
            do
                --j;
            while (events[j].tick > pivot);
            if (i >= j) break;
            std::swap(events[i], events[j]);
        }
        work += (i - top.lo) + (top.hi - j) + 2;
        pending.back() = {j + 1, top.hi};
        pending.push_back({top.lo, i - 1});
        if (work > budget) {
            std::stable_sort(events.begin(), events.end(),
                             [](const ChartEvent& a, const ChartEvent& b) { return a.tick < b.tick; });
            return;
        }
    }
}

void sortTimingEvents(std::vector<ChartEvent>& events) {
    sortEventsByTick(events);
    if (std::none_of(events.cbegin(), events.cend(), isStop)) return;
    for (auto run = events.begin(); run != events.end();) {
        const qint32 tick = run->tick;
        const auto runEnd =
            std::find_if(run, events.end(), [tick](const ChartEvent& event) { return event.tick != tick; });
        std::stable_partition(run, runEnd, [](const ChartEvent& event) { return !isStop(event); });
        run = runEnd;
    }
}

void sortEventTable(std::vector<ChartEvent>& events) {
    std::vector<ChartEvent> timing;
    std::vector<ChartEvent> others;
    for (const ChartEvent& event : events)
        (isTimingEvent(event) ? timing : others).push_back(event);
    sortTimingEvents(timing);
    std::stable_sort(others.begin(), others.end(),
                     [](const ChartEvent& a, const ChartEvent& b) { return a.tick < b.tick; });
    events.clear();
    std::merge(timing.cbegin(), timing.cend(), others.cbegin(), others.cend(), std::back_inserter(events),
               [](const ChartEvent& a, const ChartEvent& b) {
                   return a.tick != b.tick ? a.tick < b.tick : rankOnItsTick(a) < rankOnItsTick(b);
               });
}

void ChartTiming::noteMeasure(int measure) {
    highest_ = std::max(highest_, std::clamp(measure, 0, kMaxMeasure));
}

void ChartTiming::setMeasureScale(int measure, float factor) {
    if (measure >= 0 && measure <= kMaxMeasure) scale_[measure] = factor;
}

void ChartTiming::addObjects(const charttext::ChannelLine& line, const char* end,
                             charttext::Encoding encoding) {
    addTimingObjects(line, end, encoding, events_, std::numeric_limits<qsizetype>::max());
}

float playedTempo(float bpm) {
    return std::isfinite(bpm) && bpm > 0.0f ? bpm : kDefaultBPM;
}

std::optional<qint32> ChartTiming::playLength(float bpm) {
    definitions_.resolve(events_);
    // Through the measure after the one after the last data, so that the length
    // covers the last measure with data and the one after it.
    addMeasureMarkers(events_, scale_, highest_ + 2);
    sortTimingEvents(events_);
    scaleTicks(events_, scale_);
    return tempoLength(events_, bpm);
}

void addMeasureMarkers(std::vector<ChartEvent>& events, ChartTiming::MeasureScales& scale, int last) {
    static_assert(ChartTiming::kMaxMeasure + 2 < ChartTiming::kMeasureSlots);
    last = std::clamp(last, 0, ChartTiming::kMaxMeasure + 2);
    events.reserve(events.size() + last + 1);
    for (int m = 0; m <= last; ++m) {
        // A factor that is no positive number (0 when none was given; less,
        // from a hostile chart) would start the next measure at or before
        // this one, and the chart's events would no longer be in time order.
        if (!(scale[m] > 0.0f) || !std::isfinite(scale[m])) scale[m] = 1.0f;
        events.push_back({m * kTicksPerMeasure, qint16(m), ChartEvent::kMeasureMarker, 0});
    }
}

void scaleTicks(std::vector<ChartEvent>& events, const ChartTiming::MeasureScales& scale) {
    // The factor is a single-precision value, and so are its products with the
    // 192 ticks of a measure and with a position; the sum with the running
    // measure start is taken in double precision.
    qint32 measureStart = 0;
    int current = -1;
    for (ChartEvent& event : events) {
        const int position = event.position();
        if (event.measure != current) {
            if (current >= 0)
                measureStart = saturatedTick(measureStart + double(float(kTicksPerMeasure) * scale[current]));
            current = event.measure;
        }
        event.tick = saturatedTick(measureStart + double(float(position) * scale[current]));
    }
}

std::optional<qint32> tempoLength(const std::vector<ChartEvent>& events, float bpm) {
    // The starting tempo as a 16-bit whole number; one that has none stays 0.
    // Later tempos are exact.
    double tempo = 0;
    const double rounded = roundHalfEven(double(bpm));
    if (rounded >= double(std::numeric_limits<qint16>::min()) &&
        rounded <= double(std::numeric_limits<qint16>::max()))
        tempo = rounded;

    // At tempo b a tick lasts 1250 / b ms. The offset o is moved at every tempo
    // change so that (tick - o) × 1250 / b stays the elapsed time at any tick.
    // With no tempo the division fails and the step is skipped.
    double offset = 0.0;
    for (const ChartEvent& event : events) {
        if (event.channel == ChartEvent::kTempoChange) {
            if (tempo != 0)
                offset = offset -
                         (event.amount - tempo) / 1250.0 * ((double(event.tick) - offset) / (tempo / 1250.0));
            tempo = event.amount;
        } else if (event.channel == ChartEvent::kStop && tempo != 0) {
            // A stop of n 192nds lasts as long as n ticks at the tempo in force
            // (a measure's factor does not stretch it): o moves back by n.
            offset -= event.amount;
        }
    }
    if (tempo == 0 || events.empty()) return std::nullopt;
    const double lastTick = events.back().tick;
    qint32 length = 0;
    if (!roundToInt32(lastTick * 1250.0 / tempo - offset * 1250.0 / tempo, length)) return std::nullopt;
    return length;
}
