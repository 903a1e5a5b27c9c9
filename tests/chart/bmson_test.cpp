// The bmson reader: the entry's values, play lengths worked out by hand
// through tempo changes, stops and long notes, and files that are broken,
// of the wrong types or hold absurd numbers.
#include "chart/bmson.h"
#include "chart/chartscan.h"
#include "recordprinter.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <limits>

namespace {

BMSData scanned(const QByteArray& json) {
    BMSData entry;
    scanChart(json, ChartFormat::Bmson, entry);
    return entry;
}

// A chart of the given info members and body members, at 120 BPM unless the info says otherwise.
QByteArray chart(const QByteArray& info, const QByteArray& body = QByteArray()) {
    return "{\"version\":\"1.0.0\",\"info\":{\"init_bpm\":120" +
           (info.isEmpty() ? QByteArray() : "," + info) + "}" + (body.isEmpty() ? QByteArray() : "," + body) +
           "}";
}

TEST(BmsonEntry, TakesTheValuesOfItsInfo) {
    const BMSData entry = scanned(chart(
        R"("title":"Song","subtitle":"-remix-","chart_name":"ANOTHER","artist":"someone","genre":"TECHNO",)"
        R"("level":12,"judge_rank":100,"total":350,"mode_hint":"beat-7k","eyecatch_image":"eye.png")",
        R"("sound_channels":[{"name":"a.wav","notes":[{"x":1,"y":0}]},{"name":"b.wav","notes":[]}])"));
    EXPECT_EQ(entry.Title, QStringLiteral("Song -remix- [ANOTHER]"));
    EXPECT_EQ(entry.Artist, QStringLiteral("someone"));
    EXPECT_EQ(entry.Genre, QStringLiteral("TECHNO"));
    EXPECT_EQ(entry.BPM, 120.0f);
    EXPECT_EQ(entry.PlayLevel, 12);
    EXPECT_EQ(entry.Rank, 2);
    EXPECT_EQ(entry.Total, 350);
    EXPECT_EQ(entry.Player, 1);
    EXPECT_EQ(entry.Line7Flag, -1);
    EXPECT_EQ(entry.WavCount, 2);
    EXPECT_EQ(entry.KeySlotCount, 1);
    EXPECT_EQ(entry.StageBmp, QStringLiteral("eye.png"));
}

struct TitleCase {
    const char* name;
    const char* info;
    const char* title;
};

class BmsonTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(BmsonTitle, JoinsItsPartsLeavingOutTheEmptyOnes) {
    EXPECT_EQ(scanned(chart(GetParam().info)).Title, QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, BmsonTitle,
    ::testing::Values(TitleCase{"TitleAlone", R"("title":"曲")", "曲"},
                      TitleCase{"NoSubtitle", R"("title":"曲","subtitle":"","chart_name":"HYPER")",
                                "曲 [HYPER]"},
                      TitleCase{"NoChartName", R"("title":"曲","subtitle":"~sub~")", "曲 ~sub~"},
                      TitleCase{"OnlyChartName", R"("chart_name":"NORMAL")", "[NORMAL]"},
                      TitleCase{"NoneAtAll", R"("level":1)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    const char* info;
    int level;
    int rank;
    int player;
    int sevenKeys;
};

class BmsonNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(BmsonNumbers, AreKeptInTheirFields) {
    const BMSData entry = scanned(chart(GetParam().info));
    EXPECT_EQ(entry.PlayLevel, GetParam().level);
    EXPECT_EQ(entry.Rank, GetParam().rank);
    EXPECT_EQ(entry.Player, GetParam().player);
    EXPECT_EQ(entry.Line7Flag, GetParam().sevenKeys);
}

// Ranks by the great-judge windows of 8, 15, 18 and 21 ms: 44, 83, 100 and
// 117 percent of the normal one.
INSTANTIATE_TEST_SUITE_P(
    Info, BmsonNumbers,
    ::testing::Values(NumberCase{"Defaults", "", 0, 2, 1, -1},
                      NumberCase{"LevelBelowZero", R"("level":-3)", 0, 2, 1, -1},
                      NumberCase{"LevelAbove255", R"("level":300)", 255, 2, 1, -1},
                      NumberCase{"JudgeRankEasy", R"("judge_rank":125)", 0, 3, 1, -1},
                      NumberCase{"JudgeRankHard", R"("judge_rank":80)", 0, 1, 1, -1},
                      NumberCase{"JudgeRankVeryHard", R"("judge_rank":50)", 0, 0, 1, -1},
                      NumberCase{"JudgeRankBetweenNormalAndEasy", R"("judge_rank":107)", 0, 2, 1, -1},
                      NumberCase{"FiveKeys", R"("mode_hint":"beat-5k")", 0, 2, 1, 0},
                      NumberCase{"TenKeys", R"("mode_hint":"beat-10k")", 0, 2, 3, 0},
                      NumberCase{"FourteenKeys", R"("mode_hint":"beat-14k")", 0, 2, 3, -1},
                      NumberCase{"PopnNine", R"("mode_hint":"popn-9k")", 0, 2, 1, 0},
                      NumberCase{"Keyboard", R"("mode_hint":"keyboard-24k")", 0, 2, 1, 0},
                      NumberCase{"KeyboardDouble", R"("mode_hint":"keyboard-24k-double")", 0, 2, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    QByteArray json;
    qint32 length;
};

class BmsonLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BmsonLength, IsWorkedOutByHand) {
    EXPECT_EQ(scanned(GetParam().json).Length, GetParam().length);
}

// At 120 BPM and 240 pulses a beat, a pulse lasts 500 / 240 ms and two
// measures of 960 pulses 4000 ms.
const QByteArray kTwoMeasures = R"("lines":[{"y":0},{"y":960},{"y":1920}])";

INSTANTIATE_TEST_SUITE_P(
    Lengths, BmsonLength,
    ::testing::Values(
        LengthCase{"ToTheLastBarLine", chart("", kTwoMeasures), 4000},
        // 960 pulses at 120 (2000 ms), then 960 at 240 (1000 ms).
        LengthCase{"TempoChange", chart("", kTwoMeasures + R"(,"bpm_events":[{"y":960,"bpm":240}])"), 3000},
        // A stop of a beat at 120 adds 500 ms; one on the last pulse adds nothing.
        LengthCase{"Stop", chart("", kTwoMeasures + R"(,"stop_events":[{"y":480,"duration":240}])"), 4500},
        LengthCase{"StopOnTheEnd", chart("", kTwoMeasures + R"(,"stop_events":[{"y":1920,"duration":240}])"),
                   4000},
        // The stop at 960 lasts at the tempo set on its own pulse: 240 pulses at 240 BPM.
        LengthCase{"StopAfterATempoChangeOnItsPulse",
                   chart("", kTwoMeasures + R"(,"bpm_events":[{"y":960,"bpm":240}],)"
                                            R"("stop_events":[{"y":960,"duration":240}])"),
                   3250},
        // Events out of order are put in order.
        LengthCase{"EventsOutOfOrder",
                   chart("", R"("lines":[{"y":1920},{"y":0}],"bpm_events":[{"y":1440,"bpm":60},)"
                             R"({"y":960,"bpm":240}])"),
                   4500},
        // The last long note ends at 2400, beyond the last bar line: 10 beats.
        LengthCase{"LongNoteBeyondTheLastLine",
                   chart("", kTwoMeasures + R"(,"sound_channels":[{"name":"a.wav","notes":)"
                                            R"([{"x":1,"y":1920,"l":480},{"x":2,"y":240}]}])"),
                   5000},
        LengthCase{"NoteBeyondTheLastLine",
                   chart("", R"("lines":[{"y":0}],"sound_channels":[{"name":"a","notes":[{"y":1200}]}])"),
                   2500},
        // Resolution 480: two measures are 3840 pulses.
        LengthCase{"OwnResolution", chart(R"("resolution":480)", R"("lines":[{"y":3840}])"), 4000},
        LengthCase{"ResolutionZeroMeans240", chart(R"("resolution":0)", kTwoMeasures), 4000},
        LengthCase{"NegativeResolutionMeans240", chart(R"("resolution":-96)", kTwoMeasures), 4000},
        // Without a tempo, 130: 8 beats last 3692.3 ms, rounded down.
        LengthCase{"NoTempo", R"({"info":{},"lines":[{"y":1920}]})", 3692},
        LengthCase{"RoundsDown", chart(R"("init_bpm":130)", kTwoMeasures), 3692},
        LengthCase{"NoLinesNoNotes", chart(""), 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    QByteArray json;
    BMSData expected;
};

class BrokenBmson : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBmson, GivesWhatCouldBeRead) {
    EXPECT_EQ(scanned(GetParam().json), GetParam().expected);
}

// Values that no file gave: a rank of 2 (the normal window), one player of
// seven keys (the format's default mode), and a total of 100.
BMSData defaults(BMSData entry) {
    entry.Rank = 2;
    entry.Player = 1;
    entry.Line7Flag = -1;
    entry.Total = 100;
    return entry;
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenBmson,
    ::testing::Values(
        // No JSON object: nothing is taken from it.
        BrokenCase{"NotJson", "#TITLE this is BMS", {}},
        BrokenCase{"CutShort", R"({"info":{"title":"half)", {}}, BrokenCase{"AnArray", "[1,2,3]", {}},
        BrokenCase{"InfoOfTheWrongType", R"({"info":"title"})", defaults({})},
        // A sound channel that is no object is none.
        BrokenCase{"MembersOfTheWrongTypes",
                   R"({"info":{"title":7,"artist":"a","init_bpm":"fast","level":"12","total":"x"},)"
                   R"("lines":{"y":1},"bpm_events":"none","sound_channels":[5,{"notes":7}]})",
                   defaults({.Artist = QStringLiteral("a"), .WavCount = 1})},
        // Negative and fractional places, notes without one, tempos that do not advance.
        BrokenCase{"AbsurdPlaces",
                   R"({"info":{"init_bpm":120},"lines":[{"y":-960},{"y":479.9}],)"
                   R"("bpm_events":[{"y":0,"bpm":0},{"y":0,"bpm":-5},{"y":"0","bpm":60}],)"
                   R"("stop_events":[{"y":1,"duration":-100}],)"
                   R"("sound_channels":[{"name":"a","notes":[{"x":1},{"x":-1,"y":-5},{"x":1e300,"y":0}]}]})",
                   defaults({.BPM = 120, .WavCount = 1, .Length = 997, .KeySlotCount = 0})},
        // Places beyond 2^31 pulses are passed over; the total does not fit its field.
        BrokenCase{"HugeNumbers",
                   R"({"info":{"init_bpm":1e308,"total":1e9,"judge_rank":1e300},)"
                   R"("lines":[{"y":1e300},{"y":4e9}]})",
                   [] {
                       BMSData entry = defaults({});
                       entry.Rank = 3;
                       entry.Total = 0;
                       return entry;
                   }()}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart of a million notes is read whole, and its length is that of its
// last note.
TEST(BmsonSize, AMillionNotesAreScanned) {
    QByteArray notes;
    for (int i = 0; i < 1000000; ++i) {
        if (i > 0) notes += ',';
        notes += "{\"x\":" + QByteArray::number(i % 8) + ",\"y\":" + QByteArray::number(i * 12) + "}";
    }
    const QByteArray json = chart("", R"("sound_channels":[{"name":"a","notes":[)" + notes + "]}]");
    const BMSData entry = scanned(json);
    // The last note lies at 11,999,988 pulses: 49,999.95 beats at 120 BPM.
    EXPECT_EQ(entry.Length, 24999975);
    EXPECT_EQ(entry.KeySlotCount, 0) << "875,000 notes on keys do not fit the field";
}

TEST(BmsonTimeline, GivesTheTimeOfAnyPulse) {
    const std::optional<bmson::Document> document = bmson::read(
        chart("", R"("bpm_events":[{"y":960,"bpm":240}],"stop_events":[{"y":480,"duration":240}])"));
    ASSERT_TRUE(document.has_value());
    const bmson::Timeline timeline(*document);
    EXPECT_DOUBLE_EQ(timeline.msAt(0), 0);
    EXPECT_DOUBLE_EQ(timeline.msAt(240), 500);
    // The note on the stop's pulse sounds before the stop; the next pulse after it.
    EXPECT_DOUBLE_EQ(timeline.msAt(480), 1000);
    EXPECT_DOUBLE_EQ(timeline.msAt(720), 2000);
    EXPECT_DOUBLE_EQ(timeline.msAt(960), 2500);
    EXPECT_DOUBLE_EQ(timeline.msAt(1200), 2750);
}

} // namespace
