// One frame of the note view, drawn into an image as the window draws it,
// for a chart of 3,000 notes (seven keys and the scratch, chords, long notes,
// tempo changes) at its densest second: the second with the most notes lies
// above the judge line. Panes of the default window and of a maximised one,
// at the screen's own resolution and scaled ×2. Also the table that a chart
// gets once, when it starts.
#include "benchwindow.h"
#include "mainwindow/noteviewpicture.h"
#include "player/chart.h"
#include "player/chartreader.h"
#include "player/loader.h"
#include "player/notetable.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kNotes = 3000;

QByteArray measureLine(int measure, int channel, const QByteArray& objects) {
    return "#" + QByteArray::number(measure).rightJustified(3, '0') + QByteArray::number(channel) + ":" +
           objects + "\r\n";
}

// Sixteenths over the keys with two-note chords on every third step, a bar
// of thirty-second notes with three-note chords every tenth measure, a long
// note every fourth, and the tempo between 150 and 180 every eighth.
QByteArray denseChart() {
    static const int kChannels[] = {11, 12, 13, 14, 15, 18, 19, 16};
    QByteArray text = "#BPM 150\r\n#WAV01 a.wav\r\n";
    int notes = 0;
    for (int m = 1; notes < kNotes; ++m) {
        const bool dense = m % 10 == 9;
        const int steps = dense ? 32 : 16;
        std::vector<QByteArray> lanes(std::size(kChannels), QByteArray("00").repeated(steps));
        if (m % 4 == 0) {
            text += measureLine(m, 52, "0100000001000000");
            ++notes;
        }
        for (int s = 0; s < steps && notes < kNotes; ++s) {
            const int chord = (m * 7 + s * 3) % 3 == 0 ? (dense ? 3 : 2) : 1;
            for (int c = 0; c < chord && notes < kNotes; ++c, ++notes)
                lanes[size_t((s + c * 3 + m) % 8)].replace(2 * s, 2, "01");
        }
        for (size_t i = 0; i < lanes.size(); ++i)
            text += measureLine(m, kChannels[i], lanes[i]);
        if (m % 8 == 0) text += measureLine(m, 3, m % 16 == 0 ? "96" : "B4");
    }
    return text;
}

const modBMPlay::NoteTable& denseTable() {
    static const modBMPlay::NoteTable table = [] {
        modBMPlay::chart = {};
        modBMPlay::readChartText(denseChart(), modBMPlay::chart);
        modBMPlay::FinishChart();
        return modBMPlay::buildNoteTable(modBMPlay::chart);
    }();
    return table;
}

// The start of the second that holds the most note starts.
double densestSecond(const modBMPlay::NoteTable& table, int* count) {
    std::vector<double> starts;
    for (const auto& note : table.notes)
        starts.push_back(note.startMs);
    for (const auto& note : table.longNotes)
        starts.push_back(note.startMs);
    std::sort(starts.begin(), starts.end());
    size_t best = 0;
    size_t bestCount = 0;
    for (size_t first = 0, last = 0; first < starts.size(); ++first) {
        while (last < starts.size() && starts[last] < starts[first] + 1000)
            ++last;
        if (last - first > bestCount) bestCount = last - first, best = first;
    }
    *count = int(bestCount);
    return starts[best];
}

void BM_NoteViewFrame(benchmark::State& state) {
    const modBMPlay::NoteTable& table = denseTable();
    const QSize logical(modBMPlay::kNoteViewWidth, int(state.range(0)));
    const qreal scale = qreal(state.range(1));
    QImage image((QSizeF(logical) * scale).toSize(), QImage::Format_RGB32);
    const NoteViewGeometry geometry(image.size(), scale, table.layout);
    int densest = 0;
    modBMPlay::NoteView view;
    view.hasChart = true;
    view.nowMs = densestSecond(table, &densest);
    view.markerX = logical.width() / 3;
    view.queueCount = 2;
    view.queue = {QStringLiteral("05"), QStringLiteral("1A")};
    for (auto _ : state) {
        QPainter painter(&image);
        paintNoteView(painter, geometry, view, table);
    }
    state.counters["notes_in_densest_second"] = densest;
    state.counters["chart_notes"] = double(table.notes.size() + table.longNotes.size());
}

void BM_BuildNoteTable(benchmark::State& state) {
    denseTable(); // the chart read and finished
    for (auto _ : state)
        benchmark::DoNotOptimize(modBMPlay::buildNoteTable(modBMPlay::chart));
}

// Pane heights: the default window's, and a maximised 1080-row screen's.
BENCHMARK(BM_NoteViewFrame)
    ->ArgNames({"height", "scale"})
    ->Args({420, 1})
    ->Args({420, 2})
    ->Args({980, 1})
    ->Args({980, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildNoteTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return benchwindow::runBenchmarks(argc, argv);
}
