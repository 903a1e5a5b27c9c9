// How fast the window's controls fill and how much memory they take: a chart
// list of 100,000 items of nine columns, a folder tree of 10,000 folders.
#include "controls/listcontrol.h"
#include "controls/pictures.h"
#include "controls/treecontrol.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kFolders = 10000;

// The nine columns as the catalogue creates them.
const struct {
    const char16_t* key;
    const char16_t* caption;
    int width;
    ColumnAlign align;
} kColumns[] = {
    {u"TITLE", u"Title", 200, ColumnAlign::Left},
    {u"ARTIST", u"Artist", 150, ColumnAlign::Left},
    {u"GENRE", u"Genre", 150, ColumnAlign::Left},
    {u"BPM", u"BPM", 30, ColumnAlign::Right},
    {u"PLAYER", u"Player", 20, ColumnAlign::Left},
    {u"PLAYLEVEL", u"Level", 20, ColumnAlign::Right},
    {u"PLAYRANK", u"Rank", 60, ColumnAlign::Left},
    {u"LENGTH", u"Length", 40, ColumnAlign::Left},
    {u"FILENAME", u"Filename", ListView::kDefaultWidth, ColumnAlign::Left},
};

// The texts a catalogue keeps per chart; the list shares them.
struct Chart {
    QString title, artist, genre, fileName;
    double bpm;
    int player, level, length;
};

const std::vector<Chart>& charts() {
    static const std::vector<Chart> all = [] {
        std::vector<Chart> list;
        list.reserve(kItems);
        QRandomGenerator random(4);
        for (int i = 0; i < kItems; ++i) {
            list.push_back({QStringLiteral("Song title number %1 [ANOTHER]").arg(i),
                            QStringLiteral("Artist %1 feat. Someone").arg(i % 5000),
                            QStringLiteral("Genre %1").arg(i % 300),
                            QStringLiteral("/home/player/bms/pack%1/song%2/chart_%2.bme").arg(i % 700).arg(i),
                            100.0 + random.bounded(120), 1 + random.bounded(2), random.bounded(13),
                            random.bounded(300000)});
        }
        return list;
    }();
    return all;
}

void addColumns(ListControl& list) {
    for (const auto& column : kColumns)
        list.addColumn(QString::fromUtf16(column.key), QString::fromUtf16(column.caption), column.width,
                       column.align);
}

// Fills the list the way the catalogue shows a folder: an item per chart with
// eight sub-items, archive charts in blue.
void fill(ListControl& list) {
    static const QString keys[] = {u"ARTIST"_qs,    u"GENRE"_qs,    u"BPM"_qs,    u"PLAYER"_qs,
                                   u"PLAYLEVEL"_qs, u"PLAYRANK"_qs, u"LENGTH"_qs, u"FILENAME"_qs};
    static const QString rank = QStringLiteral("NORMAL");
    const std::vector<Chart>& all = charts();
    list.beginUpdate();
    list.clearItems();
    for (int i = 0; i < kItems; ++i) {
        const Chart& chart = all[size_t(i)];
        const int position = list.addItem(QLatin1Char('#') + QString::number(i + 1), chart.title);
        list.setSubItem(position, keys[0], chart.artist);
        list.setSubItem(position, keys[1], chart.genre);
        list.setSubItem(position, keys[2], QString::number(chart.bpm, 'g', 7));
        list.setSubItem(position, keys[3], QString::number(chart.player));
        list.setSubItem(position, keys[4], QString::number(chart.level));
        list.setSubItem(position, keys[5], rank);
        list.setSubItem(position, keys[6],
                        QStringLiteral("%1:%2")
                            .arg(chart.length / 60000, 2, 10, QLatin1Char('0'))
                            .arg(chart.length / 1000 % 60, 2, 10, QLatin1Char('0')));
        list.setSubItem(position, keys[7], chart.fileName);
        if (i % 4 == 0) list.setItemTextColor(position, 0x0000FF);
    }
    list.endUpdate();
}

// Lets the view lay itself out and paints it once, as the screen would.
void untilPainted(QWidget& widget) {
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(widget.grab());
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

void BM_ListFill100k(benchmark::State& state) {
    charts();
    ListControl list;
    list.resize(900, 600);
    addColumns(list);
    list.show();
    for (auto _ : state) {
        fill(list);
        untilPainted(list);
    }
    state.counters["items"] = list.itemCount();
}
BENCHMARK(BM_ListFill100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListSelectAllOneByOne(benchmark::State& state) {
    ListControl list;
    addColumns(list);
    fill(list);
    list.show();
    for (auto _ : state) {
        for (int i = 1; i <= list.itemCount(); ++i)
            list.setItemSelected(i, true);
        QCoreApplication::processEvents();
        int selected = 0;
        for (int i = list.itemCount(); i >= 1; --i)
            selected += list.itemSelected(i) ? 1 : 0;
        benchmark::DoNotOptimize(selected);
        list.setAllSelected(false);
    }
}
BENCHMARK(BM_ListSelectAllOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// Folders nest at random under earlier ones, as a catalogue's ids grow with creation.
void addFolders(TreeControl& tree) {
    static const QString closed = QStringLiteral("CLOSE");
    static const QString open = QStringLiteral("OPEN");
    QRandomGenerator random(7);
    for (int id = 1; id <= kFolders; ++id) {
        const int parent = id < 50 ? 0 : int(random.bounded(id));
        tree.addNode(QLatin1Char('#') + QString::number(parent), QLatin1Char('#') + QString::number(id),
                     QStringLiteral("Folder %1").arg(id), closed, open);
    }
}

void BM_TreeAdd10k(benchmark::State& state) {
    TreeControl tree(pictures::folderImages());
    tree.resize(300, 600);
    tree.show();
    for (auto _ : state) {
        tree.clearNodes();
        tree.addNode({}, u"#0"_qs, u"Root"_qs, u"ROOT"_qs, u"ROOT"_qs);
        tree.setNodeExpanded(u"#0"_qs, true);
        addFolders(tree);
        untilPainted(tree);
    }
    state.counters["nodes"] = tree.topLevelItemCount();
}
BENCHMARK(BM_TreeAdd10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// Run alone (--benchmark_filter=Memory) for a figure of the whole process.
void BM_MemoryList100k(benchmark::State& state) {
    const double before = residentMegabytes();
    charts();
    const double withCharts = residentMegabytes();
    state.counters["heap_before_list_MB"] = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    ListControl list;
    list.resize(900, 600);
    addColumns(list);
    list.show();
    for (auto _ : state) {
        fill(list);
        untilPainted(list);
    }
    const double after = residentMegabytes();
    state.counters["heap_MB"] = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    state.counters["rss_start_MB"] = before;
    state.counters["texts_MB"] = withCharts - before;
    state.counters["list_MB"] = after - withCharts;
    state.counters["rss_total_MB"] = after;
}
BENCHMARK(BM_MemoryList100k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // The controls need a screen; measure them off screen wherever no other is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
