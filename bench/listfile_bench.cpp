// The list file and the catalogue at the size of a large collection: 100,000
// charts with Japanese titles and artists and 80-character paths in 500
// folders. Measures saving, loading, the memory the loaded catalogue takes,
// and the catalogue's side of showing one folder and of a search (again and
// first after a change).
#include "catalogue/bmslist.h"
#include "catalogue/listfilecodec.h"
#include "controls/listview.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>

namespace {

constexpr int kEntries = 100000;
constexpr int kFolders = 500;

const char* const kTitleWords[] = {"桜",     "雨",      "夜明け", "幻想", "未来", "記憶",   "星屑", "ワルツ",
                                   "ノイズ", "Eclipse", "Drive",  "Blue", "螺旋", "白昼夢", "終末", "硝子"};
const char* const kArtists[] = {"ハルカ",   "TAKUMI",    "夢見る作曲家", "DJ 真空管",  "ミナト feat. 歌い手",
                                "暁の楽団", "sound_lab", "夜更かしP",    "Kei Aoyama", "森の音楽隊"};
const char* const kGenres[] = {"ハードコア", "テクノ",       "J-POP",  "トランス",     "ドラムンベース",
                               "クラシック", "ユーロビート", "ジャズ", "フュージョン", "アンビエント"};

QString pick(std::mt19937& rng, const char* const* words, size_t count) {
    return QString::fromUtf8(words[std::uniform_int_distribution<size_t>(0, count - 1)(rng)]);
}

// Folders as a collector makes them: 50 packs with nine subfolders each.
// Entries fill them evenly, with a few in the root.
void buildCatalogue(clsBMSList& list) {
    std::mt19937 rng(20240601);
    for (int pack = 0; pack < kFolders / 10; ++pack) {
        const qint32 top = list.ListMkDir(QStringLiteral("第%1回 BMSイベント").arg(pack + 1), 0);
        for (int sub = 1; sub < 10; ++sub)
            list.ListMkDir(QStringLiteral("作品%1").arg(sub), top);
    }
    for (int i = 0; i < kEntries; ++i) {
        BMSData& e = tBMSData;
        e = BMSData{};
        e.Title = pick(rng, kTitleWords, std::size(kTitleWords)) + QStringLiteral("の") +
                  pick(rng, kTitleWords, std::size(kTitleWords)) +
                  QStringLiteral(" [%1]").arg(QLatin1String(i % 7 == 0 ? "ANOTHER" : "7KEYS"));
        e.Artist = pick(rng, kArtists, std::size(kArtists));
        e.Genre = pick(rng, kGenres, std::size(kGenres));
        e.BPM = float(100 + i % 120) + (i % 2 ? 0.5f : 0.0f);
        e.Player = 1;
        e.PlayLevel = quint8(1 + i % 12);
        e.Rank = quint8(i % 4);
        e.WavCount = quint8(i % 256);
        e.Length = 90000 + i % 60000;
        e.KeySlotCount = qint16(i % 3000);
        e.FileDate = 45000.0 + i / 1000.0;
        // 80 characters: a Linux path with one Japanese folder name.
        e.FileName = QStringLiteral("/home/player/BMS/event%1/楽曲フォルダ_%2/%3_7keys.bme")
                         .arg(i % 50, 2, 10, QLatin1Char('0'))
                         .arg(i, 6, 10, QLatin1Char('0'))
                         .arg(i, 6, 10, QLatin1Char('0'))
                         .leftJustified(80, QLatin1Char('x'), true);
        if (i % 10 == 0) e.FileName = e.FileName.left(60) + QStringLiteral(".zip>song/a.bms");
        list.ListAddtData(i % 100 == 0 ? 0 : 1 + i % kFolders);
    }
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    clsBMSList list;

    Fixture() {
        path = dir.filePath(QStringLiteral("large.vsk"));
        buildCatalogue(list);
        list.ListSave(path, true);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ListSave(benchmark::State& state) {
    Fixture& f = fixture();
    const QString target = f.dir.filePath(QStringLiteral("saved.vsk"));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.list.ListSave(target, true));
    state.counters["file_MB"] = double(QFile(target).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ListSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListLoad(benchmark::State& state) {
    Fixture& f = fixture();
    clsBMSList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.ListLoad(f.path, true));
        if (list.lBMSsCount() != kEntries) state.SkipWithError("the catalogue did not load whole");
    }
}
BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The byte functions alone, without the file: what saving and loading cost
// apart from the disk.
void BM_ToBytes(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(listfile::toBytes(f.list.tables()));
}
BENCHMARK(BM_ToBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FromBytes(benchmark::State& state) {
    const QByteArray bytes = listfile::toBytes(fixture().list.tables());
    for (auto _ : state)
        benchmark::DoNotOptimize(listfile::fromBytes(bytes));
}
BENCHMARK(BM_FromBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the loaded catalogue takes on the heap: the tables, every text, and
// the slack of their buffers.
void BM_CatalogueMemory(benchmark::State& state) {
    Fixture& f = fixture();
    double megabytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        {
            clsBMSList list;
            list.ListLoad(f.path, true);
            megabytes = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        }
    }
    state.counters["catalogue_MB"] = megabytes;
}
BENCHMARK(BM_CatalogueMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A list that keeps nothing, so that only the catalogue's own work is timed:
// picking the folder's entries and the colour of each row.
class NullListView : public ListView {
public:
    void showRows(const std::shared_ptr<const ListRowSource>&, std::vector<ListRow> rows) override {
        count_ = int(rows.size());
    }
    void clearItems() override { count_ = 0; }
    int addItem(const QString&, const QString&) override { return ++count_; }
    int itemCount() const override { return count_; }
    QString itemKey(int) const override { return {}; }
    QString itemText(int) const override { return {}; }
    void setSubItem(int, const QString&, const QString& text) override {
        benchmark::DoNotOptimize(text.size());
    }
    QString subItemText(int, const QString&) const override { return {}; }
    bool itemSelected(int) const override { return false; }
    void setItemSelected(int, bool) override {}
    quint32 itemTextColor(int) const override { return kDefaultColor; }
    void setItemTextColor(int, quint32) override {}
    void removeItem(int) override {}
    int focusedItem() const override { return 0; }
    void clearColumns() override {}
    bool addColumn(const QString&, const QString&, int, ColumnAlign) override { return true; }
    int columnCount() const override { return 0; }
    QString columnKey(int) const override { return {}; }
    QString columnCaption(const QString&) const override { return {}; }
    int columnWidth(const QString&) const override { return 0; }
    ColumnAlign columnAlign(const QString&) const override { return ColumnAlign::Left; }
    int columnDisplayPosition(const QString&) const override { return 0; }
    bool setColumnDisplayPosition(const QString&, int) override { return false; }

private:
    int count_ = 0;
};

void BM_ExpandListOfAllEntries(benchmark::State& state) {
    clsBMSList list;
    list.ListLoad(fixture().path, true);
    // Every entry into one folder: the largest list one folder can show.
    for (qint32 i = 1; i <= list.lBMSsCount(); ++i) {
        list.GetlBMSsData(i);
        tBMSData.DirID = 0;
        list.SetlBMSsData(i);
    }
    NullListView view;
    list.setOListView(&view);
    for (auto _ : state) {
        list.ExpandList(0);
        if (view.itemCount() != kEntries) state.SkipWithError("not every entry was shown");
    }
}
BENCHMARK(BM_ExpandListOfAllEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search walks every entry with the find cursor, as the window's search does.
void BM_FindEveryMatch(benchmark::State& state) {
    Fixture& f = fixture();
    qint64 matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (qint32 i = f.list.listFindFirst(QStringLiteral("dj")); i != 0; i = f.list.listFindNext())
            ++matches;
    }
    state.counters["matches"] = double(matches);
}
BENCHMARK(BM_FindEveryMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first search after the catalogue changed, which folds the letter case of
// every title, artist and genre again before it looks.
void BM_FindEveryMatchFirstAfterAChange(benchmark::State& state) {
    Fixture& f = fixture();
    qint64 matches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.list.GetlBMSsData(1);
        f.list.SetlBMSsData(1);
        state.ResumeTiming();
        matches = 0;
        for (qint32 i = f.list.listFindFirst(QStringLiteral("dj")); i != 0; i = f.list.listFindNext())
            ++matches;
    }
    state.counters["matches"] = double(matches);
}
BENCHMARK(BM_FindEveryMatchFirstAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir programFolder;
    platform::seams().programFolder = [&] { return programFolder.path(); };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
