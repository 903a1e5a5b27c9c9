// What the note view shows and what a click on it does.
#include "player/loader.h"
#include "player/noteview.h"
#include "player/scheduler.h"
#include "playerfixture.h"

using namespace modBMPlay;
using playertest::chartText;

namespace {

// Each test starts with the same sixteen-measure chart prepared and positioned at tick 0, so
// marker and click positions map onto 3072 ticks and 25.6 s.
class NoteViewTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Sound is set up before the chart is prepared.
        initSound();
        // Measures 0..15 at 150 BPM: LastTick 3072, 25.6 s.
        ASSERT_TRUE(PrepareChart(
            writeChart(QStringLiteral("c.bms"), chartText({"#BPM 150", "#00111:01", "#01401:01"}))));
        // Puts playback at the chart's start, so each test sets its own elapsed time from there.
        SeekTo(0, false);
    }
};

// With no width given, the bar is 120 pixels wide, and the marker sits at elapsed time over total
// time times the width: half gives 60, all gives 120.
TEST_F(NoteViewTest, MarkerStandsHalfwayAtHalfTime) {
    ASSERT_EQ(chart.LastTick, 3072);
    playback.ElapsedMs = chart.TotalMs / 2;
    EXPECT_EQ(noteViewNow().markerX, 60);
    playback.ElapsedMs = chart.TotalMs;
    EXPECT_EQ(noteViewNow().markerX, 120);
}

// A 300-pixel pane halves to 150; a click at 75 of 300 is a quarter, 3072 / 4 = tick 768.
TEST_F(NoteViewTest, BarSpansThePanesWidth) {
    playback.ElapsedMs = chart.TotalMs / 2;
    EXPECT_EQ(noteViewNow(300).markerX, 150);
    playback.Playing = true;
    NoteViewMouseDown(75, 2, 300);
    EXPECT_EQ(statuses.last(), QStringLiteral("Seeking... -> 768"));
    EXPECT_DOUBLE_EQ(playback.Position, 768.0);
}

TEST_F(NoteViewTest, ShowsTheLanesAtTheChartsTime) {
    playback.ElapsedMs = 1234;
    EXPECT_TRUE(noteViewNow().hasChart);
    // nowMs repeats the elapsed playback time.
    EXPECT_DOUBLE_EQ(noteViewNow().nowMs, 1234.0);
    resetPlayer();
    EXPECT_FALSE(noteViewNow().hasChart) << "before any chart the view shows nothing";
}

// Milliseconds since the last key-note flash and the last scratch flash, and the green and red (0
// to 255) expected from them.
struct FlashCase {
    const char* name;
    qint64 sinceKeyNote;
    qint64 sinceScratch;
    int green;
    int red;
};

class BarColours : public NoteViewTest, public ::testing::WithParamInterface<FlashCase> {};

// Green follows the key-note flash and red the scratch flash: 255 at the note, 128 a quarter
// second later, 205 a tenth later, and 0 from half a second on.
TEST_P(BarColours, FadeInHalfASecondAfterTheirNotes) {
    playback.ElapsedMs = 10000;
    playback.FlashTime = {10000 - GetParam().sinceKeyNote, 10000 - GetParam().sinceScratch};
    const NoteView view = noteViewNow();
    EXPECT_EQ(view.green, GetParam().green);
    EXPECT_EQ(view.red, GetParam().red);
}

INSTANTIATE_TEST_SUITE_P(Player, BarColours,
                         ::testing::Values(FlashCase{"AtTheNotes", 0, 0, 255, 255},
                                           FlashCase{"QuarterSecondAfterAKeyNote", 250, 2000, 128, 0},
                                           FlashCase{"HalfSecondAfterAKeyNote", 500, 600, 0, 0},
                                           FlashCase{"ScratchJustBefore", 1000, 100, 0, 205}),
                         [](const auto& info) { return std::string(info.param.name); });

// Queued samples are listed in the order queued, as two-digit upper-case hexadecimal numbers.
TEST_F(NoteViewTest, QueueIsListedInHexadecimal) {
    for (int n : {5, 26, 255})
        modBMPlay::QueueSample(n);
    const NoteView view = noteViewNow();
    EXPECT_EQ(view.queueCount, 3);
    EXPECT_EQ(view.queue, (QStringList{QStringLiteral("05"), QStringLiteral("1A"), QStringLiteral("FF")}));
    EXPECT_EQ(queueEntryText(16), QStringLiteral("10"));
    EXPECT_EQ(queueEntryText(10), QStringLiteral("A"));
    EXPECT_EQ(queueEntryText(0), QStringLiteral("00"));
}

TEST_F(NoteViewTest, ClickOnTheBarSeeksAndSaysWhere) {
    playback.Playing = true;
    // At the default 120-pixel width, x 30 is a quarter, tick 768, and a quarter of 25.6 s gives
    // StartTick 6400 ms before now.
    NoteViewMouseDown(30, 2);
    EXPECT_EQ(statuses.last(), QStringLiteral("Seeking... -> 768"));
    EXPECT_DOUBLE_EQ(playback.Position, 768.0);
    EXPECT_EQ(playback.StartTick, now - 6400);
    // x 1 is 3072 / 120 = 25.6 ticks: the status shows the exact value, while the position rounds
    // to 26.
    NoteViewMouseDown(1, 5);
    EXPECT_EQ(statuses.last(), QStringLiteral("Seeking... -> 25.6"));
    EXPECT_DOUBLE_EQ(playback.Position, 26.0);
}

TEST_F(NoteViewTest, ClickBelowTheBarOrWhileNothingPlaysDoesNothing) {
    playback.Playing = true;
    // y 10 lies below the bar, so the click is ignored; the second click is ignored because
    // nothing plays.
    NoteViewMouseDown(30, 10);
    playback.Playing = false;
    NoteViewMouseDown(30, 2);
    EXPECT_TRUE(statuses.filter(QStringLiteral("Seeking")).isEmpty());
    EXPECT_DOUBLE_EQ(playback.Position, 0.0);
}

// Plays a one-note chart to completion, then clicks: the seek is reported, but 5 s later the
// device has started no more sounds.
TEST_F(NoteViewTest, ClickAfterTheChartCompletedSeeksButNothingPlays) {
    writeTone(QStringLiteral("a.wav"));
    ASSERT_TRUE(PrepareChart(
        writeChart(QStringLiteral("d.bms"), chartText({"#BPM 150", "#WAV01 a.wav", "#00011:01"}))));
    SeekTo(0, true);
    PlayLoop();
    const size_t played = device->plays.size();
    NoteViewMouseDown(0, 0);
    EXPECT_EQ(statuses.last(), QStringLiteral("Seeking... -> 0"));
    now += 5000;
    EXPECT_EQ(device->plays.size(), played);
}

} // namespace
