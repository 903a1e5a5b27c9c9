// What the user does to folders in the tree: delete, rename, new folder, and
// the tree's popup menu.
#include "actionfixture.h"

#include <QGroupBox>

namespace {

using cattest::s;
using FolderTree = UserActionTest;

// Keys of the two fixed nodes: the catalogue root and the search view.
const QString kRoot = QStringLiteral("#0");
const QString kSearch = QStringLiteral("sresult");

TEST_F(FolderTree, F2AndDeleteOnTheFixedNodesChangeNothing) {
    const qint32 songs = addFolder(s("曲"), 0);
    addChart(s("in root"), 0);
    addChart(s("in folder"), songs);
    // Each fixed node is tried alone. F2 must beep once and open no editor, and Delete must leave
    // the one folder and both charts.
    for (const QString& key : {kRoot, kSearch}) {
        SCOPED_TRACE(key.toStdString());
        choose(key);
        // Reset so that the count covers this node's F2 alone.
        beeps = 0;
        press(window->trvFolders, Qt::Key_F2);
        EXPECT_EQ(beeps, 1) << "no edit on a fixed node";
        EXPECT_EQ(labelEditor(), nullptr);
        press(window->trvFolders, Qt::Key_Delete);
        EXPECT_EQ(blist().lDirCount(), 1);
        EXPECT_EQ(blist().lBMSsCount(), 2);
        EXPECT_TRUE(window->trvFolders->hasNode(QStringLiteral("#1")));
    }
}

TEST_F(FolderTree, F2WhileTheSearchViewIsOnShowBeepsEvenOnAFolder) {
    const qint32 a = addFolder(s("A"), 0);
    choose(kSearch);
    // A folder moved by the user is selected without being opened.
    window->trvFolders->selectNode(clsBMSList::KeyFor(a));
    press(window->trvFolders, Qt::Key_F2);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(labelEditor(), nullptr);
}

TEST_F(FolderTree, DeletingTheFolderOnShowTakesItsSubfoldersAndChartsAndShowsTheRoot) {
    const qint32 a = addFolder(s("A"), 0);
    const qint32 inner = addFolder(s("A1"), a);
    const qint32 b = addFolder(s("B"), 0);
    addChart(s("a chart"), a);
    addChart(s("inner chart"), inner);
    addChart(s("root chart"), 0);
    addChart(s("b chart"), b);
    choose(clsBMSList::KeyFor(a));

    // Deleting folder A takes its subfolder A1 and the charts of both. Since A was on show, the
    // view falls back to the root.
    press(window->trvFolders, Qt::Key_Delete);

    EXPECT_EQ(blist().lDirCount(), 1);
    // Folder ids close up: A was 1 and A1 was 2, so B, added third as 3, is now 1.
    EXPECT_EQ(blist().sDirName(1), s("B"));
    EXPECT_EQ(cattest::titles(blist()), (QStringList{s("root chart"), s("b chart")}));
    EXPECT_EQ(window->trvFolders->childKeys(kRoot), QStringList{QStringLiteral("#1")});
    EXPECT_EQ(window->CurrentFolder, 0);
    EXPECT_EQ(window->trvFolders->selectedKey(), kRoot);
    EXPECT_EQ(window->ListTitle, s("BMS Listのルート"));
    EXPECT_EQ(itemTexts(*window->lvwList), QStringList{s("root chart")});
}

TEST_F(FolderTree, DeletingAnotherFolderKeepsTheFolderOnShowUnderItsNewId) {
    const qint32 a = addFolder(s("A"), 0);
    const qint32 b = addFolder(s("B"), 0);
    addChart(s("a chart"), a);
    addChart(s("b one"), b);
    addChart(s("b two"), b);
    choose(clsBMSList::KeyFor(b));
    ASSERT_EQ(itemKeys(*window->lvwList), (QStringList{QStringLiteral("#2"), QStringLiteral("#3")}));

    // A is selected while B stays on show. Deleting A must move the view along with B rather than
    // leave CurrentFolder on B's old id.
    window->trvFolders->selectNode(clsBMSList::KeyFor(a));
    press(window->trvFolders, Qt::Key_Delete);

    EXPECT_EQ(window->CurrentFolder, 1) << "B moved down to id 1";
    EXPECT_EQ(window->ListTitle, s("B"));
    EXPECT_EQ(window->trvFolders->selectedKey(), QStringLiteral("#1"));
    // With a chart, index 1, gone, b one and b two step down from #2 and #3 to #1 and #2.
    EXPECT_EQ(itemKeys(*window->lvwList), (QStringList{QStringLiteral("#1"), QStringLiteral("#2")}))
        << "the chart list names the charts by their new indices";
    // A command on the list now hits the chart it shows.
    window->lvwList->setItemSelected(2, true);
    // Row 2 now holds b two under its new index, so only b one survives the Delete.
    press(window->lvwList, Qt::Key_Delete);
    EXPECT_EQ(cattest::titles(blist()), QStringList{s("b one")});
}

TEST_F(FolderTree, RenameGoesToTheEditedFolderAndEscapeKeepsTheName) {
    const qint32 a = addFolder(s("A"), 0);
    const qint32 b = addFolder(s("B"), 0);
    choose(clsBMSList::KeyFor(a));

    // F2 opens the label editor on the folder on show. Escape ends the edit without storing the
    // typed name.
    press(window->trvFolders, Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    labelEditor()->setText(s("新しい名前"));
    endLabelEdit(Qt::Key_Escape);
    EXPECT_EQ(blist().sDirName(a), s("A")) << "a cancelled edit keeps the name";

    press(window->trvFolders, Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    labelEditor()->setText(s("新しい名前"));
    // Return stores the name in the catalogue, the tree node and the list title, and the other
    // folder keeps its own name.
    endLabelEdit(Qt::Key_Return);
    EXPECT_EQ(blist().sDirName(a), s("新しい名前"));
    EXPECT_EQ(blist().sDirName(b), s("B"));
    EXPECT_EQ(window->trvFolders->nodeText(clsBMSList::KeyFor(a)), s("新しい名前"));
    EXPECT_EQ(window->ListTitle, s("新しい名前"));

    // An edit to empty text is stored as typed.
    press(window->trvFolders, Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    press(labelEditor(), Qt::Key_Backspace);
    endLabelEdit(Qt::Key_Return);
    EXPECT_EQ(blist().sDirName(a), QString());
}

TEST_F(FolderTree, RenamingASelectedFolderThatIsNotOnShowNamesThatFolder) {
    const qint32 a = addFolder(s("A"), 0);
    const qint32 b = addFolder(s("B"), 0);
    const qint32 c = addFolder(s("C"), 0);
    choose(clsBMSList::KeyFor(c));
    // Moving a folder selects it without opening it.
    ASSERT_EQ(blist().ListMvDir(a, b), 1);
    // ListMvDir reports 1 and leaves A selected while C stays on show, which is the state the
    // rename must handle.
    ASSERT_EQ(window->trvFolders->selectedKey(), clsBMSList::KeyFor(a));

    press(window->trvFolders, Qt::Key_F2);
    ASSERT_NE(labelEditor(), nullptr);
    QTest::keyClicks(labelEditor(), s("moved"));
    endLabelEdit(Qt::Key_Return);

    // The rename lands on A, the node the editor was opened for, and C keeps its name.
    EXPECT_EQ(blist().sDirName(a), s("moved"));
    EXPECT_EQ(blist().sDirName(c), s("C"));
    EXPECT_EQ(window->ListTitle, s("C")) << "the title still names the folder on show";
}

TEST_F(FolderTree, NewFolderIsNamedAfterTheChildCountOpenedAndEdited) {
    const qint32 songs = addFolder(s("曲"), 0);
    addFolder(s("one"), songs);
    addFolder(s("two"), songs);
    addChart(s("chart"), songs);
    // Songs is id 1 and its subfolders one and two are ids 2 and 3, so the new folder becomes id
    // 4.
    choose(clsBMSList::KeyFor(songs));

    rightClick(window->trvFolders);
    // Item 100 of the tree's popup menu is the new-folder command.
    clickItem(window->mTree, window->mTi.value(100));

    ASSERT_EQ(blist().lDirCount(), 4);
    // The name starts with 2, the number of subfolders songs held before, followed by the fixed
    // rest of the name.
    EXPECT_EQ(blist().sDirName(4), s("2新しいフォルダ"));
    EXPECT_EQ(blist().tables().dirs[4].Parent, songs);
    const QString key = QStringLiteral("#4");
    EXPECT_EQ(window->trvFolders->parentKey(key), clsBMSList::KeyFor(songs));
    EXPECT_EQ(window->trvFolders->selectedKey(), key);
    EXPECT_EQ(window->CurrentFolder, 4);
    EXPECT_EQ(window->ListTitle, s("2新しいフォルダ"));
    // The new folder is opened at once and holds no charts.
    EXPECT_EQ(window->lvwList->itemCount(), 0);
    ASSERT_NE(labelEditor(), nullptr) << "the user types the name at once";
    labelEditor()->setText(s("譜面"));
    endLabelEdit(Qt::Key_Return);
    EXPECT_EQ(blist().sDirName(4), s("譜面"));
}

TEST_F(FolderTree, NewFolderInTheSearchViewIsRefused) {
    choose(kSearch);
    rightClick(window->trvFolders);
    clickItem(window->mTree, window->mTi.value(100));
    // In the search view the command beeps once, and the root gets no child.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(blist().lDirCount(), 0);
    EXPECT_EQ(window->trvFolders->childKeys(kRoot), QStringList());
    EXPECT_EQ(window->CurrentFolder, frmMain::kSearchView);
}

TEST_F(FolderTree, MenuPopsUpOnlyWithASelectedNodeAndActsOnIt) {
    const qint32 a = addFolder(s("A"), 0);
    rightClick(window->trvFolders);
    EXPECT_FALSE(window->mTree->isVisible()) << "no node is selected yet";

    // Choosing A selects it. The right click then lands on the root's node, which must not change
    // what the menu acts on.
    choose(clsBMSList::KeyFor(a));
    rightClick(window->trvFolders, window->trvFolders->nodeRect(kRoot).center());
    ASSERT_TRUE(window->mTree->isVisible());
    const struct {
        int index;
        QString caption;
    } items[] = {{90, s("削除(&D)\tDel")},
                 {95, s("名前の変更(&N)\tF2")},
                 {100, s("新規フォルダの作成(&N)")},
                 {110, s("再スキャン(&R)")}};
    // Each item's caption is checked by its index in mTi, with Del and F2 named on the delete and
    // rename items.
    for (const auto& item : items)
        EXPECT_EQ(window->mTi.value(item.index)->text(), item.caption);
    EXPECT_TRUE(window->mTi.value(105)->isSeparator());
    // Four commands and the separator make five actions.
    EXPECT_EQ(window->mTree->actions().size(), 5);

    // Rename starts the edit on the selected node, not the one under the pointer.
    clickItem(window->mTree, window->mTi.value(95));
    ASSERT_NE(labelEditor(), nullptr);
    endLabelEdit(Qt::Key_Escape);

    // Item 90 deletes the selected A, the only folder, and the view goes back to the root.
    rightClick(window->trvFolders);
    clickItem(window->mTree, window->mTi.value(90));
    EXPECT_EQ(blist().lDirCount(), 0);
    EXPECT_EQ(window->CurrentFolder, 0);
}

} // namespace
