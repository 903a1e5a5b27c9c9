// Finding the chart to read: plain paths, charts taken out of their archives
// alone, archives no wrapper knows, and a temporary folder whose path holds a
// blank.
#include "archive/modarcglobal.h"
#include "archivewriters.h"
#include "player/loader.h"
#include "playerfixture.h"

using namespace modBMPlay;
using playertest::chartText;

namespace {

// Each test starts with initSound after the base fixture's set-up, like the keysound tests.
class LoaderTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        initSound();
    }

    // A readme sits next to the chart, so the tests can see that only the chart is extracted and
    // that even its copy is removed.
    QString writeZip(const QString& name, const QByteArray& chartBytes, const QString& member) {
        const QString file = path(name);
        EXPECT_TRUE(testsupport::writeBytes(
            file, testsupport::zipArchive({testsupport::fileMember(member, chartBytes),
                                           testsupport::fileMember(QStringLiteral("readme.txt"), "hello")})));
        return file;
    }

    // The title shows which copy of a chart was read.
    static QByteArray titled(const char* title) {
        return chartText({(std::string("#TITLE ") + title).c_str(), "#BPM 150", "#00111:01"});
    }

    // Sorted by name so comparisons do not depend on the order the folder is listed in.
    QStringList scratchFiles() const {
        return QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(LoaderTest, PlainChartTakesItsSamplesFromItsFolder) {
    const QString file = writeChart(QStringLiteral("songs/c.bms"), chartText({"#WAV01 a.wav", "#00111:01"}));
    ASSERT_TRUE(PrepareChart(file));
    // The prefix is the chart's folder with a trailing slash, and sample names are full paths
    // under it.
    EXPECT_EQ(chart.SamplePrefix, path(QStringLiteral("songs/")));
    EXPECT_EQ(chart.SampleName[1], path(QStringLiteral("songs/a.wav")));
    EXPECT_EQ(chart.CurrentChart.FileName, file);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Loading...")));
}

TEST_F(LoaderTest, MissingChartIsNotReadAndSaysNothing) {
    EXPECT_FALSE(PrepareChart(path(QStringLiteral("gone.bms"))));
    // A missing chart gives no status message and leaves no events.
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(chart.EventCount(), 0);
}

TEST_F(LoaderTest, ArchiveChartIsTakenOutAloneReadAndNotKept) {
    const QString zip = writeZip(QStringLiteral("pack.zip"), titled("first"), QStringLiteral("song/c.bms"));
    const QString chartPath = zip + QStringLiteral(">song/c.bms");
    ASSERT_TRUE(PrepareChart(chartPath));
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("first"));
    EXPECT_EQ(chart.CurrentChart.FileName, chartPath);
    // Samples of an archive chart are named inside the archive, after the chart's folder.
    EXPECT_EQ(chart.SamplePrefix, zip + QStringLiteral(">song/"));
    EXPECT_EQ(scratchFiles(), QStringList()) << "neither the chart's copy nor the readme stays";
    // The archive stays open on the chart after the chart is read.
    EXPECT_NE(chart.archive, nullptr);
}

TEST_F(LoaderTest, ChartOfTheSameNameInAnotherArchiveIsThatArchivesOwn) {
    const QString first = writeZip(QStringLiteral("one.zip"), titled("one"), QStringLiteral("c.bms"));
    const QString second = writeZip(QStringLiteral("two.zip"), titled("two"), QStringLiteral("c.bms"));
    ASSERT_TRUE(PrepareChart(first + QStringLiteral(">c.bms")));
    // Both archives hold a member named c.bms. The second prepare must read its own archive's
    // chart and not reuse the first one's.
    ASSERT_TRUE(PrepareChart(second + QStringLiteral(">c.bms")));
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("two"));
}

TEST_F(LoaderTest, BothRealtimeSettingsNameSamplesInTheArchiveAndTakeNoneOutBeforePlay) {
    RealtimeLoad = true;
    ArcRealtimeLoad = true;
    const QString zip =
        writeZip(QStringLiteral("pack.zip"), chartText({"#TITLE alone", "#WAV01 a.wav", "#00111:01"}),
                 QStringLiteral("song/c.bms"));
    ASSERT_TRUE(PrepareChart(zip + QStringLiteral(">song/c.bms")));
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("alone"));
    // With both settings on, nothing is extracted before play. The chart is read and its copy
    // removed, and each sample name points into the archive.
    EXPECT_EQ(scratchFiles(), QStringList());
    EXPECT_EQ(chart.SamplePrefix, zip + QStringLiteral(">song/"));
    EXPECT_EQ(chart.SampleName[1], zip + QStringLiteral(">song/a.wav"));
}

TEST_F(LoaderTest, FileNoWrapperKnowsIsReported) {
    const QString notArchive = writeChart(QStringLiteral("notes.txt"), "just text");
    // A ">" path whose file no archive wrapper recognises fails, and the reason is the last
    // status.
    EXPECT_FALSE(PrepareChart(notArchive + QStringLiteral(">c.bms")));
    EXPECT_EQ(statuses.last(), QStringLiteral("Can't detect archive type."));
}

TEST_F(LoaderTest, ScratchFolderUnderAPathWithABlankStillReceivesTheArchive) {
    const QString blank = path(QStringLiteral("temp with blank/"));
    ASSERT_TRUE(QDir().mkpath(blank));
    // The scratch folder's path now holds a blank, and the archive must still be extracted into
    // it.
    sTempPath = blank;
    const QString zip = writeZip(QStringLiteral("pack.zip"), titled("quoted"), QStringLiteral("c.bms"));
    ASSERT_TRUE(PrepareChart(zip + QStringLiteral(">c.bms")));
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("quoted"));
}

TEST_F(LoaderTest, ResetChartReleasesTheSamplesAndRewindsTheScheduler) {
    writeTone(QStringLiteral("a.wav"));
    ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("c.bms"), chartText({"#WAV01 a.wav", "#00111:01"}))));
    // State of a play in progress, which ResetChart has to rewind.
    playback.Position = 500;
    playback.TickOffset = -96;
    playback.Playing = true;
    ResetChart();
    EXPECT_TRUE(device->buffers.empty());
    EXPECT_EQ(chart.EventCount(), 0);
    EXPECT_TRUE(chart.SampleName[1].isEmpty());
    EXPECT_EQ(playback.Position, 0);
    EXPECT_EQ(playback.TickOffset, 0);
    // ResetChart leaves Playing as it was.
    EXPECT_TRUE(playback.Playing) << "the play flags are the play requests' business";
}

} // namespace
