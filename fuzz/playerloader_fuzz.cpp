// Arbitrary bytes as the chart to play, read from a file the way a double
// click reads it: the loader must neither crash nor hang nor take unbounded
// memory, and what it leaves must be playable: events in time order, the end
// at the last event, a usable tempo, and the same tables for the same bytes.
#include "player/chart.h"
#include "player/chartreader.h"
#include "player/loader.h"
#include "tablecheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>

namespace {

using fuzzcheck::check;

struct Loaded {
    bool prepared = false;
    std::vector<modBMPlay::PlayEvent> events;
    qint32 totalMs = 0;
};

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
