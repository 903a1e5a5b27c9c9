// Dragging many charts in the real window with a catalogue of 100,000
// entries: 10,000 selected charts of the chart list dragged onto another
// folder (a move), and the same charts dragged onto the stack list (a copy),
// each until the lists are shown again.
#include "benchwindow.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/dropevents.h"
#include "support/globals.h"

#include <QCoreApplication>

namespace {

// Each round times one drag of 10,000 charts out of a catalogue of 100,000: the chart list's own
// prepareDrag gives the data and the allowed effects, and the drop helper carries them onto the
// folder tree or the stack list. The setup between rounds is untimed. For the move, it puts every
// chart back into the folder on show and selects every other row again. For the copy, it empties
// the stack list. After the last round, each benchmark checks the row count of the list that lost
// or gained the charts.
constexpr int kEntries = 100000;
constexpr int kShownFolderEntries = 20000; // in the folder on show; the others elsewhere
constexpr int kDragged = 10000;            // every other chart of the folder on show

// Folder ids as ListMkDir returned them; target starts empty and is where the move drops.
struct Folders {
    qint32 shown = 0;
    qint32 target = 0;
    qint32 rest = 0;
};

Folders fillCatalogue(frmMain& window) {
    clsBMSList& catalogue = *window.blist;
    Folders folders;
    folders.shown = catalogue.ListMkDir(QStringLiteral("収録曲"), 0);
    folders.target = catalogue.ListMkDir(QStringLiteral("お気に入り"), 0);
    folders.rest = catalogue.ListMkDir(QStringLiteral("その他"), 0);
    for (int i = 0; i < kEntries; ++i) {
        // Reset so that no field of the previous chart carries into the next one, since
        // ListAddtData files what tBMSData holds.
        tBMSData = BMSData{};
        tBMSData.Title = QStringLiteral("曲名 number %1 [ANOTHER]").arg(i);
        tBMSData.Artist = QStringLiteral("アーティスト %1").arg(i % 5000);
        tBMSData.Genre = QStringLiteral("ジャンル %1").arg(i % 300);
        tBMSData.BPM = float(120 + i % 90);
        tBMSData.FileName = QStringLiteral("/home/player/BMS/pack%1/song%2/chart.bme").arg(i % 700).arg(i);
        // Entries 1 to 20,000 go to the folder on show, so the move benchmark can reset exactly
        // those indexes.
        catalogue.ListAddtData(i < kShownFolderEntries ? folders.shown : folders.rest);
    }
    catalogue.ExpandTree();
    window.trvFolders->expandAll();
    // Shows the folder in the chart list, whose rows the drag then selects.
    window.trvFolders_NodeClick(clsBMSList::KeyFor(folders.shown));
    QCoreApplication::processEvents();
    return folders;
}

void selectEveryOther(ListControl& list) {
    list.setAllSelected(false);
    // Positions are 1-based, so 1, 3, …, 19,999 gives 10,000 rows.
    for (int position = 1; position <= 2 * kDragged; position += 2)
        list.setItemSelected(position, true);
    list.syncSelection();
}

// Drags the selected charts of the chart list onto a view of the window.
void dragChartsOnto(frmMain& window, QAbstractItemView* target, QPoint at) {
    int allowed = 0;
    // prepareDrag fills allowed with the list's effects, and dropActions turns them into the
    // actions the drop may take.
    const std::unique_ptr<QMimeData> mime = window.lvwList->prepareDrag(&allowed);
    droptest::dragAndDrop(target, at, mime.get(), inputcodes::dropActions(allowed));
    Q_EMIT window.lvwList->dragComplete(inputcodes::kEffectNone);
    QCoreApplication::processEvents();
}

void BM_DragTenThousandChartsToAnotherFolder(benchmark::State& state) {
    const auto window = benchwindow::startedWindow();
    const Folders folders = fillCatalogue(*window);
    clsBMSList& catalogue = *window->blist;
    const QPoint target = window->trvFolders->nodeRect(clsBMSList::KeyFor(folders.target)).center();
    for (auto _ : state) {
        state.PauseTiming();
        // The previous round moved half of these to the target folder, so each is filed back under
        // the folder on show before the list is rebuilt.
        for (qint32 i = 1; i <= kShownFolderEntries; ++i) {
            catalogue.GetlBMSsData(i);
            tBMSData.DirID = folders.shown;
            catalogue.SetlBMSsData(i);
        }
        catalogue.ExpandList(folders.shown);
        selectEveryOther(*window->lvwList);
        state.ResumeTiming();
        dragChartsOnto(*window, window->trvFolders, target);
    }
    // 20,000 − 10,000 leaves 10,000 rows once the last move has gone through.
    if (window->lvwList->itemCount() != kShownFolderEntries - kDragged)
        state.SkipWithError("charts did not move");
    state.counters["moved"] = kDragged;
}
BENCHMARK(BM_DragTenThousandChartsToAnotherFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyTenThousandChartsToTheStack(benchmark::State& state) {
    const auto window = benchwindow::startedWindow();
    fillCatalogue(*window);
    selectEveryOther(*window->lvwList);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied each round, so the copy always lands in an empty list and the final count is
        // exactly kDragged.
        window->btemp->ListClear();
        window->btemp->ExpandList(0);
        state.ResumeTiming();
        dragChartsOnto(*window, window->lvwTemp, {20, 10});
    }
    if (window->lvwTemp->itemCount() != kDragged) state.SkipWithError("charts were not copied");
    state.counters["copied"] = kDragged;
}
BENCHMARK(BM_CopyTenThousandChartsToTheStack)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return benchwindow::runBenchmarks(argc, argv);
}
