#include "player/notetable.h"

#include "chart/chartlength.h"
#include "player/chart.h"
#include "player/longnotes.h"
#include "player/timebase.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace modBMPlay {
namespace {

// The lane objects with their ticks scaled as the event table's are: the
// measure lengths applied, the same way and with the same rounding.
std::vector<PlayEvent> scaledObjects(const Chart& chart) {
    std::vector<PlayEvent> objects = chart.LaneObjects;
    ChartTiming::MeasureScales scales = chart.MeasureLength;
    addMeasureMarkers(objects, scales, chart.MaxMeasure);
    sortEventTable(objects);
    scaleTicks(objects, scales);
    std::erase_if(objects, [](const PlayEvent& e) { return e.channel == channel::kBarLine; });
    return objects;
}

// The notes, in time order, into the table's two lists, each then in time order too.
void sortOut(NoteTable& table, const std::vector<TimedNote>& notes) {
    double reach = -std::numeric_limits<double>::infinity();
    for (const TimedNote& note : notes) {
        if (!note.endMs) {
            table.notes.push_back({note.startMs, note.lane});
            continue;
        }
        const double end = std::max(note.startMs, *note.endMs);
        reach = std::max(reach, end);
        table.longNotes.push_back({note.startMs, end, reach, note.lane});
    }
}

// Walks the objects and the event table's timing events together, in the
// order the scheduler meets them, and gives each its time.
class TableBuilder {
public:
    TableBuilder(const Chart& chart, NoteTable& table)
        : chart_(chart)
        , table_(table)
        , open_(table.layout.lanes.size(), -1) {
        clock_.startAt(chart.CurrentChart.BPM, chart.TicksPerBeat);
    }

    void build() {
        const std::vector<PlayEvent> objects = scaledObjects(chart_);
        auto next = objects.cbegin();
        // Notes on a tick come after its tempo changes and bar lines and
        // before its stops, as in the event table.
        const auto placeObjectsBefore = [&](qint32 tick, bool onTheTickToo) {
            for (; next != objects.cend() && (next->tick < tick || (onTheTickToo && next->tick == tick));
                 ++next)
                place(*next);
        };
        const std::vector<PlayEvent>& events = chart_.PlayEvents;
        for (size_t i = 0; i < events.size(); ++i) {
            const PlayEvent& e = events[i];
            if (e.channel == channel::kTempo) {
                placeObjectsBefore(e.tick, false);
                // The scheduler ignores a tempo that does not advance.
                if (e.amount > 0) table_.tempos.push_back({msAt(e.tick), e.amount});
                clock_.changeTempo(e.tick, e.amount);
            } else if (e.channel == channel::kStop) {
                placeObjectsBefore(e.tick, true);
                clock_.stopAt(qsizetype(i), e.tick, e.amount);
            } else if (e.channel == channel::kBarLine) {
                placeObjectsBefore(e.tick, false);
                table_.barLines.push_back(msAt(e.tick));
            }
        }
        placeObjectsBefore(std::numeric_limits<qint32>::max(), true);
        sortOut(table_, placed_);
    }

private:
    // The walk goes in tick order, so times never go back; where rounding
    // would make them (a tempo change that keeps the time continuous at its
    // tick, on ticks near the 32-bit limit), the later one keeps the earlier
    // time, so that every table stays in order for the searches.
    double msAt(qint32 tick) {
        latest_ = std::max(latest_, (tick - clock_.TickOffset) / clock_.TicksPerMs);
        return latest_;
    }

    void place(const PlayEvent& object) {
        const double ms = msAt(object.tick);
        if (isLongNoteChannel(object.channel)) {
            // The end of the long note that the lane's last note began.
            const int lane = table_.layout.laneOf(keyOfLongNoteChannel(object.channel));
            if (lane < 0 || open_[size_t(lane)] < 0) return;
            placed_[size_t(open_[size_t(lane)])].endMs = ms;
            open_[size_t(lane)] = -1;
            return;
        }
        const int lane = table_.layout.laneOf(object.channel);
        if (lane < 0) return;
        open_[size_t(lane)] = qsizetype(placed_.size());
        placed_.push_back({ms, std::nullopt, lane});
    }

    const Chart& chart_;
    NoteTable& table_;
    Playback clock_;
    std::vector<TimedNote> placed_;
    double latest_ = -std::numeric_limits<double>::infinity();
    std::vector<qsizetype> open_; // per lane: its last note while a long-note end may still come
};

// The run of a table in time order from the first entry whose reach gets to
// fromMs through the last that starts by toMs. For entries with no length
// both are the entry's time.
template <typename Entry, typename Reach, typename Start>
std::span<const Entry> run(const std::vector<Entry>& table, double fromMs, double toMs, Reach reach,
                           Start start) {
    const auto first =
        std::partition_point(table.cbegin(), table.cend(), [&](const Entry& e) { return reach(e) < fromMs; });
    return {first,
            std::partition_point(first, table.cend(), [&](const Entry& e) { return start(e) <= toMs; })};
}

} // namespace

std::span<const NoteTable::Note> NoteTable::notesBetween(double fromMs, double toMs) const {
    const auto at = [](const Note& n) { return n.startMs; };
    return run(notes, fromMs, toMs, at, at);
}

std::span<const NoteTable::LongNote> NoteTable::longNotesBetween(double fromMs, double toMs) const {
    return run(
        longNotes, fromMs, toMs, [](const LongNote& n) { return n.reachMs; },
        [](const LongNote& n) { return n.startMs; });
}

std::span<const double> NoteTable::barLinesBetween(double fromMs, double toMs) const {
    const auto at = [](double ms) { return ms; };
    return run(barLines, fromMs, toMs, at, at);
}

std::span<const NoteTable::Tempo> NoteTable::temposBetween(double fromMs, double toMs) const {
    const auto at = [](const Tempo& t) { return t.ms; };
    return run(tempos, fromMs, toMs, at, at);
}

NoteTable buildNoteTable(const Chart& chart) {
    if (chart.Format == ChartFormat::Bmson) return chart.BmsonNotes;
    NoteTable table;
    table.layout = laneLayout(keyModeOf(chart));
    TableBuilder(chart, table).build();
    return table;
}

NoteTable noteTableOf(LaneLayout layout, std::vector<TimedNote> notes, std::vector<double> barLines,
                      std::vector<NoteTable::Tempo> tempos) {
    NoteTable table;
    table.layout = std::move(layout);
    std::stable_sort(notes.begin(), notes.end(),
                     [](const TimedNote& a, const TimedNote& b) { return a.startMs < b.startMs; });
    sortOut(table, notes);
    table.barLines = std::move(barLines);
    table.tempos = std::move(tempos);
    return table;
}

} // namespace modBMPlay
