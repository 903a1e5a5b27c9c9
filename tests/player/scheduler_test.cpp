// The scheduler on a fake clock: when events fire, the time base across tempo
// changes and seeks, late notes, the start at the first sound, re-entry, the
// lookahead, the status line, the play loop and the note view's frames.
#include "player/loader.h"
#include "player/noteview.h"
#include "player/scheduler.h"
#include "playerfixture.h"

#include <algorithm>

using namespace modBMPlay;
using playertest::chartText;

namespace {

class SchedulerTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        initSound();
        writeTone(QStringLiteral("a.wav"));
        writeTone(QStringLiteral("b.wav"));
    }

    // Prepares the chart and makes the start seek at the current time.
    void start(std::initializer_list<std::string_view> lines) {
        ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("c.bms"), chartText(lines))));
        startedAt = now;
        SeekTo(0, true);
    }

    // One pass of the scheduler per millisecond, from now through the time.
    void runUntil(qint64 until) {
        for (;; ++now) {
            SchedulerStep();
            if (now >= until) break;
        }
    }

    // Clock readings at which the sample was started, relative to the start.
    std::vector<qint64> playTimes(int n) const {
        std::vector<qint64> times;
        for (const auto& p : device->plays)
            if (p.n == n) times.push_back(p.at - startedAt);
        return times;
    }

    qint64 startedAt = 0;
};

TEST_F(SchedulerTest, MeasuresLast1600MsAt150Bpm) {
    start({"#BPM 150", "#WAV01 a.wav", "#00011:01", "#00111:01", "#00211:01"});
    runUntil(startedAt + 4000);
    EXPECT_EQ(playTimes(1), (std::vector<qint64>{0, 1600, 3200}));
    // Each sound is meant for the exact time of its note.
    ASSERT_EQ(device->plays.size(), 3u);
    EXPECT_DOUBLE_EQ(device->plays[1].dueMs, double(startedAt + 1600));
    EXPECT_EQ(device->plays[1].skipFrames, 0);
}

TEST_F(SchedulerTest, TempoChangeOnTimeKeepsThePositionContinuous) {
    // 120 BPM, then 180 from tick 192 (2000 ms in); a note at tick 384.
    start({"#BPM 120", "#WAV01 a.wav", "#00011:01", "#00103:B4", "#00211:01"});
    runUntil(startedAt + 2000);
    EXPECT_DOUBLE_EQ(playback.TickOffset, -96.0);
    EXPECT_DOUBLE_EQ(playback.Position, 2000 * 0.144 - 96);
    EXPECT_DOUBLE_EQ(playback.CurrentBPM, 180.0);
    runUntil(startedAt + 4000);
    // (384 + 96) / 0.144 = 3333.3 ms after the start.
    EXPECT_EQ(playTimes(1), (std::vector<qint64>{0, 3334}));
    EXPECT_NEAR(device->plays.back().dueMs, double(startedAt) + 3333.333, 0.001);
}

TEST_F(SchedulerTest, LateNoticedTempoChangeStillTimesLaterNotesFromTheirTicks) {
    start({"#BPM 120", "#WAV01 a.wav", "#00011:01", "#00103:B4", "#00211:01"});
    // The play loop held up for 30 ms around the tempo change.
    runUntil(startedAt + 1999);
    now += 30;
    SchedulerStep();
    runUntil(startedAt + 4000);
    EXPECT_DOUBLE_EQ(playback.TickOffset, -96.0);
    EXPECT_EQ(playTimes(1), (std::vector<qint64>{0, 3334}));
}

TEST_F(SchedulerTest, SeekAcrossATempoChangeSetsTheTimeBase) {
    start({"#BPM 120", "#WAV01 a.wav", "#00011:01", "#00103:B4", "#00211:01"});
    now += 50000;
    SeekTo(384, false);
    EXPECT_EQ(playback.StartTick, now - 3333);
    EXPECT_DOUBLE_EQ(playback.TickOffset, -96.0);
    EXPECT_DOUBLE_EQ(playback.CurrentBPM, 180.0);
    EXPECT_DOUBLE_EQ(playback.Position, 384.0);
    EXPECT_EQ(playback.FlashTime, (std::array<qint64, 2>{0, 0}));
    // The note at the target sounds at once.
    const size_t before = device->plays.size();
    runUntil(now + 1);
    ASSERT_EQ(device->plays.size(), before + 1);
}

