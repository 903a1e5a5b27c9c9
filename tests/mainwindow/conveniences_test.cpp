// The small things users reach for: a tool tip on every toolbar button, the
// keys of the commands beside them in the menus, and Ctrl+F for the search.
#include "actionfixture.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QToolTip>

namespace {

using cattest::s;

// What a menu shows for an item: its caption, then a tab and the key, if any.
struct MenuText : QMenu {
    static QString of(const QMenu& menu, const QAction* item) {
        QStyleOptionMenuItem option;
        (menu.*(&MenuText::initStyleOption))(&option, item);
        return option.text;
    }
};

using Conveniences = UserActionTest;

TEST_F(Conveniences, EveryToolbarButtonHasATip) {
    const struct {
        const char* key;
        const char* tip;
    } buttons[] = {
        {"NEW", "リストの新規作成"},
        {"LOAD", "リストを開く"},
        {"SAVE", "リストを保存"},
        {"PLAY", "選択された曲の再生"},
        {"PLAYSTOP", "現在演奏中のBMSを停止"},
        {"OPTION", "オプションの設定"},
    };
    ASSERT_EQ(window->tlbMain->buttonCount(), qsizetype(std::size(buttons)));
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.key);
        QWidget* widget = window->tlbMain->widgetForAction(window->tlbMain->button(s(button.key)));
        ASSERT_NE(widget, nullptr);
        // The pointer rests on the button.
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &rest);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), s(button.tip));
        QToolTip::hideText();
    }
}

TEST_F(Conveniences, MenusShowTheKeysOfTheirCommands) {
    // The file menu as the menu bar opens it.
    QTest::mouseClick(window->menuBar, Qt::LeftButton, {},
                      window->menuBar->actionGeometry(window->mnuFile->menuAction()).center());
    ASSERT_TRUE(window->mnuFile->isVisible());
    EXPECT_EQ(MenuText::of(*window->mnuFile, window->mifile.value(0)), s("新規作成(&N)\tCtrl+N"));
    EXPECT_EQ(MenuText::of(*window->mnuFile, window->mifile.value(1)), s("開く(&O)...\tCtrl+O"));
    EXPECT_EQ(MenuText::of(*window->mnuFile, window->mifile.value(2)), s("上書き保存(&S)\tCtrl+S"));
    window->mnuFile->close();

    // The popup menus, whose commands the keys run in their controls.
    const struct {
        const char* name;
        QMenu* menu;
        QAction* item;
        const char* shown;
    } items[] = {
        {"tree delete", window->mTree, window->mTi.value(90), "削除(&D)\tDel"},
        {"tree rename", window->mTree, window->mTi.value(95), "名前の変更(&N)\tF2"},
        {"list remove", window->mList, window->mLi.value(90), "リストから削除(&D)\tDel"},
        {"list select all", window->mList, window->mLi.value(210), "全てを選択\tCtrl+A"},
        {"stack remove", window->mStack, window->mSti.value(90), "リストから削除(&D)\tDel"},
        {"stack clear", window->mStack, window->mSti.value(100), "スタックリストをクリア(&C)\tCtrl+Del"},
        {"stack select all", window->mStack, window->mSLi.value(210), "全てを選択\tCtrl+A"},
    };
    for (const auto& item : items)
        EXPECT_EQ(MenuText::of(*item.menu, item.item), s(item.shown)) << item.name;
    // The captions themselves are as they were.
    EXPECT_EQ(window->mLi.value(90)->text(), s("リストから削除(&D)"));
    EXPECT_EQ(window->mLi.value(210)->text(), s("全てを選択"));
}

// The keys shown in the chart list's menu are the list's own: pressed in the
// list, each runs its command once.
TEST_F(Conveniences, TheChartListsKeysRunTheirCommandsOnce) {
    addChart(s("one"), 0);
    addChart(s("two"), 0);
    choose(QStringLiteral("#0"));
    window->activateWindow();
    window->lvwList->setFocus();
    press(window->lvwList, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedCount(*window->lvwList), 2);
    window->lvwList->setItemSelected(1, false);
    press(window->lvwList, Qt::Key_Delete);
    EXPECT_EQ(cattest::titles(blist()), QStringList{s("one")});
}

TEST_F(Conveniences, CtrlFOpensTheSearchViewReadyForAWord) {
    addChart(s("星の降る夜に"), 0);
    addChart(s("Starlight"), 0);
    choose(QStringLiteral("#0"));
    window->txtSearchWord->setText(s("前の語"));
    window->activateWindow();
    window->lvwList->setFocus();

    press(window->lvwList, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentFolder, frmMain::kSearchView);
    EXPECT_EQ(window->trvFolders->selectedKey(), QStringLiteral("sresult"));
    EXPECT_TRUE(window->frSearch->isVisible());
    EXPECT_TRUE(window->lvwSResult->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->txtSearchWord);
    EXPECT_EQ(window->txtSearchWord->selectedText(), s("前の語"));

    // Typing replaces the last word, and Enter searches.
    QTest::keyClicks(window->txtSearchWord, s("star"));
    press(window->txtSearchWord, Qt::Key_Return);
    EXPECT_EQ(itemTexts(*window->lvwSResult), QStringList{s("Starlight")});

    // From the tree too, and again from the search view itself.
    window->trvFolders->setFocus();
    press(window->trvFolders, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->txtSearchWord);
    EXPECT_EQ(window->txtSearchWord->selectedText(), s("star"));
    EXPECT_EQ(itemTexts(*window->lvwSResult), QStringList{s("Starlight")}) << "the results stay";
}

} // namespace
