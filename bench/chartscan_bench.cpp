// Throughput of the chart header scan over 2,000 realistic charts (30-120 KB,
// warm file cache), beside a pass that only reads the same files and counts
// their line breaks: the scan should stay within a small factor of that floor.
// The same charts written in UTF-8 show what reading a file that way costs: the
// whole file is checked before the scan begins. A bmson chart of 1 MB shows
// what its JSON costs.
#include "catalogue/bmslist.h"
#include "chart/bmson.h"
#include "chartwriter.h"
#include "support/cp932.h"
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

    explicit Corpus(bool utf8) {
        paths = testsupport::writeRealisticCharts(dir.path(), kCharts, 1);
        for (const QString& path : paths) {
            if (utf8) {
                QFile file(path);
                if (!file.open(QIODevice::ReadWrite)) continue;
                const QByteArray converted = cp932::decode(file.readAll()).toUtf8();
                file.resize(0);
                file.write(converted);
            }
            bytes += QFile(path).size();
        }
    }
};

const Corpus& corpus() {
    static const Corpus built(false);
    return built;
}

const Corpus& utf8Corpus() {
    static const Corpus built(true);
    return built;
}

void scanAll(benchmark::State& state, const Corpus& charts) {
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

void BM_ScanChart(benchmark::State& state) {
    scanAll(state, corpus());
}

void BM_ScanChartUtf8(benchmark::State& state) {
    scanAll(state, utf8Corpus());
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

// A bmson chart as converters write them: 32 sound channels whose notes are
// spread over the keys, bar lines, tempo changes and stops, until the file
// holds about a megabyte.
QByteArray bmsonChart(qsizetype targetBytes) {
    QByteArray json =
        R"({"version":"1.0.0","info":{"title":"Benchmark","subtitle":"-bmson-","artist":"vesk",)"
        R"("genre":"TEST","mode_hint":"beat-7k","chart_name":"ANOTHER","level":12,"init_bpm":150,)"
        R"("judge_rank":100,"total":300,"resolution":240},"lines":[)";
    constexpr int kMeasures = 400;
    for (int m = 0; m <= kMeasures; ++m)
        json += (m ? "," : "") + QByteArray(R"({"y":)") + QByteArray::number(m * 960) + "}";
    json += R"(],"bpm_events":[{"y":96000,"bpm":175.5},{"y":192000,"bpm":150}],)"
            R"("stop_events":[{"y":288000,"duration":120}],"sound_channels":[)";
    constexpr int kChannels = 32;
    const qsizetype perChannel = (targetBytes - json.size()) / kChannels;
    for (int c = 0; c < kChannels; ++c) {
        json +=
            (c ? "," : "") + QByteArray(R"({"name":"sound)") + QByteArray::number(c) + R"(.wav","notes":[)";
        const qsizetype start = json.size();
        for (int i = 0; json.size() - start < perChannel; ++i)
            json += (i ? "," : "") + QByteArray(R"({"x":)") + QByteArray::number((c + i) % 9) + R"(,"y":)" +
                    QByteArray::number((c * 7 + i * 60) % (kMeasures * 960)) + R"(,"l":0,"c":)" +
                    (i % 4 ? "true" : "false") + "}";
        json += "]}";
    }
    return json + "]}";
}

void BM_ScanBmson(benchmark::State& state) {
    const QByteArray json = bmsonChart(qsizetype(1) << 20);
    for (auto _ : state) {
        BMSData entry;
        bmson::scan(json, entry);
        benchmark::DoNotOptimize(entry.Length);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}

BENCHMARK(BM_ScanBmson)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ReadAndCountLineBreaks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanChart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanChartUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
