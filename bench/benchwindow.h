#pragma once
// The real main window for benchmarks: started in a program folder of its
// own under the offscreen platform unless another is chosen, with its status
// line, tree and lists attached to its catalogues as a user has them.

#include "catalogue/bmslist.h"
#include "mainwindow/frmmain.h"
#include "support/platform.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace benchwindow {

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Lets a view lay itself out and paint, as the screen would: the events are
// processed until the view's update has come round and it has painted into
// the window's backing store. A round in which it never paints counts as an
// error: nothing is timed that the user would not see.
inline void untilPainted(benchmark::State& state, QAbstractScrollArea& view) {
    // A view lays out on a timer of its own and paints after that: a few
    // rounds of the event loop, never this many.
    constexpr int kMaxRounds = 100;
    PaintCount count(*view.viewport());
    for (int round = 0; round < kMaxRounds && count.paints == 0; ++round)
        QCoreApplication::processEvents();
    if (count.paints == 0) state.SkipWithError("the view did not paint");
}

inline std::unique_ptr<frmMain> startedWindow() {
    // An empty default list, so that start-up has nothing to warn about.
    clsBMSList().ListSave(platform::programFolder() + QStringLiteral("/default.vsk"), true);
    auto window = std::make_unique<frmMain>();
    window->endProcess = [](int) {};
    window->startUp();
    QCoreApplication::processEvents();
    return window;
}

// main() of a benchmark program that needs a window.
inline int runBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    platform::seams().programFolder = [&] { return programFolder.path(); };
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchwindow
