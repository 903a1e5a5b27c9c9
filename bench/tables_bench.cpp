// Difficulty tables against a large catalogue: a level of 2,000 charts shown
// in the real window (clicked until its rows are painted) against 100,000
// entries, a table of 5,000 charts matched against the same catalogue, and a
// table's data file of 5 MB parsed. Half the table's charts are in the
// catalogue, named by sha256 or md5 in turn.
#include "benchwindow.h"
#include "controls/listcontrol.h"
#include "support/globals.h"
#include "tables/tablematch.h"
#include "tables/tableshelf.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kEntries = 100000;
constexpr int kLevelCharts = 2000;
constexpr int kTableCharts = 5000;
constexpr qint64 kDataBytes = qint64(5) << 20;

// The identity of chart number n: digests that differ in their first bytes,
// as real ones do.
ChartIdentity identityOf(int n) {
    ChartIdentity id;
    for (size_t i = 0; i < id.Md5.size(); ++i)
        id.Md5[i] = quint8((n >> (8 * (i % 4))) ^ (i * 37));
    for (size_t i = 0; i < id.Sha256.size(); ++i)
        id.Sha256[i] = quint8((n >> (8 * (i % 4))) ^ (i * 53));
    id.Known = true;
    return id;
}

void addCatalogue(clsBMSList& catalogue) {
    for (int i = 0; i < kEntries; ++i) {
        tBMSData = BMSData{};
        tBMSData.Title = QStringLiteral("曲名 number %1 [ANOTHER]").arg(i);
        tBMSData.Artist = QStringLiteral("アーティスト %1").arg(i % 5000);
        tBMSData.FileName = QStringLiteral("/home/player/BMS/pack%1/song%2/chart_%2.bme").arg(i % 700).arg(i);
        tBMSData.Identity = identityOf(i);
        catalogue.ListAddtData(0);
    }
    tBMSData = BMSData{};
}

// One chart of a table's data: every other one in the catalogue (every
// 40th entry), the others not; by sha256 and by md5 in turn.
QByteArray dataItem(int n, const QByteArray& level) {
    const ChartIdentity id = identityOf(n % 2 == 0 ? (n * 20) % kEntries : kEntries + n);
    const QByteArray digest = n % 4 < 2 ? R"("sha256":")" + chartidentity::hex(id.Sha256).toUtf8() + '"'
                                        : R"("md5":")" + chartidentity::hex(id.Md5).toUtf8() + '"';
    return R"({"level":")" + level + R"(",)" + digest + R"(,"title":"Song )" + QByteArray::number(n) +
           R"(","artist":"Artist","url":"https://example.org/packs/)" + QByteArray::number(n) +
           R"(.zip","url_diff":"","comment":""})";
}

QByteArray tableData(int charts, int perLevel) {
    QByteArray data = "[";
    for (int n = 0; n < charts; ++n) {
        if (n > 0) data += ',';
        data += dataItem(n, QByteArray::number(12 + n / perLevel));
    }
    return data + ']';
}

tables::LoadedTable loadedTable(const QByteArray& data) {
    tables::FetchedTable fetched;
    fetched.header.name = QStringLiteral("Insane");
    fetched.header.symbol = QStringLiteral("★");
    fetched.charts = *tables::parseData(data);
    return tables::LoadedTable(std::move(fetched));
}

void BM_ShowLevelOf2000Against100000(benchmark::State& state) {
    const bool indexCold = state.range(0) != 0;
    QString said; // the last status text, which tells why a table did not come
    // The benchmark runs more than once in one program folder: the tables
    // kept by the run before go.
    QDir(platform::programFolder() + QStringLiteral("/tables")).removeRecursively();
    std::unique_ptr<frmMain> window = benchwindow::startedWindow();
    const auto shown = platform::seams().status;
    platform::seams().status = [&said, shown](const QString& text) {
        if (!text.isEmpty()) said = text;
        shown(text);
    };
    window->resize(1200, 800);
    addCatalogue(*window->blist);
    QTemporaryDir files;
    QFile header(files.filePath(QStringLiteral("header.json")));
    QFile data(files.filePath(QStringLiteral("data.json")));
    if (!header.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no table files");
        return;
    }
    header.write(R"({"name":"Insane","symbol":"★","data_url":"data.json"})");
    header.close();
    data.write(tableData(kLevelCharts, kLevelCharts));
    data.close();
    window->addTable(header.fileName());
    while (window->tableShelf().fetching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const QString level = QStringLiteral("table:0:0");
    if (window->tableShelf().tables().size() != 1) {
        state.SkipWithError(qPrintable(QStringLiteral("the table was not added: ") + said));
        return;
    }
    for (auto _ : state) {
        if (indexCold) {
            // Any change to an entry has the digest index made anew at its next use.
            state.PauseTiming();
            window->blist->GetlBMSsData(1);
            window->blist->SetlBMSsData(1);
            state.ResumeTiming();
        }
        window->trvFolders_NodeClick(level);
        window->lvwTable->viewport()->repaint();
    }
    state.counters["rows"] = window->lvwTable->itemCount();
    window->close();
}
BENCHMARK(BM_ShowLevelOf2000Against100000)
    ->ArgName("indexCold")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_Match5000Against100000(benchmark::State& state) {
    const bool indexCold = state.range(0) != 0;
    clsBMSList catalogue;
    addCatalogue(catalogue);
    const tables::LoadedTable table = loadedTable(tableData(kTableCharts, 500));
    qint64 held = 0;
    for (auto _ : state) {
        if (indexCold) {
            state.PauseTiming();
            catalogue.GetlBMSsData(1);
            catalogue.SetlBMSsData(1);
            state.ResumeTiming();
        }
        const std::vector<qint32> entries = tables::matchTable(table, catalogue);
        held = std::count_if(entries.begin(), entries.end(), [](qint32 e) { return e != 0; });
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["held"] = double(held);
}
BENCHMARK(BM_Match5000Against100000)->ArgName("indexCold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParseData5MB(benchmark::State& state) {
    QByteArray data = "[";
    for (int n = 0; data.size() < kDataBytes; ++n) {
        if (n > 0) data += ',';
        data += dataItem(n, QByteArray::number(1 + n % 25));
    }
    data += ']';
    size_t charts = 0;
    for (auto _ : state) {
        const std::optional<std::vector<tables::TableChart>> parsed = tables::parseData(data);
        charts = parsed ? parsed->size() : 0;
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["charts"] = double(charts);
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ParseData5MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchwindow::runBenchmarks(argc, argv);
}
