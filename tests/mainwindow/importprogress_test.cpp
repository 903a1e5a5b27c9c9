// The progress of an import in the status area: a slow walk shows the bar
// with its counts and folder once it has run a while, and the cancel button
// or Esc stops it with what was found filed and the rest of the drop left.
#include "importfixtures.h"
#include "mainwindow/progressdisplay.h"
#include "treelistfixture.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace {

using droptest::dragAndDrop;
using droptest::fileUrls;

constexpr Qt::DropActions kFileManagerOffers = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
constexpr int kSongs = 40;
// Each step of the walk waits this long, so that the walk of kSongs folders
// takes well over the time before the display shows.
constexpr int kStepMs = 20;

struct CancelCase {
    const char* name;
    std::function<void(frmMain&)> cancel;
};

class ImportProgressTest : public TreeListTest, public ::testing::WithParamInterface<CancelCase> {
protected:
    void SetUp() override {
        TreeListTest::SetUp();
        for (int song = 0; song < kSongs; ++song) {
            ASSERT_TRUE(testsupport::writeChart(
                chartPath(QStringLiteral("pack/song%1/chart.bms").arg(song, 2, 10, QLatin1Char('0'))),
                QStringLiteral("song %1").arg(song)));
        }
        ASSERT_TRUE(
            testsupport::writeChart(chartPath(QStringLiteral("other/chart.bms")), QStringLiteral("other")));
    }

    // Slows every step of the walk and hands it to `step` with the number of steps so far.
    void slowWalk(const std::function<void(int)>& step) {
        const auto windowEvents = platform::seams().doEvents;
        platform::seams().doEvents = [this, windowEvents, step] {
            QThread::msleep(kStepMs);
            windowEvents();
            step(++steps);
        };
    }

    void drop(const QStringList& relative) {
        QStringList paths;
        for (const QString& path : relative)
            paths << chartPath(path);
        const auto mime = fileUrls(paths);
        dragAndDrop(window->trvFolders, emptyTreeSpace(), mime.get(), kFileManagerOffers);
    }

    ProgressDisplay& display() { return *window->importProgress; }

    int steps = 0;
};

TEST_P(ImportProgressTest, SlowImportShowsProgressAndStopsWhereCancelled) {
    bool hiddenAtFirst = false;
    bool cancelled = false;
    qint64 chartsAtCancel = -1;
    QString shownText;
    slowWalk([&](int step) {
        if (step == 1) hiddenAtFirst = display().isHidden();
        if (cancelled || display().isHidden()) return;
        // Shown: the bar, the counts, the folder the walk is in.
        EXPECT_TRUE(display().bar()->isVisible());
        EXPECT_EQ(display().geometry(), window->picStatus->geometry()) << "over the status line";
        shownText = display().text();
        if (display().folderCount() < 3) return;
        cancelled = true;
        chartsAtCancel = display().chartCount();
        GetParam().cancel(*window);
    });
    drop({QStringLiteral("pack"), QStringLiteral("other")});

    EXPECT_TRUE(hiddenAtFirst) << "a job shows only once it has run a while";
    ASSERT_TRUE(cancelled) << "the display showed during the walk";
    EXPECT_TRUE(shownText.contains(chartPath(QStringLiteral("pack/song")))) << shownText.toStdString();
    EXPECT_TRUE(display().isHidden());
    EXPECT_FALSE(display().running());
    EXPECT_FALSE(window->blist->importRunning());

    // What was found is filed; the walk went no further, nor did the drop.
    const qint32 filed = window->blist->lBMSsCount();
    EXPECT_GE(filed, chartsAtCancel);
    EXPECT_LT(filed, kSongs);
    EXPECT_EQ(filed, display().chartCount()) << "every chart filed was counted";
    for (qint32 i = 1; i <= filed; ++i)
        EXPECT_NE(window->blist->tables().entries[size_t(i)].Title, QStringLiteral("other"));

    // The next drop runs in full again.
    platform::seams().doEvents = [] { QCoreApplication::processEvents(); };
    drop({QStringLiteral("other")});
    EXPECT_EQ(window->blist->lBMSsCount(), filed + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportProgressTest,
    ::testing::Values(CancelCase{"CancelButton",
                                 [](frmMain& window) {
                                     QTest::mouseClick(window.importProgress->cancelButton(), Qt::LeftButton);
                                 }},
                      CancelCase{"Escape",
                                 [](frmMain& window) {
                                     QApplication::setActiveWindow(&window);
                                     QTest::keyClick(&window, Qt::Key_Escape);
                                 }}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

} // namespace