// 120 BPM (2000 ms a measure) with a stop of 192 (2000 ms) at tick 192,
// where the first note lies; the second note at tick 384 comes 4000 ms after
// the first, at the chart's time 6000, and the chart ends at 10000.
const std::initializer_list<std::string_view> kStopChart = {
    "#BPM 120", "#STOP01 192", "#WAV01 a.wav", "#WAV02 b.wav", "#00109:01", "#00111:01", "#00211:02"};

TEST_F(SchedulerTest, StopHoldsThePositionWhileTheClockRunsOn) {
    start(kStopChart);
    runUntil(startedAt + 1500);
    EXPECT_DOUBLE_EQ(playback.Position, 192.0);
    EXPECT_EQ(playback.ElapsedMs, 3500);
    EXPECT_EQ(playTimes(1), (std::vector<qint64>{0})) << "the note at the stop's tick sounds first";
    // Time and note view go on with the clock through the stop, toward a
    // length that holds it: 3500 of 10000 ms is 42 of 120 pixels.
    StatusTimer();
    EXPECT_EQ(statuses.last().toStdString(),
              "i-kwo:01 Playing - <1/4> [00:03/00:10] (BPM: 120) [numQueue: 0]");
    EXPECT_EQ(noteViewNow().markerX, 42);
    runUntil(startedAt + 4500);
    EXPECT_EQ(playTimes(2), (std::vector<qint64>{4000}));
    EXPECT_DOUBLE_EQ(playback.Position, 384.0 + 500 * 0.096);
}

TEST_F(SchedulerTest, StopNoticedLateStillEndsOnTime) {
    // The stop at tick 288 (chart time 3000) is noticed 30 ms late; the note
    // at 384 still comes at 2000 + 1000 + 2000 + 1000.
    start(
        {"#BPM 120", "#STOP01 192", "#WAV01 a.wav", "#WAV02 b.wav", "#00109:0001", "#00111:01", "#00211:02"});
    runUntil(startedAt + 990);
    now += 30;
    SchedulerStep();
    EXPECT_DOUBLE_EQ(playback.Position, 288.0);
    runUntil(startedAt + 5000);
    EXPECT_EQ(playTimes(2), (std::vector<qint64>{4000}));
}

TEST_F(SchedulerTest, SeekPastAStopCountsItOnce) {
    start(kStopChart);
    now += 50000;
    // Tick 288 lies 1000 ms into measure 1, after the stop: 5000 ms in.
    SeekTo(288, false);
    EXPECT_EQ(playback.StartTick, now - 5000);
    EXPECT_DOUBLE_EQ(playback.TickOffset, -192.0);
    const qint64 seekedAt = now;
    // The stop, the last event before the target, fires again and halts nothing.
    runUntil(seekedAt + 1);
    EXPECT_GT(playback.Position, 288.0);
    runUntil(seekedAt + 1500);
    EXPECT_EQ(playTimes(2), (std::vector<qint64>{seekedAt + 1000 - startedAt}));
}

TEST_F(SchedulerTest, SeekToTheTickOfAStopPlaysItsNoteAndTheStop) {
    start(kStopChart);
    runUntil(startedAt + 5000);
    const qint64 seekedAt = now;
    SeekTo(192, false);
    runUntil(seekedAt + 4500);
    EXPECT_EQ(playTimes(1), (std::vector<qint64>{0, seekedAt - startedAt}));
    EXPECT_EQ(playTimes(2), (std::vector<qint64>{4000, seekedAt + 4000 - startedAt}));
}

TEST_F(SchedulerTest, SeekOutsideTheChartDoesNothing) {
    start({"#BPM 150", "#WAV01 a.wav", "#00011:01"});
    const qint64 startTick = playback.StartTick;
    SeekTo(-1, false);
    SeekTo(chart.LastTick + 1, false);
    EXPECT_EQ(playback.StartTick, startTick);
}

TEST_F(SchedulerTest, NoteSixtyTicksLateDoesNotSoundButStillFlashes) {
    start({"#BPM 150", "#WAV01 a.wav", "#WAV02 b.wav", "#00001:01", "#00111:02"});
    runUntil(startedAt + 10);
    // Tick 192 + 60 at 0.12 ticks per ms is 2100 ms in.
    now = startedAt + 2100;
    SchedulerStep();
    EXPECT_TRUE(playTimes(2).empty());
    EXPECT_EQ(playback.FlashTime[0], 2100);
}

