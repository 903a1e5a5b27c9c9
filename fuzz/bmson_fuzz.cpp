// Arbitrary bytes as a bmson chart, scanned for the catalogue and read for
// play from a file the way a double click reads it: neither may crash, hang
// or take unbounded memory. The scan gives the same entry for the same
// bytes and a length that is no negative number; the player's tables are
// playable (events in time order, the end at the last event, a usable tempo,
// slices that start no earlier than their sound) and the note view's table is
// in time order, in the lanes of its layout.
#include "chart/bmson.h"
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

void checkScan(QByteArrayView bytes) {
    BMSData first;
    BMSData second;
    bmson::scan(bytes, first);
    bmson::scan(bytes, second);
    check(first == second && first.Length >= 0);
}

void checkPlay(const QString& path) {
    using namespace modBMPlay;
    if (!PrepareChart(path)) return;
    const std::vector<PlayEvent>& events = chart.PlayEvents;
    check(!events.empty() && chart.LastTick == events.back().tick);
    check(events.size() <= size_t(kMaxEvents) + 1);
    for (size_t i = 0; i < events.size(); ++i) {
        check(i == 0 || events[i - 1].tick <= events[i].tick);
        check(std::isfinite(events[i].amount) && events[i].amount >= 0);
    }
    check(std::isfinite(chart.CurrentChart.BPM) && chart.CurrentChart.BPM > 0.0f);
    check(chart.TicksPerBeat >= 1 && chart.TicksPerBeat <= bmson::kMaxResolution);
    const NoteTable table = buildNoteTable(chart);
    const auto lanes = int(table.layout.lanes.size());
    for (size_t i = 0; i < table.notes.size(); ++i)
        check(table.notes[i].lane >= 0 && table.notes[i].lane < lanes &&
              (i == 0 || table.notes[i - 1].startMs <= table.notes[i].startMs));
    for (const NoteTable::LongNote& note : table.longNotes)
        check(note.lane >= 0 && note.lane < lanes && note.startMs <= note.endMs &&
              note.endMs <= note.reachMs);
    check(std::is_sorted(table.barLines.cbegin(), table.barLines.cend()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkScan(bytes);

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.bmson"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        return 0;
    file.close();
    checkPlay(path);
    return 0;
}
