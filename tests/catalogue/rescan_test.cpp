// Reading the charts of a folder again: changed files are read anew, missing
// digests filled in, vanished files marked and kept, in plain folders and in
// archives; the user's folders and order stay, and a rescan stopped halfway
// leaves what it did not reach as it was.
#include "archivewriters.h"
#include "catalogue/chartscanfile.h"
#include "catalogue_testing.h"
#include "digests.h"
#include "importfixtures.h"
#include "memoryviews.h"
#include "recordprinter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cattest::RecordingSeams;
using cattest::s;
using testsupport::fileMember;

// sTempPath is a global, so SetUp points it at a folder inside the temporary directory, where
// archives are extracted, and TearDown puts the old value back; the view lets ExpandList draw the
// items.
class Rescan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedTemp = sTempPath;
        sTempPath = dir.filePath(QStringLiteral("temp/"));
        // mkpath also creates the folders above temp/ and succeeds if it is already there.
        ASSERT_TRUE(QDir().mkpath(sTempPath));
        list.setOListView(&view);
    }
    void TearDown() override { sTempPath = savedTemp; }

    QString path(const char* relative) const { return dir.filePath(s(relative)); }

    // Writes a chart and gives it a date of its own, some days back, so that
    // a later write within the same second still changes the date.
    void chart(const char* relative, const QString& title, int daysBack = 10) {
        ASSERT_TRUE(testsupport::writeChart(path(relative), title));
        age(path(relative), daysBack);
    }
    // setFileTime needs an open file, so the file is opened for reading and writing only to move
    // its modification time back.
    static void age(const QString& file, int daysBack) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-daysBack),
                                  QFileDevice::FileModificationTime));
    }

    // The archive gets its own age in the same way as a plain chart, so rewriting it later changes
    // its date.
    void zip(const char* relative, const QList<testsupport::ArchiveMember>& members, int daysBack) {
        ASSERT_TRUE(testsupport::writeBytes(path(relative), testsupport::zipArchive(members)));
        age(path(relative), daysBack);
    }
    static testsupport::ArchiveMember chartMember(const char* name, const char* title) {
        return fileMember(s(name), testsupport::simpleChart(s(title)));
    }

    const BMSData& entry(qint32 index) const { return list.tables().entries[size_t(index)]; }
    QStringList titles() const { return cattest::titles(list); }

    QTemporaryDir dir;
    RecordingSeams seams{100}; // every reading of the clock is 100 ms on
    MemoryListView view;
    clsBMSList list;
    QString savedTemp;
};

// The pack is added into the user's folder "mine", b is then moved to the root, and only a is
// rewritten; after the rescan a keeps its folder and b, untouched, still equals its copy from
// before.
TEST_F(Rescan, ChangedFileIsReadAnewInItsPlace) {
    chart("pack/a.bms", s("a"));
    chart("pack/b.bms", s("b"));
    const qint32 user = list.ListMkDir(s("mine"), 0);
    list.SeekAdd(path("pack"), user);
    ASSERT_EQ(titles(), QStringList({s("a"), s("b")}));
    // The user moves b to the root: a rescan keeps it there.
    list.GetlBMSsData(2);
    tBMSData.DirID = 0;
    list.SetlBMSsData(2);
    const BMSData before = entry(2);

    // One day back differs from the ten days of the first write, so the date tells the rescan that
    // a changed.
    chart("pack/a.bms", s("a, second version"), 1);
    const clsBMSList::RescanSummary summary = list.Rescan(0);

    EXPECT_EQ(titles(), QStringList({s("a, second version"), s("b")}));
    EXPECT_EQ(entry(1).Identity, testsupport::identityOf(testsupport::simpleChart(s("a, second version"))));
    EXPECT_EQ(entry(1).FileDate, catalogueFileDate(path("pack/a.bms")).value_or(-1.0));
    EXPECT_EQ(entry(1).DirID, user);
    EXPECT_EQ(entry(2), before);
    EXPECT_EQ(summary.looked, 2);
    EXPECT_EQ(summary.refreshed, 1);
    EXPECT_EQ(summary.gone, 0);
    EXPECT_FALSE(summary.stopped);
    // The rescan adds no folder of its own, and "mine" remains the only folder.
    EXPECT_EQ(list.lDirCount(), 1);
    // The last status shown is the message for a finished rescan.
    EXPECT_TRUE(seams.statuses.last().startsWith(s("再スキャン完了"))) << seams.statuses.last().toStdString();
}