TEST_F(SchedulerTest, NoteLessThanABeatLateSoundsWithTheRestOfItsTime) {
    start({"#BPM 150", "#WAV01 a.wav", "#WAV02 b.wav", "#00001:01", "#00116:02"});
    runUntil(startedAt + 10);
    now = startedAt + 1600 + 250;
    SchedulerStep();
    ASSERT_EQ(playTimes(2).size(), 1u);
    EXPECT_EQ(playback.FlashTime[1], 1850) << "a scratch note lights the red side";
}

TEST_F(SchedulerTest, ChartWhoseSoundsBeginInMeasureFourStartsThere) {
    start({"#BPM 150", "#WAV01 a.wav", "#00411:01", "#00511:01"});
    EXPECT_DOUBLE_EQ(playback.Position, 768.0);
    EXPECT_EQ(playback.StartTick, startedAt - 6400);
    runUntil(startedAt + 1);
    EXPECT_EQ(playTimes(1), (std::vector<qint64>{0}));
    EXPECT_EQ(playback.CurrentMeasure, 4);
    EXPECT_EQ(device->startedTiming, 1);
}

TEST_F(SchedulerTest, AStepEnteredAgainFiresNoEventTwiceAndSkipsNone) {
    start({"#BPM 150", "#WAV01 a.wav", "#WAV02 b.wav", "#00011:01020102", "#00111:02010201"});
    // Every start lets the timer in, as a slow load would: the clock jumps and
    // a nested pass runs.
    int depth = 0;
    device->onPlay = [this, &depth](const playertest::FakeSoundDevice::Play&) {
        if (depth > 2) return;
        ++depth;
        now += 150;
        SchedulerStep();
        --depth;
    };
    runUntil(startedAt + 4000);
    EXPECT_EQ(device->playedSamples(), (std::vector<int>{1, 2, 1, 2, 2, 1, 2, 1}));
}

TEST_F(SchedulerTest, EveryOneOfAHundredThousandNotesPlays) {
    QByteArray text = chartText({"#BPM 180", "#WAV01 a.wav"});
    const QByteArray measure = QByteArray("01").repeated(400);
    for (int m = 0; m < 250; ++m)
        text += QByteArray("#") + QByteArray::number(m).rightJustified(3, '0') + "11:" + measure + "\r\n";
    ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("big.bms"), text)));
    SeekTo(0, true);
    while (!playback.StopRequested) {
        now += kPlayLoopRestMs;
        SchedulerStep();
    }
    EXPECT_EQ(device->plays.size(), 100000u);
}

TEST_F(SchedulerTest, LookaheadQueuesTheSamplesOfTheNextMeasureOnce) {
    RealtimeLoad = true;
    start({"#BPM 150", "#WAV01 a.wav", "#WAV02 b.wav", "#WAV03 a.wav", "#00011:01", "#00211:01",
           "#00411:0203"});
    // The start loads the samples of the first measure, and of the first
    // note beyond it.
    EXPECT_EQ(chart.SampleLoaded[1], kSampleDone);
    EXPECT_EQ(chart.SampleLoaded[2], 0);
    EXPECT_EQ(chart.SampleLoaded[3], 0);
    // A measure before tick 768 the note of sample 2 comes into view, half a
    // measure later that of sample 3.
    runUntil(startedAt + 3 * 1600 + 1);
    ASSERT_EQ(modBMPlay::sound.QueueCount, 1);
    EXPECT_EQ(modBMPlay::sound.LoadQueue[0], 2);
    runUntil(startedAt + 3 * 1600 + 801);
    ASSERT_EQ(modBMPlay::sound.QueueCount, 2);
    EXPECT_EQ(modBMPlay::sound.LoadQueue[1], 3);
    runUntil(startedAt + 3 * 1600 + 1000);
    EXPECT_EQ(modBMPlay::sound.QueueCount, 2) << "each note is queued once";
}

