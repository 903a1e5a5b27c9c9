// bmson charts played on the fake clock: every note of every sound channel
// at its time through tempo changes and stops, continued notes that take up
// their channel's sound where the previous note left it, lanes, long notes
// and bar lines in the note view's table, and the length the catalogue gives.
#include "chart/chartscan.h"
#include "player/loader.h"
#include "player/notetable.h"
#include "player/scheduler.h"
#include "playerfixture.h"

#include <gmock/gmock.h>
#include <ostream>

using namespace modBMPlay;

namespace {

struct Sound {
    int sample;
    double ms;      // after the chart's start
    double sliceMs; // how far into its sound it starts
    friend bool operator==(const Sound&, const Sound&) = default;
};

void PrintTo(const Sound& s, std::ostream* os) {
    *os << "{sample " << s.sample << " at " << s.ms << " ms from " << s.sliceMs << " ms}";
}

class BmsonPlay : public playertest::PlayerTest {
protected:
    static constexpr int kRate = 8000; // a frame is an eighth of a millisecond

    void SetUp() override {
        PlayerTest::SetUp();
        initSound();
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            writeTone(QString::fromLatin1(name), kRate);
    }

    // Plays the chart from its start to its end on the fake clock.
    std::vector<Sound> played(const QByteArray& json) {
        const QString file = writeChart(QStringLiteral("song.bmson"), json);
        if (!PrepareChart(file)) return {};
        SeekTo(0, true);
        const qint64 origin = playback.StartTick;
        while (!playback.StopRequested) {
            now += kPlayLoopRestMs;
            SchedulerStep();
        }
        std::vector<Sound> sounds;
        for (const auto& play : device->plays)
            sounds.push_back({play.n, play.dueMs - double(origin), double(play.sliceFrames) * 1000 / kRate});
        return sounds;
    }
};

// At 120 BPM and 240 pulses a beat a pulse lasts 500 / 240 ms. A tempo of
// 240 from pulse 960 and a stop of 240 pulses (a beat at 120, 500 ms) at
// pulse 480, after the notes there have sounded.
const QByteArray kTimedChart = R"({"info":{"title":"t","init_bpm":120,"mode_hint":"beat-7k"},
    "lines":[{"y":0},{"y":960},{"y":1920}],
    "bpm_events":[{"y":960,"bpm":240}],
    "stop_events":[{"y":480,"duration":240}],
    "sound_channels":[
      {"name":"a.wav","notes":[{"x":1,"y":0},{"x":8,"y":480},{"x":0,"y":1200}]},
      {"name":"b.wav","notes":[{"y":240},{"x":2,"y":960,"l":240}]}]})";

TEST_F(BmsonPlay, NotesSoundAtTheirTimesThroughTempoChangesAndStops) {
    EXPECT_EQ(played(kTimedChart),
              (std::vector<Sound>{{1, 0, 0}, {2, 500, 0}, {1, 1000, 0}, {2, 2500, 0}, {1, 2750, 0}}));
    // To the last bar line: 2000 ms, the stop's 500, 960 pulses at 240.
    EXPECT_EQ(chart.TotalMs, 3500);
    QFile file(path(QStringLiteral("song.bmson")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BMSData scanned;
    scanChart(file.readAll(), ChartFormat::Bmson, scanned);
    EXPECT_EQ(chart.TotalMs, scanned.Length) << "the player's length is the catalogue's";
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("t"));
    EXPECT_EQ(chart.SampleName[1], path(QStringLiteral("a.wav")));
}

// A continued note takes up its channel's sound where the channel's previous
// note left it, and a note that is not continued starts the sound afresh.
TEST_F(BmsonPlay, ContinuedNotesPlaySlicesOfTheirChannelsSound) {
    const QByteArray json = R"({"info":{"init_bpm":120},
        "bpm_events":[{"y":720,"bpm":60}],
        "sound_channels":[{"name":"a.wav","notes":[
          {"x":1,"y":0,"c":false},{"x":2,"y":240,"c":true},{"x":3,"y":480,"c":true},
          {"x":1,"y":720,"c":false},{"x":2,"y":960,"c":true}]},
          {"name":"b.wav","notes":[{"y":0,"c":true}]}]})";
    EXPECT_EQ(played(json),
              (std::vector<Sound>{
                  {1, 0, 0}, {2, 0, 0}, {1, 500, 500}, {1, 1000, 1000}, {1, 1500, 0}, {1, 2500, 1000}}));
}

TEST_F(BmsonPlay, NoteViewHasItsLanesLongNotesAndBarLines) {
    played(kTimedChart);
    const NoteTable& table = buildNoteTable(chart);
    ASSERT_EQ(table.layout.mode, kBeat7);
    // Key 1 at 0 ms, the scratch (key 8) at 1000; the background note none.
    ASSERT_EQ(table.notes.size(), 2u);
    EXPECT_NEAR(table.notes[0].startMs, 0, 1e-6);
    EXPECT_EQ(table.notes[0].lane, table.layout.laneOf(*table.layout.channelOfKey(1)));
    EXPECT_NEAR(table.notes[1].startMs, 1000, 1e-6);
    EXPECT_EQ(table.notes[1].lane, table.layout.laneOf(*table.layout.channelOfKey(8)));
    // Key 2's long note from 2500 ms, 240 pulses at 240 BPM.
    ASSERT_EQ(table.longNotes.size(), 1u);
    EXPECT_NEAR(table.longNotes[0].startMs, 2500, 1e-6);
    EXPECT_NEAR(table.longNotes[0].endMs, 2750, 1e-6);
    EXPECT_THAT(table.barLines, ::testing::Pointwise(::testing::DoubleNear(1e-6), {0.0, 2500.0, 3500.0}));
    ASSERT_EQ(table.tempos.size(), 1u);
    EXPECT_NEAR(table.tempos[0].ms, 2500, 1e-6);
}

TEST_F(BmsonPlay, PopnNineKeysHaveTheirLanes) {
    played(R"({"info":{"init_bpm":150,"mode_hint":"popn-9k"},
        "sound_channels":[{"name":"a.wav","notes":[{"x":1,"y":0},{"x":9,"y":240}]}]})");
    const NoteTable& table = buildNoteTable(chart);
    EXPECT_EQ(table.layout.mode, kPopn9);
    EXPECT_EQ(table.notes.size(), 2u);
}

// More sound channels than sample numbers: the first 255 sound, and the chart
// still plays to its end.
TEST_F(BmsonPlay, ChartOfMoreChannelsThanSamplesPlaysItsFirst255) {
    QByteArray channels;
    for (int i = 0; i < 300; ++i)
        channels +=
            QByteArray(i ? "," : "") + R"({"name":"a.wav","notes":[{"y":)" + QByteArray::number(i) + "}]}";
    const std::vector<Sound> sounds =
        played(R"({"info":{"init_bpm":120},"sound_channels":[)" + channels + "]}");
    EXPECT_EQ(sounds.size(), 255u);
    EXPECT_EQ(sounds.back().sample, 255);
}

TEST_F(BmsonPlay, FileThatIsNoJsonIsNotPlayed) {
    EXPECT_FALSE(PrepareChart(writeChart(QStringLiteral("broken.bmson"), "{\"info\":")));
}

} // namespace
