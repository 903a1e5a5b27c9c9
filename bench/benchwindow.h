#pragma once
// The real main window for benchmarks: started in a program folder of its
// own under the offscreen platform unless another is chosen, with its status
// line, tree and lists attached to its catalogues as a user has them.

#include "catalogue/bmslist.h"
#include "mainwindow/frmmain.h"
#include "support/platform.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace benchwindow {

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
