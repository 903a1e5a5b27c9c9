// Sorting the chart list and the search results by their column headers in
// the real window: each column sorts by its kind, the sort stays while the
// user browses and across a restart, and it never changes the catalogue.
// Also: rows follow their entries when entries go while they are shown.
#include "filebytes.h"
#include "treelistfixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// One catalogue entry as the tests file it; addCharts copies each field into the matching BMSData
// member.
struct Chart {
    const char16_t* title;
    const char16_t* artist;
    const char16_t* genre;
    float bpm;
    quint8 player;
    quint8 level;
    quint8 rank;
    qint32 length;
    const char16_t* file;
};

// Ties and values whose text order differs from their value order (150 and
// 1000, 3 and 10, the ranks) in every number column.
const Chart kCharts[] = {
    {u"さくら", u"Bob", u"テクノ", 150.0f, 1, 12, 2, 90000, u"/c/b.bms"},
    {u"あおい", u"alice", u"ジャズ", 99.5f, 2, 3, 0, 125000, u"/c/a.bms"},
    {u"カタカナ", u"Carol", u"アニメ", 1000.0f, 1, 10, 3, 5000, u"/c/C.bms"},
    {u"いろは", u"alice", u"ジャズ", 150.0f, 2, 3, 9, 90000, u"/c/d.bms"},
};

// Turns UTF-16 literals into a QStringList so expected rows can be written in kana and compared
// directly with what rows() returns.
QStringList titles(std::initializer_list<const char16_t*> texts) {
    QStringList out;
    for (const char16_t* t : texts)
        out.append(QString::fromUtf16(t));
    return out;
}

// Adds two helpers to TreeListTest: one fills a folder with the four charts, the other sorts a
// list by clicking a real header section.
class ListSortTest : public TreeListTest {
protected:
    // Files the charts of kCharts in their array order. Into an empty catalogue they become
    // entries 1 to 4, so さくら is entry 1 and あおい entry 2, as later tests rely on.
    void addCharts(clsBMSList& catalogue, qint32 dir) {
        for (const Chart& c : kCharts) {
            // ListAddtData files whatever tBMSData holds, so it is reset first; without this, a
            // field left unset would carry over from the previous chart.
            tBMSData = BMSData{};
            tBMSData.Title = QString::fromUtf16(c.title);
            tBMSData.Artist = QString::fromUtf16(c.artist);
            tBMSData.Genre = QString::fromUtf16(c.genre);
            tBMSData.BPM = c.bpm;
            tBMSData.Player = c.player;
            tBMSData.PlayLevel = c.level;
            tBMSData.Rank = c.rank;
            tBMSData.Length = c.length;
            tBMSData.FileName = QString::fromUtf16(c.file);
            catalogue.ListAddtData(dir);
        }
    }

