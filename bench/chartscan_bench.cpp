// Throughput of the chart header scan over 2,000 realistic charts (30-120 KB,
// warm file cache), beside a pass that only reads the same files and counts
// their line breaks: the scan should stay within a small factor of that floor.
#include "catalogue/bmslist.h"
#include "chartwriter.h"
#include "support/globals.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCharts = 2000;

struct Corpus {
    QTemporaryDir dir;
    QStringList paths;
    qint64 bytes = 0;

    Corpus() {
        paths = testsupport::writeRealisticCharts(dir.path(), kCharts, 1);
        for (const QString& path : paths)
            bytes += QFile(path).size();
    }
};

const Corpus& corpus() {
    static const Corpus built;
    return built;
}

void BM_ScanChart(benchmark::State& state) {
    const Corpus& charts = corpus();
    // One blank entry per chart, as the import makes them; each pass fills
    // them again.
    clsBMSList list;
    for (qsizetype i = 0; i < charts.paths.size(); ++i)
        list.ListAddtData(0);
    for (auto _ : state) {
        qint32 index = 0;
        for (const QString& path : charts.paths)
            list.ScanChart(path, ++index, 1);
    }
    list.GetlBMSsData(list.lBMSsCount());
    benchmark::DoNotOptimize(tBMSData.Length);
    state.SetBytesProcessed(state.iterations() * charts.bytes);
    state.counters["charts"] = double(charts.paths.size());
}

// The floor: open, read in one piece as the scan does, count LF.
void BM_ReadAndCountLineBreaks(benchmark::State& state) {
    const Corpus& charts = corpus();
    for (auto _ : state) {
        qint64 breaks = 0;
        for (const QString& path : charts.paths) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) continue;
            QByteArray bytes(f.size(), Qt::Uninitialized);
            bytes.truncate(std::max<qint64>(0, f.read(bytes.data(), bytes.size())));
            breaks += std::count(bytes.cbegin(), bytes.cend(), '\n');
        }
        benchmark::DoNotOptimize(breaks);
    }
    state.SetBytesProcessed(state.iterations() * charts.bytes);
}

BENCHMARK(BM_ReadAndCountLineBreaks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanChart)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
