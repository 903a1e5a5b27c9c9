// The keys and popup menus of the chart list, the stack list and the result
// list, and the result list's Delete, which removes found charts from the
// catalogue.
#include "actionfixture.h"

#include <functional>

namespace {

using cattest::s;
using ChartLists = UserActionTest;

// The user's catalogue with charts "c1".."c6" in the root, also copied to the
// stack, and every chart whose title holds "hit" found by a search.
class FilledLists : public UserActionTest {
protected:
    // Six charts go into the root, so their indices run 1 to 6 in the order listed, and each one
    // is also added to the stack. The search leaves the results holding "hit 1", "hit 3", "hit 4"
    // and "hit 6". The root is chosen again so that the chart list shows the catalogue and no test
    // starts on the result list.
    void SetUp() override {
        UserActionTest::SetUp();
        for (const char* title : {"hit 1", "other 2", "hit 3", "hit 4", "other 5", "hit 6"}) {
            addChart(s(title), 0);
            // The stack copy is made from the exchange record with its SourceIndex set to 0 first.
            tBMSData.SourceIndex = 0;
            window->btemp->ListAddtData(0);
        }
        window->btemp->ExpandList(0);
        choose(QStringLiteral("#0"));
        search(s("hit"));
        choose(QStringLiteral("#0"));
    }

    // The word is typed into the search box and Return is pressed with the result node chosen, as
    // a user searches.
    void search(const QString& word) {
        choose(QStringLiteral("sresult"));
        window->txtSearchWord->setText(word);
        press(window->txtSearchWord, Qt::Key_Return);
    }

    // The title of the chart each result points at, or "-" for none.
    QStringList resultTargets() {
        // A result whose SourceIndex is 0 or beyond the catalogue's count gives "-"; the tests
        // read that as a result whose chart is gone.
        QStringList out;
        for (qint32 i = 1; i <= window->bsresult->lBMSsCount(); ++i) {
            const qint32 source = window->bsresult->tables().entries[size_t(i)].SourceIndex;
            out << (source >= 1 && source <= blist().lBMSsCount()
                        ? blist().tables().entries[size_t(source)].Title
                        : QStringLiteral("-"));
        }
        return out;
    }
};

// The name picks the instantiation's test name, and "Results" also makes the test choose the
// result node first.
struct ListCase {
    const char* name;
    std::function<ListControl*(frmMain&)> list;
};

class SelectAll : public FilledLists, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SelectAll, CtrlAloneSelectsEveryItemAndCtrlShiftNothing) {
    // The result list only shows its items once its node is chosen.
    if (std::string(GetParam().name) == "Results") choose(QStringLiteral("sresult"));
    ListControl* list = GetParam().list(*window);
    ASSERT_GT(list->itemCount(), 1);

    // Ctrl+Shift+A comes first and must select nothing, so that the Ctrl+A check after it cannot
    // pass on a selection left over.
    press(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selectedCount(*list), 0);
    press(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedCount(*list), list->itemCount());
}

