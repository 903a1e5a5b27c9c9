// Arbitrary bytes as the chart to play, read from a file the way a double
// click reads it: the loader must neither crash nor hang nor take unbounded
// memory, and what it leaves must be playable: events in time order, the end
// at the last event, a usable tempo, a note view's table in time order, and
// the same tables for the same bytes.
#include "player/chart.h"
#include "player/chartreader.h"
#include "player/loader.h"
#include "player/notetable.h"
#include "tablecheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using fuzzcheck::check;

struct Loaded {
    bool prepared = false;
    std::vector<modBMPlay::PlayEvent> events;
    qint32 totalMs = 0;
};

// The note view's table: each part in time order, every note in a lane of
// the layout, long notes ending no earlier than they start.
void checkNoteTable(const modBMPlay::NoteTable& table) {
    const auto lanes = int(table.layout.lanes.size());
    check(lanes > 0 && table.notes.size() + table.longNotes.size() <= modBMPlay::chart.LaneObjects.size());
    for (size_t i = 0; i < table.notes.size(); ++i) {
        check(table.notes[i].lane >= 0 && table.notes[i].lane < lanes);
        check(i == 0 || table.notes[i - 1].startMs <= table.notes[i].startMs);
    }
    for (size_t i = 0; i < table.longNotes.size(); ++i) {
        const modBMPlay::NoteTable::LongNote& note = table.longNotes[i];
        check(note.lane >= 0 && note.lane < lanes && note.startMs <= note.endMs &&
              note.endMs <= note.reachMs);
        check(i == 0 || (table.longNotes[i - 1].startMs <= note.startMs &&
                         table.longNotes[i - 1].reachMs <= note.reachMs));
    }
    check(std::is_sorted(table.barLines.cbegin(), table.barLines.cend()));
    check(table.barLines.size() == size_t(modBMPlay::chart.MaxMeasure) + 1);
}

Loaded load(const QString& path) {
    using namespace modBMPlay;
    Loaded result;
    result.prepared = PrepareChart(path);
    if (!result.prepared) return result;
    const std::vector<PlayEvent>& events = chart.PlayEvents;
    check(!events.empty() && chart.LastTick == events.back().tick);
    for (size_t i = 1; i < events.size(); ++i)
        check(events[i - 1].tick <= events[i].tick);
    // The chart's own events, and bar lines through two measures after its last.
    check(events.size() <= size_t(kMaxEvents) + size_t(chart.MaxMeasure) + 1);
    check(std::isfinite(chart.CurrentChart.BPM) && chart.CurrentChart.BPM > 0.0f);
    check(chart.TotalMs >= 0);
    checkNoteTable(buildNoteTable(chart));
    result.events = events;
    result.totalMs = chart.TotalMs;
    return result;
}

bool sameEvents(const std::vector<modBMPlay::PlayEvent>& a, const std::vector<modBMPlay::PlayEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.tick == y.tick && x.measure == y.measure && x.channel == y.channel && x.value == y.value;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.bms"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    const Loaded first = load(path);
    const Loaded second = load(path);
    check(first.prepared == second.prepared && first.totalMs == second.totalMs &&
          sameEvents(first.events, second.events));
    modBMPlay::ResetChart();
    return 0;
}