TEST_F(SchedulerTest, LookaheadStartsAgainFromTheSeekTarget) {
    RealtimeLoad = true;
    // Sample 2 has no file: it stays unloaded, and is queued wherever seen.
    start({"#BPM 150", "#WAV01 a.wav", "#WAV02 missing.wav", "#00011:01", "#00111:02", "#00811:01"});
    runUntil(startedAt + 8 * 1600);
    modBMPlay::sound.QueueCount = 0;
    ASSERT_EQ(chart.SampleLoaded[2], 0);
    // Back to measure 0: the lookahead sees measure 1 again.
    SeekTo(0, false);
    SchedulerStep();
    ASSERT_EQ(modBMPlay::sound.QueueCount, 1);
    EXPECT_EQ(modBMPlay::sound.LoadQueue[0], 2);
}

TEST_F(SchedulerTest, StatusLineShowsMeasureTimeTempoAndQueue) {
    start({"#BPM 142.5", "#WAV01 a.wav", "#00011:01", "#00911:01"});
    runUntil(startedAt + 5000);
    modBMPlay::QueueSample(7);
    StatusTimer();
    ASSERT_FALSE(statuses.isEmpty());
    // 5000 ms at 0.114 ticks per ms is tick 570, in measure 2. The length
    // takes the tempo as a whole number: 2112 ticks at 142 BPM.
    EXPECT_EQ(statuses.last().toStdString(),
              "i-kwo:01 Playing - <2/11> [00:05/00:18] (BPM: 142.5) [numQueue: 1]");
}

TEST_F(SchedulerTest, PlayLoopRunsToTheEndAndSaysSo) {
    QStringList hostCalls;
    host().startTimers = [&hostCalls] { hostCalls << QStringLiteral("start"); };
    host().stopSchedulerTimer = [&hostCalls] { hostCalls << QStringLiteral("stop 50"); };
    host().stopStatusTimer = [&hostCalls] { hostCalls << QStringLiteral("stop 51"); };
    int drawn = 0;
    host().drawNoteView = [&drawn] { ++drawn; };
    start({"#BPM 150", "#WAV01 a.wav", "#00011:01", "#00111:01"});
    PlayLoop();
    EXPECT_EQ(statuses.last(), QStringLiteral("i-kwo:01 - Play completed"));
    EXPECT_EQ(hostCalls,
              (QStringList{QStringLiteral("start"), QStringLiteral("stop 50"), QStringLiteral("stop 51")}));
    EXPECT_TRUE(playback.StopRequested);
    EXPECT_TRUE(playback.Playing) << "a chart played to its end stays the one playing";
    EXPECT_EQ(playTimes(1).size(), 2u);
    // Two measures and the one after at 1600 ms each, in 5 ms passes; the
    // note view at about the frame rate, not at every pass: a frame at the
    // first pass 16 ms after the last, every fourth pass.
    const qint64 played = now - startedAt;
    EXPECT_GE(played, 3 * 1600);
    EXPECT_GE(drawn, played / (4 * kPlayLoopRestMs) - 1);
    EXPECT_LE(drawn, played / kFrameMs + 1);
}

TEST_F(SchedulerTest, TimerDrawsTheNoteViewAtTheFrameRateWhileTheLoopIsHeldUp) {
    // A menu holds the play loop up; the 10 ms timer keeps the view moving.
    std::vector<qint64> frames;
    host().drawNoteView = [&] { frames.push_back(now); };
    start({"#BPM 150", "#WAV01 a.wav", "#00011:01", "#00511:01"});
    playback.Playing = true;
    const qint64 from = now;
    for (; now < from + 200; now += 10)
        SchedulerTimer();
    EXPECT_EQ(frames, (std::vector<qint64>{from, from + 20, from + 40, from + 60, from + 80, from + 100,
                                           from + 120, from + 140, from + 160, from + 180}));
}

TEST_F(SchedulerTest, TimerPassLoadsOneQueuedSampleAndStopsWhenPlaybackDid) {
    RealtimeLoad = true;
    bool timerStopped = false;
    host().stopSchedulerTimer = [&timerStopped] { timerStopped = true; };
    start({"#BPM 150", "#WAV01 a.wav", "#WAV02 b.wav", "#00011:01", "#00511:02"});
    playback.Playing = true;
    modBMPlay::QueueSample(2);
    SchedulerTimer();
    EXPECT_EQ(chart.SampleLoaded[2], kSampleDone);
    EXPECT_EQ(modBMPlay::sound.QueueCount, 0);
    EXPECT_FALSE(timerStopped);
    playback.Playing = false;
    SchedulerTimer();
    EXPECT_TRUE(timerStopped);
}

} // namespace