INSTANTIATE_TEST_SUITE_P(Lists, SelectAll,
                         ::testing::Values(ListCase{"Charts", [](frmMain& w) { return w.lvwList; }},
                                           ListCase{"Stack", [](frmMain& w) { return w.lvwTemp; }},
                                           ListCase{"Results", [](frmMain& w) { return w.lvwSResult; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilledLists, ChartListDeleteRemovesTheSelectedChartsWithAnyModifiers) {
    window->lvwList->setItemSelected(2, true);
    window->lvwList->setItemSelected(5, true);
    // Positions 2 and 5 are "other 2" and "other 5". Shift must not stop the Delete.
    press(window->lvwList, Qt::Key_Delete, Qt::ShiftModifier);
    const QStringList left = {s("hit 1"), s("hit 3"), s("hit 4"), s("hit 6")};
    EXPECT_EQ(cattest::titles(blist()), left);
    EXPECT_EQ(itemTexts(*window->lvwList), left);
    // "hit 6" was chart 6; after the two removals it is chart 4, so the key "#4" shows that the
    // list was rebuilt from the new indices.
    EXPECT_EQ(itemKeys(*window->lvwList).last(), QStringLiteral("#4")) << "listed again";
}

TEST_F(FilledLists, StackDeleteRemovesTheSelectedItemsAndCtrlDeleteEmptiesIt) {
    ListControl* stack = window->lvwTemp;
    stack->setItemSelected(1, true);
    // Shift+Delete removes only the selected "hit 1", leaving 5. Ctrl+Shift+Delete then removes
    // only the selected "other 2", leaving 4 with "hit 3" first.
    press(stack, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(window->btemp->lBMSsCount(), 5);
    stack->setItemSelected(1, true);
    press(stack, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->btemp->lBMSsCount(), 4) << "Ctrl with Shift is no Ctrl+Delete";
    EXPECT_EQ(itemTexts(*stack).first(), s("hit 3"));

    // Only Ctrl+Delete with no Shift empties the stack. The catalogue keeps its six charts.
    press(stack, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->btemp->lBMSsCount(), 0);
    EXPECT_EQ(stack->itemCount(), 0);
    EXPECT_EQ(blist().lBMSsCount(), 6) << "the stack is a list of its own";
}

TEST_F(FilledLists, DeleteOfTwoResultsRemovesBothChartsAndBothItems) {
    choose(QStringLiteral("sresult"));
    ListControl* results = window->lvwSResult;
    ASSERT_EQ(itemTexts(*results), (QStringList{s("hit 1"), s("hit 3"), s("hit 4"), s("hit 6")}));
    // Positions 1 and 3 of the results are "hit 1" and "hit 4".
    results->setItemSelected(1, true);
    results->setItemSelected(3, true);

    press(results, Qt::Key_Delete);

    EXPECT_EQ(cattest::titles(blist()), (QStringList{s("other 2"), s("hit 3"), s("other 5"), s("hit 6")}));
    EXPECT_EQ(itemTexts(*results), (QStringList{s("hit 3"), s("hit 6")}));
    // The keys are positions in the result catalogue, which still holds four entries, so the items
    // left show keys #2 and #4, not #1 and #2.
    EXPECT_EQ(itemKeys(*results), (QStringList{QStringLiteral("#2"), QStringLiteral("#4")}))
        << "the items that stay keep their keys";
    EXPECT_EQ(window->bsresult->lBMSsCount(), 4) << "the results themselves stay";
    EXPECT_EQ(window->lvwList->itemCount(), 0) << "the hidden chart list named charts by their old indices";
    EXPECT_EQ(resultTargets(), (QStringList{s("-"), s("hit 3"), s("-"), s("hit 6")}));

    // A later Delete through a result hits the chart it shows.
    results->setItemSelected(2, true);
    press(results, Qt::Key_Delete);
    EXPECT_EQ(cattest::titles(blist()), (QStringList{s("other 2"), s("hit 3"), s("other 5")}));
}

TEST_F(FilledLists, ResultsFollowRemovalsMadeElsewhere) {
    // From the chart list.
    window->lvwList->setItemSelected(1, true);
    // This removes "hit 1", so the first result loses its chart. The other charts move down one:
    // "hit 3" and "hit 4" become 2 and 3.
    press(window->lvwList, Qt::Key_Delete);
    EXPECT_EQ(resultTargets(), (QStringList{s("-"), s("hit 3"), s("hit 4"), s("hit 6")}));

    // With a folder.
    const qint32 folder = addFolder(s("F"), 0);
    // The record is cleared before each chart is read into it. Only DirID is changed before the
    // chart is written back, which moves it into the folder.
    tBMSData = BMSData{};
    for (qint32 i : {2, 3}) { // "hit 3", "hit 4"
        blist().GetlBMSsData(i);
        tBMSData.DirID = folder;
        blist().SetlBMSsData(i);
    }
    window->trvFolders->selectNode(clsBMSList::KeyFor(folder));
    // Deleting the folder with its two charts takes away the targets of results 2 and 3.
    press(window->trvFolders, Qt::Key_Delete);
    EXPECT_EQ(resultTargets(), (QStringList{s("-"), s("-"), s("-"), s("hit 6")}));

    // A result whose chart went removes nothing when deleted.
    choose(QStringLiteral("sresult"));
    const QStringList before = cattest::titles(blist());
    window->lvwSResult->setItemSelected(1, true);
    // The item goes from the list even though no chart is removed, so four items become three.
    press(window->lvwSResult, Qt::Key_Delete);
    EXPECT_EQ(cattest::titles(blist()), before);
    EXPECT_EQ(window->lvwSResult->itemCount(), 3);
}

TEST_F(FilledLists, ResultsOfAReplacedCatalogueNameNoChart) {
    ASSERT_TRUE(blist().ListSave(programFile(QStringLiteral("default.vsk")), true));
    // Open reads the same charts back at the same places; the results were
    // found in the catalogue that was dropped and must not act on this one.
    window->mifile.value(1)->trigger();
    ASSERT_EQ(blist().lBMSsCount(), 6);
    EXPECT_EQ(resultTargets(), (QStringList{s("-"), s("-"), s("-"), s("-")}));
    choose(QStringLiteral("sresult"));
    EXPECT_EQ(window->lvwSResult->itemCount(), 4) << "the results stay on show";
    // Every result is selected and deleted; all four items go, but the catalogue still holds six
    // charts.
    press(window->lvwSResult, Qt::Key_A, Qt::ControlModifier);
    press(window->lvwSResult, Qt::Key_Delete);
    EXPECT_EQ(blist().lBMSsCount(), 6);
    EXPECT_EQ(window->lvwSResult->itemCount(), 0);
}

TEST_F(FilledLists, ChartListMenuOffersItsCommands) {
    rightClick(window->lvwList);
    ASSERT_TRUE(window->mList->isVisible());
    // The numbers are the item indices in the chart list's popup menu.
    const struct {
        int index;
        QString caption;
    } items[] = {{90, s("リストから削除(&D)")}, {210, s("全てを選択")}, {250, s("プロパティ(&R)")}};
    for (const auto& item : items)
        EXPECT_EQ(window->mLi.value(item.index)->text(), item.caption);
    EXPECT_TRUE(window->mLi.value(200)->isSeparator());
    EXPECT_TRUE(window->mLi.value(220)->isSeparator());

    // Item 210 selects all six. The test then deselects position 1, and the right click on
    // position 2 falls on a selected item, so positions 2 to 6 stay selected for item 90 to
    // delete.
    clickItem(window->mList, window->mLi.value(210));
    EXPECT_EQ(selectedCount(*window->lvwList), 6);
    window->lvwList->setItemSelected(1, false);
    // A right click on a selected item keeps the selection.
    rightClick(window->lvwList, itemPoint(window->lvwList, 2));
    clickItem(window->mList, window->mLi.value(90));
    EXPECT_EQ(cattest::titles(blist()), QStringList{s("hit 1")});
    EXPECT_EQ(itemTexts(*window->lvwList), QStringList{s("hit 1")});
}

TEST_F(FilledLists, StackMenuOffersItsCommandsAndTheResultListHasNone) {
    rightClick(window->lvwTemp);
    ASSERT_TRUE(window->mStack->isVisible());
    // The stack menu takes its first items from mSti and its separator and select-all item from
    // mSLi. That is why item 210 of mSLi is clicked in mStack below.
    EXPECT_EQ(window->mSti.value(90)->text(), s("リストから削除(&D)\tDel"));
    EXPECT_EQ(window->mSti.value(100)->text(), s("スタックリストをクリア(&C)\tCtrl+Del"));
    EXPECT_TRUE(window->mSLi.value(200)->isSeparator());
    EXPECT_EQ(window->mSLi.value(210)->text(), s("全てを選択\tCtrl+A"));

    clickItem(window->mStack, window->mSLi.value(210));
    EXPECT_EQ(selectedCount(*window->lvwTemp), 6);
    window->lvwTemp->setItemSelected(6, false);
    // Position 6 is deselected and the right click lands on the selected position 1, so Delete
    // removes positions 1 to 5 and leaves "hit 6".
    rightClick(window->lvwTemp, itemPoint(window->lvwTemp, 1));
    clickItem(window->mStack, window->mSti.value(90));
    EXPECT_EQ(itemTexts(*window->lvwTemp), QStringList{s("hit 6")});
    rightClick(window->lvwTemp);
    clickItem(window->mStack, window->mSti.value(100));
    EXPECT_EQ(window->btemp->lBMSsCount(), 0);

    choose(QStringLiteral("sresult"));
    // A right click on the result list must bring up neither menu.
    rightClick(window->lvwSResult);
    EXPECT_FALSE(window->mList->isVisible());
    EXPECT_FALSE(window->mStack->isVisible());
}

} // namespace