// Moving a.bms out of the pack makes it vanish. The rescan keeps the entry and flags it, the list
// draws it in grey, and moving it back clears the flag.
TEST_F(Rescan, VanishedFileIsMarkedGreyedAndKeptUntilItComesBack) {
    chart("pack/a.bms", s("a"));
    chart("pack/b.bms", s("b"));
    list.SeekAdd(path("pack"), 0);
    const BMSData before = entry(1);
    ASSERT_TRUE(QFile::rename(path("pack/a.bms"), path("a.bms.away")));

    EXPECT_EQ(list.Rescan(0).gone, 1);
    EXPECT_EQ(titles(), QStringList({s("a"), s("b")}));
    EXPECT_TRUE(entry(1).Identity.FileGone);
    EXPECT_FALSE(entry(2).Identity.FileGone);
    EXPECT_EQ(entry(1).Identity.Md5, before.Identity.Md5) << "what was known stays";
    list.ExpandList(0);
    // View items 1 and 2 are a and b, in the root's order.
    EXPECT_EQ(view.itemTextColor(1), 0x808080u);
    EXPECT_NE(view.itemTextColor(2), 0x808080u);

    // A rename keeps the modification date, so the returned file counts as unchanged and its entry
    // equals the one from before.
    ASSERT_TRUE(QFile::rename(path("a.bms.away"), path("pack/a.bms")));
    EXPECT_EQ(list.Rescan(0).gone, 0);
    EXPECT_EQ(entry(1), before);
}

// The digests are cleared and the title is edited by hand. Because the file's date did not change,
// the rescan only computes the digests again, and the hand-made title stays.
TEST_F(Rescan, MissingDigestsAreFilledInWithoutReadingTheHeaderAgain) {
    chart("pack/a.bms", s("a"));
    list.SeekAdd(path("pack"), 0);
    const ChartIdentity digests = entry(1).Identity;
    list.GetlBMSsData(1);
    tBMSData.Identity = {};
    tBMSData.Title = s("renamed by hand");
    list.SetlBMSsData(1);

    const clsBMSList::RescanSummary summary = list.Rescan(0);
    EXPECT_EQ(summary.digested, 1);
    EXPECT_EQ(summary.refreshed, 0);
    EXPECT_EQ(entry(1).Identity, digests);
    EXPECT_EQ(entry(1).Title, s("renamed by hand")) << "an unchanged file's header is not read again";
}

