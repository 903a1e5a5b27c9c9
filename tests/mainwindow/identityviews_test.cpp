// What the window makes of the charts' identities: the duplicates node lists
// the charts held more than once, grouped, and acts on the catalogue through
// them; the rescan commands read charts again and let Esc and the toolbar's
// Stop end them.
#include "actionfixture.h"
#include "digests.h"
#include "importfixtures.h"

#include "controls/toolbarcontrol.h"
#include "mainwindow/progressdisplay.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using cattest::s;

// Tree key of the node that lists duplicated charts.
const QString kDuplicates = QStringLiteral("duplicates");

class Duplicates : public UserActionTest {
protected:
    // A chart whose file holds this text.
    qint32 addCopy(const QString& title, const char* chartText, qint32 dir = 0) {
        // The chart is filed first, then its record is read into the shared tBMSData, given the
        // identity of this text, and written back. SetlBMSsData stores whatever GetlBMSsData
        // loaded, so the order matters.
        const qint32 index = addChart(title, dir);
        blist().GetlBMSsData(index);
        tBMSData.Identity = testsupport::identityOf(chartText);
        blist().SetlBMSsData(index);
        return index;
    }

    // Row texts of the duplicates list, top to bottom.
    QStringList shown() { return itemTexts(*window->lvwDuplicates); }
};

TEST_F(Duplicates, NodeListsTheCopiesGroupedByChartInCatalogueOrder) {
    const qint32 folder = addFolder(s("pack"), 0);
    addCopy(s("x in root"), "x");
    addCopy(s("y in root"), "y");
    addCopy(s("alone"), "z");
    addCopy(s("x in pack"), "x", folder);
    addCopy(s("y in pack"), "y", folder);
    addChart(s("never digested"), 0);
    addCopy(s("x again"), "x");

    choose(kDuplicates);
    EXPECT_EQ(window->CurrentFolder, frmMain::kDuplicatesView);
    EXPECT_TRUE(window->lvwDuplicates->isVisible());
    EXPECT_FALSE(window->lvwList->isVisible());
    // Copies of x come first because x's first copy precedes y's in the catalogue, and within a
    // group the copies keep catalogue order. The chart "alone" has a single copy and "never
    // digested" has no identity set, so both are left out.
    EXPECT_EQ(shown(),
              (QStringList{s("x in root"), s("x in pack"), s("x again"), s("y in root"), s("y in pack")}));
    EXPECT_EQ(window->trvFolders->nodeText(kDuplicates), s("重複"));
}

TEST_F(Duplicates, DeleteRemovesTheChartFromTheCatalogueAndALoneCopyLeavesTheView) {
    addCopy(s("first"), "x");
    addCopy(s("other"), "q");
    addCopy(s("second"), "x");
    choose(kDuplicates);
    ASSERT_EQ(shown(), (QStringList{s("first"), s("second")}));

    // Row 2 is the second copy, and it is both selected and focused before Delete.
    window->lvwDuplicates->setItemSelected(2, true);
    window->lvwDuplicates->setFocusedItem(2);
    press(window->lvwDuplicates, Qt::Key_Delete);

    // The chart goes from the catalogue itself, and "first", now the only x, drops out of the
    // view.
    EXPECT_EQ(cattest::titles(blist()), (QStringList{s("first"), s("other")}));
    EXPECT_EQ(shown(), QStringList()) << "one copy left is no duplicate";
}

TEST_F(Duplicates, NodeRefusesRenameDeleteAndDrops) {
    addCopy(s("first"), "x");
    choose(kDuplicates);
    press(window->trvFolders, Qt::Key_F2);
    EXPECT_EQ(labelEditor(), nullptr);
    // Delete on the node must beep at least once more and remove nothing.
    const int before = beeps;
    press(window->trvFolders, Qt::Key_Delete);
    EXPECT_GT(beeps, before);
    EXPECT_EQ(blist().lBMSsCount(), 1);
}

class RescanCommands : public UserActionTest {
protected:
    void SetUp() override {
        UserActionTest::SetUp();
        // The temporary folder that the chart files are written to must exist.
        ASSERT_TRUE(charts.isValid());
    }

    QString chartFile(int n) const { return charts.filePath(QStringLiteral("%1.bms").arg(n)); }

    // Writes count chart files numbered from 0, each holding its own number as text, then files
    // them all under the root with one SeekAdd.
    void importCharts(int count) {
        for (int n = 0; n < count; ++n)
            ASSERT_TRUE(testsupport::writeChart(chartFile(n), QString::number(n)));
        blist().SeekAdd(charts.path(), 0);
        ASSERT_EQ(blist().lBMSsCount(), count);
    }

    void removeCharts(int count) {
        for (int n = 0; n < count; ++n)
            ASSERT_TRUE(QFile::remove(chartFile(n)));
    }

    // Catalogue entries are numbered from 1 to lBMSsCount, so the loop counts each entry flagged
    // FileGone.
    int goneCount() {
        int gone = 0;
        for (qint32 i = 1; i <= blist().lBMSsCount(); ++i)
            gone += blist().tables().entries[size_t(i)].Identity.FileGone ? 1 : 0;
        return gone;
    }

