// Clicking the nodes of the folder tree in the real window: what the chart
// area shows, its title, and when a folder is listed again.
#include "treelistfixture.h"

#include <QGroupBox>

namespace {

// Uses TreeListTest as it is; each test builds its own folders and entries.
class NodeClickTest : public TreeListTest {};

// Only the clicked folder's two charts appear, in filing order; the root's chart does not. The
// chart list is shown and the search panel hidden.
TEST_F(NodeClickTest, FolderListsItsChartsUnderItsName) {
    const qint32 songs = folder(QStringLiteral("収録曲"));
    entry(*window->blist, QStringLiteral("in the root"), 0);
    entry(*window->blist, QStringLiteral("星の降る夜に"), songs);
    entry(*window->blist, QStringLiteral("second"), songs);
    click(songs);
    EXPECT_EQ(window->CurrentFolder, songs);
    EXPECT_EQ(window->ListTitle, QStringLiteral("収録曲"));
    EXPECT_EQ(rows(window->lvwList), (QStringList{QStringLiteral("星の降る夜に"), QStringLiteral("second")}));
    EXPECT_TRUE(window->lvwList->isVisible());
    EXPECT_FALSE(window->frSearch->isVisible());
    EXPECT_FALSE(window->lvwSResult->isVisible());
}

// A second click on the folder already shown leaves its rows as they were, so the chart filed in
// between is missing. The root, keyed "#0", is listed again on each click.
TEST_F(NodeClickTest, CurrentFolderIsNotListedAgainButTheRootAlwaysIs) {
    const qint32 songs = folder(QStringLiteral("songs"));
    entry(*window->blist, QStringLiteral("one"), songs);
    click(songs);
    entry(*window->blist, QStringLiteral("added meanwhile"), songs);
    click(songs);
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("one")});

    click(QStringLiteral("#0"));
    entry(*window->blist, QStringLiteral("root one"), 0);
    click(QStringLiteral("#0"));
    EXPECT_EQ(window->CurrentFolder, 0);
    EXPECT_EQ(window->ListTitle, QStringLiteral("BMS Listのルート"));
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("root one")});
}

// The results filed and listed beforehand appear without a new search. The search panel takes the
// chart area's place, and the chart list returns when the root is clicked.
TEST_F(NodeClickTest, SearchNodeShowsTheSearchViewWithTheLastResults) {
    entry(*window->bsresult, QStringLiteral("found before"), 0);
    window->bsresult->ExpandList(0);
    click(QStringLiteral("sresult"));
    EXPECT_EQ(window->CurrentFolder, frmMain::kSearchView);
    EXPECT_EQ(window->ListTitle, QStringLiteral("リストの検索"));
    EXPECT_TRUE(window->frSearch->isVisible());
    EXPECT_TRUE(window->lvwSResult->isVisible());
    EXPECT_FALSE(window->lvwList->isVisible());
    EXPECT_EQ(rows(window->lvwSResult), QStringList{QStringLiteral("found before")});
    // The search panel and its results sit where the chart list was.
    EXPECT_EQ(window->frSearch->x(), window->picListTitle->x());
    EXPECT_GT(window->lvwSResult->y(), window->frSearch->y());

    click(QStringLiteral("#0"));
    EXPECT_TRUE(window->lvwList->isVisible());
    EXPECT_FALSE(window->frSearch->isVisible());
}

TEST_F(NodeClickTest, EveryClickKeepsTheColumnOrderOfTheChartList) {
    // Cleared first, so the order checked can only come from the click writing the chart list's
    // column order back.
    ColumnOrder = {};
    window->lvwList->setColumnDisplayPosition(QStringLiteral("FILENAME"), 1);
    click(QStringLiteral("#0"));
    EXPECT_EQ(ColumnOrder[1], QStringLiteral("FILENAME"));
    EXPECT_EQ(ColumnOrder[2], QStringLiteral("ARTIST"));
}

// Down from the root moves to the songs node, which is chosen and listed just as by a mouse click.
TEST_F(NodeClickTest, KeyboardMovesChooseNodesAsClicksDo) {
    const qint32 songs = folder(QStringLiteral("songs"));
    entry(*window->blist, QStringLiteral("one"), songs);
    click(QStringLiteral("#0"));
    window->trvFolders->setFocus();
    QTest::keyClick(window->trvFolders, Qt::Key_Down);
    EXPECT_EQ(window->CurrentFolder, songs);
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("one")});
}

} // namespace