    // Looks up the section by column key rather than position, so the clicks hit the right column
    // even when columns are reordered. columnKey counts from 1 and header sections from 0, hence c
    // - 1.
    static void clickHeader(ListControl* list, const QString& key) {
        int section = -1;
        for (int c = 1; c <= list->columnCount(); ++c)
            if (list->columnKey(c) == key) section = c - 1;
        // Fails the test when no column has the key; a fatal assertion here leaves only this
        // helper, so the caller goes on with the failure recorded.
        ASSERT_GE(section, 0) << qPrintable(key);
        QHeaderView* header = list->header();
        // The window's lists are narrower than their columns.
        list->horizontalScrollBar()->setValue(header->sectionPosition(section));
        // Clicks a few pixels inside the section's left edge, not on its border with the previous
        // section, at half the header's height.
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

// The expected titles after the first and after the second click on one column.
struct ColumnCase {
    const char* column;
    QStringList ascending;
    QStringList descending;
};

// gtest prints the parameter in failure messages; only the column key is printed, not the two
// lists.
void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.column;
}

class SortByColumn : public ListSortTest, public ::testing::WithParamInterface<ColumnCase> {};

// Three clicks on one header cycle ascending, descending and back to no sort, which restores the
// order the charts were filed in for every column.
TEST_P(SortByColumn, AscendingThenDescendingThenTheCatalogueOrder) {
    const qint32 songs = folder(QStringLiteral("songs"));
    addCharts(*window->blist, songs);
    click(songs);
    const QString column = QString::fromLatin1(GetParam().column);
    clickHeader(window->lvwList, column);
    // Ties keep catalogue order. For BPM: 99.5, 150 (さくら, entry 1), 150 (いろは, entry 4), 1000 gives
    // あおい, さくら, いろは, カタカナ; descending still keeps さくら before いろは.
    EXPECT_EQ(rows(window->lvwList), GetParam().ascending);
    clickHeader(window->lvwList, column);
    EXPECT_EQ(rows(window->lvwList), GetParam().descending);
    clickHeader(window->lvwList, column);
    EXPECT_EQ(rows(window->lvwList), titles({u"さくら", u"あおい", u"カタカナ", u"いろは"}));
}

// Texts by the collation (kana in their order, letters without regard to
// case), numbers by value, equal values in catalogue order both ways.
INSTANTIATE_TEST_SUITE_P(
    Columns, SortByColumn,
    ::testing::Values(ColumnCase{"TITLE", titles({u"あおい", u"いろは", u"カタカナ", u"さくら"}),
                                 titles({u"さくら", u"カタカナ", u"いろは", u"あおい"})},
                      ColumnCase{"ARTIST", titles({u"あおい", u"いろは", u"さくら", u"カタカナ"}),
                                 titles({u"カタカナ", u"さくら", u"あおい", u"いろは"})},
                      ColumnCase{"GENRE", titles({u"カタカナ", u"あおい", u"いろは", u"さくら"}),
                                 titles({u"さくら", u"あおい", u"いろは", u"カタカナ"})},
                      ColumnCase{"BPM", titles({u"あおい", u"さくら", u"いろは", u"カタカナ"}),
                                 titles({u"カタカナ", u"さくら", u"いろは", u"あおい"})},
                      ColumnCase{"PLAYER", titles({u"さくら", u"カタカナ", u"あおい", u"いろは"}),
                                 titles({u"あおい", u"いろは", u"さくら", u"カタカナ"})},
                      ColumnCase{"PLAYLEVEL", titles({u"あおい", u"いろは", u"カタカナ", u"さくら"}),
                                 titles({u"さくら", u"カタカナ", u"あおい", u"いろは"})},
                      ColumnCase{"PLAYRANK", titles({u"あおい", u"さくら", u"カタカナ", u"いろは"}),
                                 titles({u"いろは", u"カタカナ", u"さくら", u"あおい"})},
                      ColumnCase{"LENGTH", titles({u"カタカナ", u"さくら", u"いろは", u"あおい"}),
                                 titles({u"あおい", u"さくら", u"いろは", u"カタカナ"})},
                      ColumnCase{"FILENAME", titles({u"あおい", u"さくら", u"カタカナ", u"いろは"}),
                                 titles({u"いろは", u"カタカナ", u"さくら", u"あおい"})}),
    [](const auto& info) { return std::string(info.param.column); });

// Sorts folder A by title descending with two clicks, then checks the sort carries into folder B,
// into the saved settings and into a restarted window, while the catalogue and its list file keep
// filing order.
TEST_F(ListSortTest, IsKeptAcrossFoldersAndRestartsAndChangesOnlyTheView) {
    const qint32 a = folder(QStringLiteral("A"));
    const qint32 b = folder(QStringLiteral("B"));
    addCharts(*window->blist, a);
    entry(*window->blist, QStringLiteral("ん"), b);
    entry(*window->blist, QStringLiteral("あ"), b);
    click(a);
    clickHeader(window->lvwList, QStringLiteral("TITLE"));
    clickHeader(window->lvwList, QStringLiteral("TITLE"));
    click(b);
    // ん follows あ in kana order, so descending title puts it first.
    EXPECT_EQ(rows(window->lvwList), (QStringList{QStringLiteral("ん"), QStringLiteral("あ")}));
    const CatalogueTables before = window->blist->tables();
    EXPECT_EQ(window->blist->tables().entries[1].Title, QStringLiteral("さくら"))
        << "the catalogue keeps its order";

    // Closing writes the settings and the list file; exactly one exit code shows the window shut
    // down once.
    window->close();
    ASSERT_EQ(exitCodes.size(), 1u);
    EXPECT_TRUE(readBytes(programFile(QStringLiteral("vesk.ini"))).contains("ListSort=TITLE,Descending\r\n"));
    clsBMSList saved;
    ASSERT_TRUE(saved.ListLoad(programFile(QStringLiteral("default.vsk")), true));
    EXPECT_EQ(saved.tables(), before) << "the list file holds the catalogue's order";

    // The tree is expanded and pending events run so folder A's node exists to be clicked in the
    // new window.
    startAgain();
    window->trvFolders->expandAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->lvwList->header()->sortIndicatorSection(), 0) << "Title, the first column made";
    EXPECT_EQ(window->lvwList->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    click(a);
    EXPECT_EQ(rows(window->lvwList), titles({u"さくら", u"カタカナ", u"いろは", u"あおい"}));
}

// With the list sorted by title ascending, a chart filed later and a chart retitled are both
// placed by the sort once the folder is listed again.
TEST_F(ListSortTest, FollowsChangesOfTheCatalogue) {
    const qint32 songs = folder(QStringLiteral("songs"));
    addCharts(*window->blist, songs);
    click(songs);
    clickHeader(window->lvwList, QStringLiteral("TITLE"));
    entry(*window->blist, QStringLiteral("えんぴつ"), songs);
    window->blist->ExpandList(songs);
    EXPECT_EQ(rows(window->lvwList), titles({u"あおい", u"いろは", u"えんぴつ", u"カタカナ", u"さくら"}))
        << "a chart filed since";
    // Entry 1 is さくら; it is read into tBMSData, retitled, and written back. Retitled ああ, it sorts
    // first, and さくら no longer appears.
    window->blist->GetlBMSsData(1);
    tBMSData.Title = QStringLiteral("ああ");
    window->blist->SetlBMSsData(1);
    window->blist->ExpandList(songs);
    EXPECT_EQ(rows(window->lvwList), titles({u"ああ", u"あおい", u"いろは", u"えんぴつ", u"カタカナ"}))
        << "a chart rewritten";
}

// The search results keep a sort separate from the chart list's. The chart list's TITLE sort is
// not applied to them, and their own BPM sort survives a new search.
TEST_F(ListSortTest, ResultsSortOnTheirOwn) {
    const qint32 songs = folder(QStringLiteral("songs"));
    addCharts(*window->blist, songs);
    click(songs);
    clickHeader(window->lvwList, QStringLiteral("TITLE"));
    click(QStringLiteral("sresult"));
    window->txtSearchWord->setText(QStringLiteral("a"));
    window->cmdSearch->click();
    // Found in catalogue order and shown so: the results have no sort of their own yet.
    EXPECT_EQ(rows(window->lvwSResult), titles({u"あおい", u"カタカナ", u"いろは"}));
    clickHeader(window->lvwSResult, QStringLiteral("BPM"));
    // By BPM: 99.5, 150, 1000.
    EXPECT_EQ(rows(window->lvwSResult), titles({u"あおい", u"いろは", u"カタカナ"}));
    window->cmdSearch->click();
    EXPECT_EQ(rows(window->lvwSResult), titles({u"あおい", u"いろは", u"カタカナ"}));
    // false after a single click, the ascending state; the chart list's TITLE sort is unchanged by
    // sorting the results.
    EXPECT_EQ(ResultListSort, (ListSort{QStringLiteral("BPM"), false}));
    EXPECT_EQ(ChartListSort, (ListSort{QStringLiteral("TITLE"), false}));
}

// Clicking the stack list's TITLE header leaves its rows in the order the charts were added.
TEST_F(ListSortTest, TheStackListKeepsTheOrderOfThePicks) {
    addCharts(*window->btemp, 0);
    window->btemp->ExpandList(0);
    clickHeader(window->lvwTemp, QStringLiteral("TITLE"));
    EXPECT_EQ(rows(window->lvwTemp), titles({u"さくら", u"あおい", u"カタカナ", u"いろは"}));
}

// After the title sort the rows are あおい, いろは, カタカナ, さくら. Removing entry 2 renumbers the later
// entries down by one, so rows must follow their entries and their selection.
TEST_F(ListSortTest, ARowWhoseEntryIsRemovedWhileShownLeavesTheList) {
    const qint32 songs = folder(QStringLiteral("songs"));
    addCharts(*window->blist, songs);
    click(songs);
    clickHeader(window->lvwList, QStringLiteral("TITLE"));
    select(window->lvwList, {4}); // さくら, entry 1
    // Removed without listing the folder again, as an action that lets the
    // window paint in between could.
    window->blist->ListRemove(2); // あおい
    // さくら stays entry 1, カタカナ 3→2, いろは 4→3.
    EXPECT_EQ(rows(window->lvwList), titles({u"いろは", u"カタカナ", u"さくら"}));
    QStringList keys;
    for (int p = 1; p <= window->lvwList->itemCount(); ++p)
        keys.append(window->lvwList->itemKey(p));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("#3"), QStringLiteral("#2"), QStringLiteral("#1")}))
        << "each row names its entry by the index it has now";
    // The selection moved with さくら from row 4 to row 3.
    EXPECT_TRUE(window->lvwList->itemSelected(3));
    EXPECT_EQ(window->lvwList->selectionModel()->selectedRows().size(), 1);
    // A row never shows another entry than its own, also once all are gone.
    window->blist->ListRemoveEntries({1, 2, 3});
    EXPECT_EQ(window->lvwList->itemCount(), 0);
}

} // namespace