    // Runs `action` the first time the rescan lets the window run. The
    // clock moves on 100 ms at every reading, so that the rescan lets the
    // window run at its first chart rather than after 50 ms of real time.
    void duringTheRescan(std::function<void()> action) {
        // Each reading of the clock returns 100 ms more than the last, starting at 100.
        platform::seams().tickCount = [now = qint64(0)]() mutable { return now += 100; };
        const auto windowDoEvents = platform::seams().doEvents;
        // The wrapper runs action on the first doEvents call only, then passes every call on to
        // the window's own doEvents.
        platform::seams().doEvents = [windowDoEvents, action, done = false]() mutable {
            if (!done) {
                done = true;
                action();
            }
            windowDoEvents();
        };
    }

    QTemporaryDir charts;
};

TEST_F(RescanCommands, FileMenuRescansTheWholeCatalogueAndGreysWhatIsGone) {
    importCharts(3);
    choose(clsBMSList::KeyFor(0));
    ASSERT_TRUE(QFile::remove(chartFile(1)));
    // File menu item 20 rescans the whole catalogue. Chart 1's file was deleted, so exactly one
    // entry must be flagged gone.
    window->mifile.value(20)->trigger();
    EXPECT_EQ(goneCount(), 1);
    EXPECT_EQ(window->lvwList->itemCount(), 3) << "nothing is removed";
    EXPECT_EQ(window->lvwList->itemTextColor(2), 0x808080u) << "and the view is listed again";
    EXPECT_TRUE(statuses.join(u'|').contains(s("再スキャン完了"))) << statuses.join(u'|').toStdString();
    // With the rescan over, the Stop command is disabled again.
    EXPECT_FALSE(window->StopRescanKey->isEnabled());
}

TEST_F(RescanCommands, TreeMenuRescansTheSelectedFolderAndBeepsOnTheFixedNodes) {
    const qint32 folder = addFolder(s("mine"), 0);
    importCharts(2);
    blist().GetlBMSsData(1);
    // Chart 1 is moved into the folder through tBMSData before both files are deleted.
    tBMSData.DirID = folder;
    blist().SetlBMSsData(1);
    removeCharts(2);

    choose(clsBMSList::KeyFor(folder));
    // Tree menu item 110 rescans the folder on show, so only the moved chart is flagged.
    window->mTi.value(110)->trigger();
    EXPECT_EQ(goneCount(), 1) << "the folder's chart alone";

    const int before = beeps;
    choose(kDuplicates);
    window->mTi.value(110)->trigger();
    // On the duplicates and search nodes the same item must beep, once each.
    choose(QStringLiteral("sresult"));
    window->mTi.value(110)->trigger();
    EXPECT_EQ(beeps, before + 2);
}

// A rescan that runs a while shows how far it is where an import shows its
// progress, and the display's button stops it as Esc does.
TEST_F(RescanCommands, ShowsItsProgressAndStopsAtTheDisplaysButton) {
    constexpr int kCharts = 30;
    importCharts(kCharts);
    // All thirty files are deleted, so every chart the rescan reaches gets flagged, and goneCount
    // shows how far it got.
    removeCharts(kCharts);
    choose(clsBMSList::KeyFor(0));
    ProgressDisplay& display = *window->importProgress;
    bool shown = false;
    QString text;
    duringTheRescan([&] {
        // As long as a rescan of a large catalogue runs before the display shows.
        QTest::qWait(ProgressDisplay::kShowAfterMs + 200);
        shown = display.isVisible();
        text = display.text();
        // The display's own button stops the rescan from within the first window events.
        display.cancelButton()->click();
    });
    window->mifile.value(20)->trigger();
    EXPECT_TRUE(shown);
    // The text names the rescan and shows a count out of 30.
    EXPECT_TRUE(text.startsWith(s("再スキャン ")) && text.contains(QStringLiteral(" / 30 ")))
        << text.toStdString();
    EXPECT_LT(goneCount(), kCharts) << "stopped where it was";
    EXPECT_EQ(blist().lBMSsCount(), kCharts);
    // The display is hidden again once the stopped rescan returns.
    EXPECT_TRUE(display.isHidden());
    EXPECT_TRUE(statuses.join(u'|').contains(s("再スキャンを中止しました")))
        << statuses.join(u'|').toStdString();
}

struct StopWay {
    const char* name;
    std::function<void(frmMain&)> stop;
};

class RescanStops : public RescanCommands, public ::testing::WithParamInterface<StopWay> {};

TEST_P(RescanStops, HalfwayAndKeepsEveryChart) {
    constexpr int kCharts = 30;
    importCharts(kCharts);
    removeCharts(kCharts);
    choose(clsBMSList::KeyFor(0));
    duringTheRescan([this] {
        // While the rescan runs, Stop must be enabled. The parameter then stops the rescan by Esc
        // or by the toolbar.
        EXPECT_TRUE(window->StopRescanKey->isEnabled());
        GetParam().stop(*window);
    });
    window->mifile.value(20)->trigger();
    // Fewer than thirty flagged means the rescan stopped part way, and no chart is removed.
    EXPECT_LT(goneCount(), kCharts);
    EXPECT_EQ(blist().lBMSsCount(), kCharts);
    EXPECT_TRUE(statuses.join(u'|').contains(s("再スキャンを中止しました")))
        << statuses.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RescanStops,
    ::testing::Values(StopWay{"Escape", [](frmMain& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
                      StopWay{"ToolbarStop",
                              [](frmMain& w) { w.tlbMain->button(QStringLiteral("PLAYSTOP"))->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
