// Which of a table's charts the catalogue holds: the levels in tree order
// with their labels, a level's rows in the table's order matched by sha256
// before md5 and each chart listed once, and the places of a chart in the
// tables.
#include "catalogue/bmslist.h"
#include "support/globals.h"
#include "tables/tablematch.h"

#include <gtest/gtest.h>

namespace {

using namespace tables;

// The digests of chart number n: every byte n.
Md5Digest md5Of(int n) {
    Md5Digest digest;
    digest.fill(quint8(n));
    return digest;
}

Sha256Digest sha256Of(int n) {
    Sha256Digest digest;
    digest.fill(quint8(n));
    return digest;
}

QString md5Hex(int n) {
    return chartidentity::hex(md5Of(n));
}

QString sha256Hex(int n) {
    return chartidentity::hex(sha256Of(n));
}

TableChart chart(const QString& level, const QString& md5, const QString& sha256, const QString& title) {
    TableChart c;
    c.level = level;
    c.md5 = md5;
    c.sha256 = sha256;
    c.title = title;
    return c;
}

LoadedTable table(std::vector<TableChart> charts, QStringList levelOrder = {}) {
    FetchedTable fetched;
    fetched.header.name = QStringLiteral("Insane");
    fetched.header.symbol = QStringLiteral("★");
    fetched.header.levelOrder = std::move(levelOrder);
    fetched.charts = std::move(charts);
    return LoadedTable(std::move(fetched));
}

class TableMatch : public ::testing::Test {
protected:
    // An entry whose chart is number n; gone: its file was found gone.
    qint32 entry(int n, const QString& title, bool gone = false) {
        tBMSData = BMSData{};
        tBMSData.Title = title;
        tBMSData.Identity = {md5Of(n), sha256Of(n), 0.0, true, gone};
        catalogue.ListAddtData(0);
        return catalogue.lBMSsCount();
    }
    void TearDown() override { tBMSData = BMSData{}; }

    clsBMSList catalogue;
};

TEST(LoadedTableLevels, FollowLevelOrderThenNaturalOrderWithTheSymbol) {
    const LoadedTable t =
        table({chart(QStringLiteral("10"), md5Hex(1), {}, {}), chart(QStringLiteral("2"), md5Hex(2), {}, {}),
               chart(QStringLiteral("12"), md5Hex(3), {}, {}), chart(QStringLiteral("?"), md5Hex(4), {}, {}),
               chart(QStringLiteral("2"), md5Hex(5), {}, {})},
              {QStringLiteral("12")});
    EXPECT_EQ(t.levels(), (QStringList{QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("10"),
                                       QStringLiteral("?")}));
    EXPECT_EQ(t.label(0), QStringLiteral("★12"));
    EXPECT_EQ(t.chartsOf(t.levelIndex(QStringLiteral("2"))), (std::vector<size_t>{1, 4}));
    EXPECT_TRUE(t.chartsOf(7).empty());
}

TEST_F(TableMatch, LevelRowsInTableOrderBySha256BeforeMd5AndEachChartOnce) {
    const qint32 one = entry(1, QStringLiteral("one"));
    const qint32 two = entry(2, QStringLiteral("two"));
    entry(1, QStringLiteral("one again")); // a second copy of chart 1
    const LoadedTable t = table({
        chart(QStringLiteral("1"), md5Hex(2), {}, QStringLiteral("by md5")),
        // The sha256 names chart 1; the md5 of chart 2 beside it is not looked at.
        chart(QStringLiteral("1"), md5Hex(2), sha256Hex(1), QStringLiteral("by sha256")),
        chart(QStringLiteral("1"), md5Hex(9), {}, QStringLiteral("missing")),
        // Chart 1's md5, with a sha256 the catalogue does not hold: missing.
        chart(QStringLiteral("1"), md5Hex(1), sha256Hex(8), QStringLiteral("other sha256")),
        chart(QStringLiteral("1"), md5Hex(9), {}, QStringLiteral("missing twice")),
        chart(QStringLiteral("1"), md5Hex(1), {}, QStringLiteral("chart 1 by md5, listed already")),
    });
    const std::vector<LevelRow> rows = levelRows(t, 0, catalogue);
    std::vector<std::pair<size_t, qint32>> got;
    for (const LevelRow& row : rows)
        got.emplace_back(row.chart, row.entry);
    EXPECT_EQ(got, (std::vector<std::pair<size_t, qint32>>{{0, two}, {1, one}, {2, 0}, {3, 0}}));
    EXPECT_EQ(matchTable(t, catalogue), (std::vector<qint32>{two, one, 0, 0, 0, one}));
}

TEST_F(TableMatch, ACopyWhoseFileIsGoneGivesWayToOneThatIsThere) {
    entry(1, QStringLiteral("gone"), true);
    const qint32 there = entry(1, QStringLiteral("there"));
    const LoadedTable t = table({chart(QStringLiteral("1"), md5Hex(1), {}, {})});
    EXPECT_EQ(matchTable(t, catalogue), std::vector<qint32>{there});
}

TEST(TablePlaces, NameEveryTableAndLevelThatHoldsTheChart) {
    std::vector<LoadedTable> shelf;
    shelf.push_back(
        table({chart(QStringLiteral("3"), md5Hex(1), {}, {}), chart(QStringLiteral("12"), md5Hex(1), {}, {}),
               chart(QStringLiteral("5"), md5Hex(2), {}, {})}));
    shelf.push_back(table({chart(QStringLiteral("1"), {}, sha256Hex(1), {})}));
    const ChartIdentity one{md5Of(1), sha256Of(1), 0.0, true, false};
    EXPECT_EQ(placesOf(shelf, one), (QStringList{QStringLiteral("Insane ★3"), QStringLiteral("Insane ★12"),
                                                 QStringLiteral("Insane ★1")}));
    EXPECT_TRUE(placesOf(shelf, ChartIdentity{}).isEmpty()) << "digests not known yet name no place";
}

} // namespace
