// Importing as users do it, with the real window's status line and tree
// attached: a generated tree of 10,000 realistic charts (500 song folders in
// 20 collections), each chart's md5 and sha256 taken, until the tree is
// rebuilt, beside ScanChart alone over the same files; and a ZIP of 500
// charts among 20,000 keysounds, once with chart names of their own and once
// with one chart name in every song folder (which takes one extraction per
// song).
#include "archivewriters.h"
#include "benchwindow.h"
#include "chartwriter.h"
#include "importfixtures.h"
#include "support/globals.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <functional>

namespace {

constexpr int kCollections = 20;
constexpr int kSongsPerCollection = 25;
constexpr int kChartsPerSong = 20;
constexpr int kArchiveSongs = 500;
constexpr int kKeysoundsPerSong = 40;
constexpr int kKeysoundBytes = 1024;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

struct ChartTree {
    QString root;
    QStringList charts;
    qint64 bytes = 0;
};

const ChartTree& chartTree() {
    static const ChartTree tree = [] {
        ChartTree t;
        t.root = scratch().filePath(QStringLiteral("charts"));
        t.charts =
            testsupport::writeCollectionTree(t.root, kCollections, kSongsPerCollection, kChartsPerSong);
        for (const QString& chart : t.charts)
            t.bytes += QFile(chart).size();
        return t;
    }();
    return tree;
}

// Song folders each holding a chart and their keysounds (short noise: the
// archive's size matters less than its number of members).
QString packZip(bool sameChartName) {
    QRandomGenerator random(7);
    QList<testsupport::ArchiveMember> members;
    for (int song = 0; song < kArchiveSongs; ++song) {
        const QString folder = QStringLiteral("pack/song %1/").arg(song);
        const QString chart =
            sameChartName ? QStringLiteral("another.bme") : QStringLiteral("song%1.bme").arg(song);
        members.append(
            testsupport::fileMember(folder + chart, testsupport::makeRealisticChart(quint32(song)).bytes));
        for (int k = 0; k < kKeysoundsPerSong; ++k) {
            QByteArray sound(kKeysoundBytes, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(sound.data()), sound.size() / 4);
            members.append(testsupport::fileMember(folder + QStringLiteral("key%1.wav").arg(k), sound));
        }
    }
    const QString path = scratch().filePath(sameChartName ? QStringLiteral("same names.zip")
                                                          : QStringLiteral("own names.zip"));
    testsupport::writeBytes(path, testsupport::zipArchive(members));
    return path;
}

// Every round starts from an empty catalogue and ends once the window has
// shown what the import made.
void importEachRound(benchmark::State& state, clsBMSList& catalogue, const std::function<void()>& import) {
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.ListClear();
        state.ResumeTiming();
        import();
        QCoreApplication::processEvents();
    }
}

void BM_ImportTenThousandChartTree(benchmark::State& state) {
    const ChartTree& tree = chartTree();
    if (tree.charts.size() != kCollections * kSongsPerCollection * kChartsPerSong) {
        state.SkipWithError("the chart tree could not be written");
        return;
    }
    const auto window = benchwindow::startedWindow();
    clsBMSList& catalogue = *window->blist;
    importEachRound(state, catalogue, [&] {
        catalogue.SeekAdd(tree.root, 0);
        catalogue.ExpandTree();
    });
    if (catalogue.lBMSsCount() != tree.charts.size()) state.SkipWithError("charts missing");
    // Every chart's md5 and sha256 are part of what is measured.
    for (qint32 i = 1; i <= catalogue.lBMSsCount(); ++i)
        if (!catalogue.tables().entries[size_t(i)].Identity.Known) {
            state.SkipWithError("a chart has no digests");
            break;
        }
    state.counters["charts"] = catalogue.lBMSsCount();
    state.counters["folders"] = catalogue.lDirCount();
    state.SetBytesProcessed(state.iterations() * tree.bytes);
}
BENCHMARK(BM_ImportTenThousandChartTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor the import is held against: the header scan of the same files,
// one after the other, into the blank entries an import would make.
void BM_ScanChartAloneOverTheSameTree(benchmark::State& state) {
    const ChartTree& tree = chartTree();
    clsBMSList catalogue;
    for (qsizetype i = 0; i < tree.charts.size(); ++i)
        catalogue.ListAddtData(0);
    for (auto _ : state) {
        qint32 index = 0;
        for (const QString& chart : tree.charts)
            catalogue.ScanChart(chart, ++index, 0);
    }
    state.SetBytesProcessed(state.iterations() * tree.bytes);
}
BENCHMARK(BM_ScanChartAloneOverTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void importZip(benchmark::State& state, bool sameChartName) {
    const QString zip = packZip(sameChartName);
    const auto window = benchwindow::startedWindow();
    clsBMSList& catalogue = *window->blist;
    importEachRound(state, catalogue, [&] { catalogue.ListAdd(zip, 0); });
    if (catalogue.lBMSsCount() != kArchiveSongs) state.SkipWithError("charts missing");
    for (qint32 i = 1; i <= catalogue.lBMSsCount(); ++i)
        if (catalogue.tables().entries[size_t(i)].Title.isEmpty())
            state.SkipWithError("a chart was not read");
    state.counters["charts"] = catalogue.lBMSsCount();
}

void BM_ImportZipOf500ChartsAnd20000Keysounds(benchmark::State& state) {
    importZip(state, false);
}
BENCHMARK(BM_ImportZipOf500ChartsAnd20000Keysounds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportZipOf500SongsWithOneChartName(benchmark::State& state) {
    importZip(state, true);
}
BENCHMARK(BM_ImportZipOf500SongsWithOneChartName)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return benchwindow::runBenchmarks(argc, argv);
}
