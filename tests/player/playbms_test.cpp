// Play requests: the first opens the device, a new one stops the chart that
// plays, one that cannot be read stops it and starts nothing, and a stop
// while a chart still loads keeps it from starting.
#include "player/playbms.h"
#include "player/scheduler.h"
#include "playerfixture.h"

using namespace modBMPlay;
using playertest::chartText;

namespace {

class PlayBmsTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        writeTone(QStringLiteral("a.wav"));
        writeTone(QStringLiteral("b.wav"));
        // Sample 1 in every measure of eight.
        first = writeChart(QStringLiteral("first.bms"),
                           chartText({"#BPM 150", "#WAV01 a.wav", "#00011:01", "#00111:01", "#00211:01",
                                      "#00311:01", "#00411:01", "#00511:01", "#00611:01", "#00711:01"}));
        second =
            writeChart(QStringLiteral("second.bms"), chartText({"#BPM 150", "#WAV02 b.wav", "#00011:02"}));
    }

    // Runs the action once, from the window's message handling, after the
    // clock passes the time.
    void atTime(qint64 at, std::function<void()> action) {
        platform::seams().doEvents = [this, at, action, done = false]() mutable {
            if (done || now < at) return;
            done = true;
            action();
        };
    }

    int completions() const { return int(statuses.count(QStringLiteral("i-kwo:01 - Play completed"))); }

    QString first;
    QString second;
};

TEST_F(PlayBmsTest, FirstRequestOpensTheDeviceAndPlaysToTheEnd) {
    const qint64 started = now;
    playBMS(first);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(modBMPlay::sound.SoundReady);
    EXPECT_EQ(device->playedSamples(), std::vector<int>(8, 1));
    EXPECT_GE(now - started, 9 * 1600) << "one measure beyond the last data";
    EXPECT_EQ(completions(), 1);
}

TEST_F(PlayBmsTest, NewRequestStopsTheChartThatPlaysAndStartsItsOwn) {
    const qint64 started = now;
    atTime(started + 2 * 1600 + 100, [this] { playBMS(second); });
    playBMS(first);
    // Three notes of the first chart, then the second chart's one; the first
    // never goes on.
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(completions(), 2) << "the inner loop ends first, then the outer one";
    EXPECT_EQ(chart.CurrentChart.FileName, second);
    EXPECT_LT(now - started, 10 * 1600);
}

TEST_F(PlayBmsTest, RequestForAMissingFileStopsTheChartAndStartsNothing) {
    atTime(now + 1600 + 100, [this] { playBMS(path(QStringLiteral("missing.bms"))); });
    playBMS(first);
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{1, 1}));
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(playback.Playing);
    EXPECT_FALSE(modBMPlay::sound.SampleBuffer[1]) << "its samples are released";
}

TEST_F(PlayBmsTest, StopWhileTheChartLoadsKeepsItFromStarting) {
    atTime(now, [] { StopPlayback(); });
    playBMS(first);
    EXPECT_TRUE(device->plays.empty());
    EXPECT_EQ(completions(), 0);
    EXPECT_FALSE(playback.Playing);
}

TEST_F(PlayBmsTest, StopEndsPlaybackAndReleasesTheSamples) {
    bool timerStopped = false;
    host().stopSchedulerTimer = [&timerStopped] { timerStopped = true; };
    atTime(now + 1600 + 100, [&timerStopped] {
        timerStopped = false;
        StopPlayback();
        StopPlayback();
    });
    playBMS(first);
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(timerStopped);
    EXPECT_FALSE(playback.Playing);
    EXPECT_TRUE(device->buffers.empty());
    EXPECT_EQ(completions(), 1);
}

} // namespace
