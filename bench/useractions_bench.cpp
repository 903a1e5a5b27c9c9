// What the user does to a large catalogue, timed on the real window with its
// lists attached: a search with 10,000 matches until the results are shown,
// the result list's Delete of 10,000 found charts, and the tree's Delete of a
// folder holding 50,000 charts. The catalogue holds 100,000 charts.
#include "benchwindow.h"
#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/frmmain.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kEntries = 100000;
constexpr int kMatchEvery = 10; // one chart in ten has the searched genre: 10,000 matches
constexpr int kOtherFolders = 100;
const QString kWord = QStringLiteral("トランス");

// Half the charts in folder 1, the rest spread over kOtherFolders folders.
void addCatalogue(clsBMSList& catalogue) {
    const qint32 big = catalogue.ListMkDir(QStringLiteral("大きなフォルダ"), 0);
    for (int f = 0; f < kOtherFolders; ++f)
        catalogue.ListMkDir(QStringLiteral("パック %1").arg(f), 0);
    for (int i = 0; i < kEntries; ++i) {
        BMSData& entry = tBMSData;
        entry = BMSData{};
        entry.Title = QStringLiteral("曲名 number %1 [ANOTHER]").arg(i);
        entry.Artist = QStringLiteral("アーティスト %1 feat. 歌い手").arg(i % 5000);
        entry.Genre = i % kMatchEvery == 0 ? kWord : QStringLiteral("ジャンル %1").arg(i % 300);
        entry.BPM = float(100 + i % 120);
        entry.PlayLevel = quint8(i % 13);
        entry.Length = 120000 + i % 60000;
        entry.FileName = QStringLiteral("/home/player/BMS/pack%1/song%2/chart_%2.bme").arg(i % 700).arg(i);
        catalogue.ListAddtData(i % 2 == 0 ? big : 2 + i % kOtherFolders);
    }
}

// The window on an empty default list, and the catalogue kept in a file
// beside it so that every round starts from the same one.
class Window {
public:
    Window() {
        platform::seams().programFolder = [this] { return folder_.path(); };
        clsBMSList().ListSave(listFile(), true);
        window.endProcess = [](int) {};
        window.startUp();
        window.resize(1200, 800);
        clsBMSList catalogue;
        addCatalogue(catalogue);
        catalogue.ListSave(catalogueFile(), true);
    }

    // Loads the large catalogue and shows a node, outside any timing.
    void reset(const QString& shownKey) {
        window.blist->ListLoad(catalogueFile(), true);
        window.trvFolders->selectNode(shownKey);
        window.trvFolders_NodeClick(shownKey);
        QCoreApplication::processEvents();
    }

    void search() {
        window.trvFolders_NodeClick(QStringLiteral("sresult"));
        window.txtSearchWord->setText(kWord);
        window.cmdSearch->click();
    }

    static void press(QWidget* control, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &down);
    }

    frmMain window;

private:
    QString listFile() const { return folder_.filePath(QStringLiteral("default.vsk")); }
    QString catalogueFile() const { return folder_.filePath(QStringLiteral("large.vsk")); }

    QTemporaryDir folder_;
};

// Made by the first benchmark and shared by the rest; main() destroys it
// while the application object still lives, as every widget must be.
std::unique_ptr<Window> sharedWindow;

Window& theWindow() {
    if (!sharedWindow) sharedWindow = std::make_unique<Window>();
    return *sharedWindow;
}

void BM_Search10kMatches(benchmark::State& state) {
    Window& w = theWindow();
    w.reset(QStringLiteral("#0"));
    for (auto _ : state) {
        w.search();
        benchwindow::untilPainted(state, *w.window.lvwSResult);
    }
    state.counters["results"] = w.window.lvwSResult->itemCount();
}
BENCHMARK(BM_Search10kMatches)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Delete10kResults(benchmark::State& state) {
    Window& w = theWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.reset(QStringLiteral("#0"));
        w.search();
        w.window.lvwSResult->setAllSelected(true);
        QCoreApplication::processEvents();
        state.ResumeTiming();

        Window::press(w.window.lvwSResult, Qt::Key_Delete);
        benchwindow::untilPainted(state, *w.window.lvwSResult);
    }
    state.counters["charts_left"] = w.window.blist->lBMSsCount();
}
BENCHMARK(BM_Delete10kResults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The folder on show is the one deleted; 10,000 search results follow the removal.
void BM_DeleteFolderOf50kCharts(benchmark::State& state) {
    Window& w = theWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.reset(QStringLiteral("#0"));
        w.search();
        w.reset(QStringLiteral("#1"));
        state.ResumeTiming();

        Window::press(w.window.trvFolders, Qt::Key_Delete);
        benchwindow::untilPainted(state, *w.window.lvwList);
    }
    state.counters["charts_left"] = w.window.blist->lBMSsCount();
}
BENCHMARK(BM_DeleteFolderOf50kCharts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // The window needs a screen; measure it off screen wherever no other is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedWindow.reset();
    return 0;
}