// Entries read from an archive record the archive's date in ArchiveDate, so the whole archive is
// read again only when that date changes.
TEST_F(Rescan, ArchiveChartsFollowTheirArchive) {
    zip("pack.zip", {chartMember("easy.bms", "easy"), chartMember("hard.bms", "hard")}, 10);
    list.ListAdd(path("pack.zip"), 0);
    ASSERT_EQ(titles(), QStringList({s("easy"), s("hard")}));
    EXPECT_EQ(entry(1).Identity.ArchiveDate, catalogueFileDate(path("pack.zip")).value_or(-1.0));

    // An unchanged archive is only listed.
    EXPECT_EQ(list.Rescan(0).refreshed, 0);

    // The pack is replaced: easy changed, hard left out.
    zip("pack.zip", {chartMember("easy.bms", "easy, fixed")}, 1);
    const clsBMSList::RescanSummary summary = list.Rescan(0);
    EXPECT_EQ(summary.refreshed, 1);
    EXPECT_EQ(summary.gone, 1);
    EXPECT_EQ(titles(), QStringList({s("easy, fixed"), s("hard")}));
    EXPECT_EQ(entry(1).Identity.Md5, testsupport::identityOf(testsupport::simpleChart(s("easy, fixed"))).Md5);
    EXPECT_EQ(entry(1).Identity.ArchiveDate, catalogueFileDate(path("pack.zip")).value_or(-1.0));
    EXPECT_TRUE(entry(2).Identity.FileGone);
    // The temporary folder must be empty once the rescan has finished with the extracted charts.
    EXPECT_TRUE(QDir(sTempPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing extracted is left";
}

// top holds below, and other is separate; a rescan of top looks at the charts in top and in below,
// but not at c in other.
TEST_F(Rescan, FolderRescanReadsThatFolderAndItsSubfoldersOnly) {
    const qint32 top = list.ListMkDir(s("top"), 0);
    const qint32 below = list.ListMkDir(s("below"), top);
    const qint32 other = list.ListMkDir(s("other"), 0);
    chart("a.bms", s("a"));
    chart("b.bms", s("b"));
    chart("c.bms", s("c"));
    list.ListAdd(path("a.bms"), top);
    list.ListAdd(path("b.bms"), below);
    list.ListAdd(path("c.bms"), other);
    // All three files are deleted, so any chart the rescan looks at gets marked gone, and the
    // marks show which ones it reached.
    for (const char* name : {"a.bms", "b.bms", "c.bms"})
        ASSERT_TRUE(QFile::remove(path(name)));

    EXPECT_EQ(list.Rescan(top).looked, 2);
    EXPECT_TRUE(entry(1).Identity.FileGone);
    EXPECT_TRUE(entry(2).Identity.FileGone);
    EXPECT_FALSE(entry(3).Identity.FileGone);
}

// All 40 files are deleted, so each chart the rescan reaches before the stop is marked gone, and
// every chart after the stop must stay exactly as it was.
TEST_F(Rescan, StoppedHalfwayLeavesTheRestAsItWas) {
    constexpr int kCharts = 40;
    for (int i = 0; i < kCharts; ++i) {
        const QByteArray name = "pack/" + QByteArray::number(i) + ".bms";
        chart(name.constData(), QString::number(i));
    }
    list.SeekAdd(path("pack"), 0);
    ASSERT_EQ(list.lBMSsCount(), kCharts);
    for (int i = 0; i < kCharts; ++i)
        ASSERT_TRUE(QFile::remove(path(("pack/" + QByteArray::number(i) + ".bms").constData())));
    const CatalogueTables before = list.tables();

    // The user presses Stop the first time the window gets to run.
    int runs = 0;
    // doEvents runs whenever the rescan lets the window run, and on the first run the rescan is
    // still flagged as running and busy when Stop is pressed.
    platform::seams().doEvents = [&] {
        ++runs;
        EXPECT_TRUE(list.rescanRunning());
        EXPECT_TRUE(list.busy());
        list.StopRescan();
    };
    const clsBMSList::RescanSummary summary = list.Rescan(0);
    // Setting an empty handler again keeps later rescans from being stopped.
    platform::seams().doEvents = [] {};

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(summary.stopped);
    EXPECT_LT(summary.looked, kCharts);
    EXPECT_FALSE(list.rescanRunning());
    int gone = 0;
    for (qint32 i = 1; i <= kCharts; ++i) {
        const BMSData& e = entry(i);
        gone += e.Identity.FileGone ? 1 : 0;
        // Apart from the FileGone mark, each entry must equal its copy from before the rescan.
        BMSData unmarked = e;
        unmarked.Identity.FileGone = false;
        EXPECT_EQ(unmarked, before.entries[size_t(i)]) << i;
    }
    EXPECT_EQ(gone, summary.gone);
    EXPECT_EQ(gone, summary.looked) << "every chart looked at was marked; none past the stop";
    EXPECT_TRUE(seams.statuses.last().startsWith(s("再スキャンを中止しました")))
        << seams.statuses.last().toStdString();

    // A fresh rescan goes through.
    EXPECT_EQ(list.Rescan(0).gone, kCharts);
}

// A rescan started while another is running looks at nothing, and the one already running still
// finishes its single chart.
TEST_F(Rescan, IsRefusedWhileAnotherRuns) {
    chart("pack/a.bms", s("a"));
    list.SeekAdd(path("pack"), 0);
    int runs = 0;
    clsBMSList::RescanSummary inner;
    platform::seams().doEvents = [&] {
        // Only the first window run starts the inner rescan, so no second attempt follows from a
        // later run.
        if (runs++ == 0) inner = list.Rescan(0);
    };
    const clsBMSList::RescanSummary outer = list.Rescan(0);
    platform::seams().doEvents = [] {};
    EXPECT_EQ(inner.looked, 0);
    EXPECT_EQ(outer.looked, 1);
}

} // namespace
