// The window's controls at the size of a large collection: a folder of
// 100,000 charts shown in the chart list (ExpandList) and sorted by title, a
// catalogue of 10,000 folders shown in the tree (ExpandTree), selecting every
// chart, and the resident memory of the whole window showing such a folder.
#include "benchwindow.h"
#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/pictures.h"
#include "controls/treecontrol.h"
#include "mainwindow/frmmain.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QFile>
#include <QHeaderView>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>
#include <unistd.h>

namespace {

constexpr int kEntries = 100000;
constexpr int kFolders = 10000;
constexpr qint32 kShownFolder = 1;

// One folder of 100,000 charts with texts of a realistic length; one in ten
// lives inside an archive and shows in blue.
void addCharts(clsBMSList& catalogue) {
    std::mt19937 random(4);
    const qint32 folder = catalogue.ListMkDir(QStringLiteral("大きなフォルダ"), 0);
    for (int i = 0; i < kEntries; ++i) {
        BMSData& entry = tBMSData;
        entry = BMSData{};
        entry.Title = QStringLiteral("曲名 number %1 [ANOTHER]").arg(i);
        entry.Artist = QStringLiteral("アーティスト %1 feat. 歌い手").arg(i % 5000);
        entry.Genre = QStringLiteral("ジャンル %1").arg(i % 300);
        entry.BPM = float(100 + random() % 120) + (i % 2 ? 0.5f : 0.0f);
        entry.Player = quint8(1 + i % 2);
        entry.PlayLevel = quint8(i % 13);
        entry.Rank = quint8(i % 4);
        entry.Length = int(random() % 300000);
        entry.FileName = QStringLiteral("/home/player/BMS/pack%1/song%2/chart_%2.bme").arg(i % 700).arg(i);
        if (i % 10 == 0)
            entry.FileName =
                QStringLiteral("/home/player/BMS/pack%1.zip>song%2/chart.bme").arg(i % 700).arg(i);
        catalogue.ListAddtData(folder);
    }
}

// Folders nest at random under earlier ones, as ids grow with creation.
void addFolders(clsBMSList& catalogue) {
    std::mt19937 random(7);
    for (int id = 1; id <= kFolders; ++id) {
        const qint32 parent = id < 50 ? 0 : qint32(random() % qint32(id));
        catalogue.ListMkDir(QStringLiteral("フォルダ %1").arg(id), parent);
    }
}

void showList(ListControl& list) {
    list.resize(900, 600);
    list.show();
    QCoreApplication::processEvents();
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

void BM_ExpandList100k(benchmark::State& state) {
    clsBMSList catalogue;
    addCharts(catalogue);
    ListControl list;
    catalogue.setOListView(&list);
    showList(list);
    for (auto _ : state) {
        catalogue.ExpandList(kShownFolder);
        benchwindow::untilPainted(state, list);
    }
    state.counters["items"] = list.itemCount();
}
BENCHMARK(BM_ExpandList100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpandTree10k(benchmark::State& state) {
    clsBMSList catalogue;
    addFolders(catalogue);
    TreeControl tree(pictures::folderImages());
    tree.resize(300, 600);
    tree.show();
    for (auto _ : state) {
        // Attaching the tree leaves only its two fixed nodes.
        catalogue.setOTreeView(&tree);
        catalogue.ExpandTree();
        tree.setNodeExpanded(QStringLiteral("#0"), true);
        benchwindow::untilPainted(state, tree);
    }
    state.counters["nodes"] = tree.childCount(QStringLiteral("#0"));
}
BENCHMARK(BM_ExpandTree10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on the Title header of a folder of 100,000 charts, until the view
// can paint: the rows sorted by title, ascending. Between rounds the list goes
// back to the catalogue's order, outside the timing. The titles are ranked
// at the first sort after a change of the catalogue; FirstAfterAChange
// changes an entry before every round, so each of its sorts ranks them afresh.
void sortByTitle(benchmark::State& state, bool changeFirst) {
    clsBMSList catalogue;
    addCharts(catalogue);
    ListControl list;
    ListSort sort;
    list.keepSortIn(&sort);
    catalogue.setOListView(&list);
    catalogue.ExpandList(kShownFolder);
    showList(list);
    const auto clickTitle = [&list] { Q_EMIT list.header()->sectionClicked(0); };
    for (auto _ : state) {
        state.PauseTiming();
        if (changeFirst) {
            catalogue.GetlBMSsData(1);
            catalogue.SetlBMSsData(1);
        }
        state.ResumeTiming();
        clickTitle();
        benchwindow::untilPainted(state, list);
        state.PauseTiming();
        if (sort.column.isEmpty() || sort.descending) state.SkipWithError("the click did not sort ascending");
        clickTitle();
        clickTitle();
        state.ResumeTiming();
    }
    state.counters["items"] = list.itemCount();
}

void BM_SortByTitle100k(benchmark::State& state) {
    sortByTitle(state, false);
}
BENCHMARK(BM_SortByTitle100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortByTitle100kFirstAfterAChange(benchmark::State& state) {
    sortByTitle(state, true);
}
BENCHMARK(BM_SortByTitle100kFirstAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// Select all, item by item as the catalogue does it, until the list shows it,
// then visit every item as a removal of the selected charts does.
void BM_SelectAll100k(benchmark::State& state) {
    clsBMSList catalogue;
    addCharts(catalogue);
    ListControl list;
    catalogue.setOListView(&list);
    catalogue.ExpandList(kShownFolder);
    showList(list);
    for (auto _ : state) {
        catalogue.ListSelectAll();
        benchwindow::untilPainted(state, list);
        int selected = 0;
        for (int position = list.itemCount(); position >= 1; --position)
            selected += list.itemSelected(position) ? 1 : 0;
        benchmark::DoNotOptimize(selected);
        state.PauseTiming();
        list.setAllSelected(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAll100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole window with a folder of 100,000 charts shown, as a user sees it,
// the charts filed one by one after start-up. Run each memory benchmark alone
// (--benchmark_filter=MemoryShown100k/ or =Loaded) for figures of that process only.
void BM_MemoryShown100k(benchmark::State& state) {
    const double start = residentMegabytes();
    // An empty default list, so that start-up has nothing to warn about.
    clsBMSList().ListSave(platform::programFolder() + QStringLiteral("/default.vsk"), true);
    frmMain window;
    window.endProcess = [](int) {};
    window.startUp();
    const double started = residentMegabytes();
    addCharts(*window.blist);
    window.blist->ExpandTree();
    const double withCatalogue = residentMegabytes();
    for (auto _ : state) {
        window.blist->ExpandList(kShownFolder);
        benchwindow::untilPainted(state, *window.lvwList);
    }
    const double shown = residentMegabytes();
    state.counters["window_MB"] = started - start;
    state.counters["catalogue_MB"] = withCatalogue - started;
    state.counters["list_MB"] = shown - withCatalogue;
    state.counters["total_MB"] = shown;
}
BENCHMARK(BM_MemoryShown100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same folder as a user has it after a restart: the catalogue loaded from
// default.vsk at start-up, then the folder clicked in the tree.
void BM_MemoryShown100kLoaded(benchmark::State& state) {
    {
        clsBMSList catalogue;
        addCharts(catalogue);
        catalogue.ListSave(platform::programFolder() + QStringLiteral("/default.vsk"), true);
    }
    // What making the file took goes back to the system before the count starts.
    malloc_trim(0);
    const double start = residentMegabytes();
    frmMain window;
    window.endProcess = [](int) {};
    window.startUp();
    const double started = residentMegabytes();
    for (auto _ : state) {
        window.trvFolders_NodeClick(clsBMSList::KeyFor(kShownFolder));
        benchwindow::untilPainted(state, *window.lvwList);
    }
    const double shown = residentMegabytes();
    state.counters["window_and_catalogue_MB"] = started - start;
    state.counters["list_MB"] = shown - started;
    state.counters["total_MB"] = shown;
}
BENCHMARK(BM_MemoryShown100kLoaded)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return benchwindow::runBenchmarks(argc, argv);
}
