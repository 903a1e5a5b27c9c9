// Reading a chart into the event table and finishing it: sample names, object
// positions, measure lengths, bar lines, line ends, header values.
#include "chart/chartscan.h"
#include "player/chartreader.h"
#include "player/loader.h"
#include "playerfixture.h"

#include <algorithm>

using namespace modBMPlay;
using playertest::chartText;
using playertest::latin;

namespace {

// Holds one read event in the terms its chart line gives it (channel, measure, slot position,
// object number) so that cases can be written straight from the line; the defaulted == compares
// all four fields.
struct Placed {
    int channel;
    int measure;
    int position; // in the measure, on the 192 grid
    int value;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Lets gtest print a mismatched event as its four fields instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << "{ch " << p.channel << " m " << p.measure << " pos " << p.position << " value " << p.value << "}";
}

// The events as read, before finishing.
std::vector<Placed> placedEvents(const QByteArray& text) {
    // Only readChartText runs here, without PrepareChart, so the events carry measure and position
    // but no bar lines; cases list them in the order the reader stored them.
    Chart read;
    readChartText(text, read);
    std::vector<Placed> placed;
    for (const PlayEvent& e : read.PlayEvents)
        placed.push_back({e.channel, e.measure, e.position(), e.value});
    return placed;
}

// ---- object positions -------------------------------------------------------

struct SlotCase {
    const char* name;
    const char* line;
    std::vector<Placed> events;
};

class ObjectSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(ObjectSlots, SpreadOverTheMeasureOnTheGrid) {
    EXPECT_EQ(placedEvents(chartText({GetParam().line})), GetParam().events);
}

// A slot's position is its index times 192 over the slot count, rounded: five slots give 0, 38.4 →
// 38, 76.8 → 77, 115.2 → 115 and 153.6 → 154. Pairs of 00 make no event, so "01000200" places the
// same two objects as "0102". Channel 51 comes out as its key's channel 11, while channels 31 and
// 02 add nothing.
INSTANTIATE_TEST_SUITE_P(
    Player, ObjectSlots,
    ::testing::Values(
        SlotCase{"FourSlotsWithZeros", "#00111:01000200", {{11, 1, 0, 1}, {11, 1, 96, 2}}},
        SlotCase{"TwoSlots", "#00111:0102", {{11, 1, 0, 1}, {11, 1, 96, 2}}},
        SlotCase{"ThreeSlots", "#00111:010203", {{11, 1, 0, 1}, {11, 1, 64, 2}, {11, 1, 128, 3}}},
        // 38.4 × 2 = 76.8 gives 77.
        SlotCase{"FiveSlots",
                 "#00111:0102030405",
                 {{11, 1, 0, 1}, {11, 1, 38, 2}, {11, 1, 77, 3}, {11, 1, 115, 4}, {11, 1, 154, 5}}},
        SlotCase{"TrailingOddCharacterIgnored", "#00101:0A0", {{1, 1, 0, 10}}},
        SlotCase{"LowerCaseHex", "#00216:ff", {{16, 2, 0, 255}}},
        SlotCase{"TempoChange", "#00003:B4", {{3, 0, 0, 180}}},
        SlotCase{"SecondPlayer", "#00325:01", {{25, 3, 0, 1}}},
        SlotCase{"FreeZoneKept", "#00017:01", {{17, 0, 0, 1}}},
        SlotCase{"OtherChannelsIgnored", "#00031:01", {}},
        SlotCase{"LongNoteStartIsANoteOfItsKey", "#00051:01", {{11, 0, 0, 1}}},
        SlotCase{"MeasureLengthIsNoObject", "#00002:0.5", {}},
        SlotCase{"MeasureWithLetters", "#1x211:01", {{11, 1, 0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sample names -------------------------------------------------------------

TEST(PlayerChartText, WavNumbersReadAsHexadecimalInEitherCase) {
    Chart read;
    // SamplePrefix is put before every sample name that is read.
    read.SamplePrefix = QStringLiteral("/charts/song/");
    readChartText(chartText({"#wav0a kick.wav", "#WAVZZ zz.wav", "#WAV1z  half.wav  ", "#WAVFF last.ogg"}),
                  read);
    EXPECT_EQ(read.SampleName[10], QStringLiteral("/charts/song/kick.wav"));
    // A pair that starts with no hexadecimal digit gives 0; its leading digits count otherwise.
    EXPECT_EQ(read.SampleName[0], QStringLiteral("/charts/song/zz.wav"));
    // The spaces around the name are trimmed before the prefix is added.
    EXPECT_EQ(read.SampleName[1], QStringLiteral("/charts/song/half.wav"));
    EXPECT_EQ(read.SampleName[255], QStringLiteral("/charts/song/last.ogg"));
}

TEST(PlayerChartText, SampleNamesAndTextsAreCodePage932) {
    // No SamplePrefix is set, so the name stands bare after decoding.
    Chart read;
    // ソ ends in the byte of "\" in code page 932; the name must survive whole.
    readChartText(QByteArray("#TITLE \x83\x5C\x83\x74\x83\x67\r\n#WAV01 \x83\x5C.wav\r\n"), read);
    EXPECT_EQ(read.CurrentChart.Title, QStringLiteral("ソフト"));
    EXPECT_EQ(read.SampleName[1], QStringLiteral("ソ.wav"));
}

// ---- header values --------------------------------------------------------------

TEST(PlayerChartText, HeaderValuesFromTheirColumns) {
    Chart read;
    read.SamplePrefix = QStringLiteral("/c/");
    readChartText(
        chartText({"#TITLE  My Song ", "#ARTIST someone", "#GENRE techno", "#BPM 142.5", "#RANK 1",
                   "#TOTAL 350.5", "#VOLWAV 100", "#MIDIFILE bgm.mid", "#PLAYER 3", "#PLAYLEVEL 12"}),
        read);
    const BMSData& h = read.CurrentChart;
    // Both leading and trailing spaces are trimmed from the title.
    EXPECT_EQ(h.Title, QStringLiteral("My Song"));
    EXPECT_EQ(h.Artist, QStringLiteral("someone"));
    EXPECT_EQ(h.Genre, QStringLiteral("techno"));
    EXPECT_FLOAT_EQ(h.BPM, 142.5f);
    EXPECT_EQ(h.Rank, 1);
    EXPECT_EQ(h.Total, 350); // halves go to the even neighbour
    EXPECT_EQ(h.VolWav, 100);
    // The MIDI file name gets the same prefix as the keysounds.
    EXPECT_EQ(h.Midi, QStringLiteral("/c/bgm.mid"));
    EXPECT_EQ(h.Player, 3);
    EXPECT_EQ(h.PlayLevel, 12);
}

TEST(PlayerChartText, ValuesThatDoNotConvertLeaveTheirFields) {
    Chart read;
    readChartText(
        chartText({"#BPM 150", "#RANK 2", "#BPM fast", "#RANDOM 2", "#PLAYLEVEL 999", "#BPM01 180"}), read);
    // "#BPM fast" does not convert and leaves 150, and "#BPM01 180" defines a numbered tempo
    // rather than the header tempo.
    EXPECT_FLOAT_EQ(read.CurrentChart.BPM, 150.0f);
    EXPECT_EQ(read.CurrentChart.Rank, 2);
    // 999 is not taken, so the field keeps its starting 0.
    EXPECT_EQ(read.CurrentChart.PlayLevel, 0);
}

// ---- line ends ----------------------------------------------------------------------

struct LineEndCase {
    const char* name;
    QByteArray text;
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, ReadLikeCrLf) {
    // "0002" holds an empty first slot, so the note lands at position 96 of two.
    const std::vector<Placed> expected = {{11, 1, 0, 1}, {12, 2, 96, 2}};
    Chart read;
    // Every variant must give the same events and headers. Lines that do not start with # are
    // passed over, and nothing after a NUL is read, so the trailing channel 13 line never appears.
    readChartText(GetParam().text, read);
    std::vector<Placed> placed;
    for (const PlayEvent& e : read.PlayEvents)
        placed.push_back({e.channel, e.measure, e.position(), e.value});
    EXPECT_EQ(placed, expected);
    EXPECT_FLOAT_EQ(read.CurrentChart.BPM, 150.0f);
    EXPECT_EQ(read.CurrentChart.Title, QStringLiteral("t"));
}

INSTANTIATE_TEST_SUITE_P(
    Player, LineEnds,
    ::testing::Values(
        LineEndCase{"CrLf", chartText({"#TITLE t", "#BPM 150", "#00111:01", "#00212:0002"})},
        LineEndCase{"CrOnly", chartText({"#TITLE t", "#BPM 150", "#00111:01", "#00212:0002"}, "\r")},
        LineEndCase{"LfOnly", chartText({"#TITLE t", "#BPM 150", "#00111:01", "#00212:0002"}, "\n")},
        LineEndCase{"Mixed", latin("#TITLE t\n#BPM 150\r\n#00111:01\r#00212:0002\n")},
        LineEndCase{"NoBreakAfterLastLine", latin("#TITLE t\r\n#BPM 150\r\n#00111:01\r\n#00212:0002")},
        LineEndCase{"FreeTextAround",
                    latin("comment line\r\n#TITLE t\r\n\r\n*---\r\n#BPM 150\r\n#00111:01\r\n"
                          "#00212:0002\r\ntrailing words\r\n")},
        LineEndCase{"TextEndsAtNul", latin("#TITLE t\r\n#BPM 150\r\n#00111:01\r\n#00212:0002\r\n") +
                                         QByteArray(1, '\0') + latin("#00113:01\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- finishing ---------------------------------------------------------------------------

class FinishTest : public playertest::PlayerTest {
protected:
    // Writes the chart into the fixture's folder and runs PrepareChart, which fills chart and
    // playback.
    bool prepare(const QByteArray& text) { return PrepareChart(writeChart(QStringLiteral("c.bms"), text)); }

    // After finishing, bar lines are ordinary events on channel::kBarLine and carry their tick.
    std::vector<int> barLineTicks() const {
        std::vector<int> ticks;
        for (const PlayEvent& e : chart.PlayEvents)
            if (e.channel == channel::kBarLine) ticks.push_back(e.tick);
        return ticks;
    }
};

TEST_F(FinishTest, ThreeQuarterMeasureShortensWhatFollows) {
    ASSERT_TRUE(prepare(chartText({"#BPM 120", "#00102:0.75", "#00211:0001"})));
    const auto note = std::find_if(chart.PlayEvents.cbegin(), chart.PlayEvents.cend(),
                                   [](const PlayEvent& e) { return e.channel == 11; });
    ASSERT_NE(note, chart.PlayEvents.cend());
    // 192 ticks for measure 0, then 0.75 × 192 = 144 for measure 1, then the second of two slots
    // in measure 2 adds 96.
    EXPECT_EQ(note->tick, 192 + 144 + 96);
    // Data ends in measure 2, so bar lines stand at the starts of measures 0 to 4: 0, 192, 336,
    // 528 and 720.
    EXPECT_EQ(barLineTicks(), (std::vector<int>{0, 192, 336, 528, 720}));
}

TEST_F(FinishTest, BarLinesRunTwoMeasuresBeyondTheLastData) {
    ASSERT_TRUE(prepare(chartText({"#BPM 150", "#00111:01", "#00501:01"})));
    // The last data is in measure 5, and two measures are added after it.
    EXPECT_EQ(chart.MaxMeasure, 7);
    EXPECT_EQ(barLineTicks(), (std::vector<int>{0, 192, 384, 576, 768, 960, 1152, 1344}));
    // The last tick is the final bar line's, 7 × 192.
    EXPECT_EQ(chart.LastTick, 1344);
    EXPECT_EQ(chart.PlayEvents.back().channel, channel::kBarLine);
    // 1344 ticks at 150 BPM (0.12 ticks per ms).
    EXPECT_EQ(chart.TotalMs, 11200);
    EXPECT_EQ(chart.CurrentChart.Length, 11200);
}

TEST_F(FinishTest, EventsAreSortedAndTheSecondPlayerSoundsAsBackground) {
    ASSERT_TRUE(prepare(chartText({"#BPM 150", "#00221:01", "#00011:0002", "#00101:03"})));
    std::vector<std::pair<int, int>> ticksAndChannels;
    for (const PlayEvent& e : chart.PlayEvents)
        if (e.channel != channel::kBarLine) ticksAndChannels.emplace_back(e.tick, e.channel);
    // Channel 21 of measure 2 comes back as background channel 1 at tick 384. The order is by
    // tick, not by the order of lines in the file.
    EXPECT_EQ(ticksAndChannels, (std::vector<std::pair<int, int>>{{96, 11}, {192, 1}, {384, 1}}));
    EXPECT_TRUE(std::is_sorted(chart.PlayEvents.cbegin(), chart.PlayEvents.cend(),
                               [](const PlayEvent& a, const PlayEvent& b) { return a.tick < b.tick; }));
}

TEST_F(FinishTest, ChartWithoutBpmPlaysAtTheCustomaryTempo) {
    ASSERT_TRUE(prepare(chartText({"#TITLE no tempo", "#00111:01"})));
    EXPECT_FLOAT_EQ(chart.CurrentChart.BPM, kDefaultBPM);
    // Ticks per millisecond are the tempo over 1250: 130 / 1250 = 0.104.
    EXPECT_DOUBLE_EQ(playback.TicksPerMs, 130.0 / 1250.0);
    // Bar line of measure 3: 576 ticks at 130 BPM.
    EXPECT_EQ(chart.TotalMs, 5538);
}

TEST_F(FinishTest, LengthAgreesWithTheCataloguesScan) {
    // Mixes a channel 03 change, a channel 08 reference to an undefined tempo and a three-quarter
    // measure with another change in it, so that the player and the scan have to agree on each of
    // them.
    const QByteArray text = chartText(
        {"#BPM 142", "#00103:B4", "#00208:01", "#00302:0.75", "#00303:0078", "#00411:0101", "#00703:C8"});
    ASSERT_TRUE(prepare(text));
    BMSData scanned;
    scanChartText(text, scanned);
    // Guards against both lengths being zero and agreeing only for that reason.
    EXPECT_GT(chart.TotalMs, 0);
    EXPECT_EQ(chart.TotalMs, scanned.Length);
}

TEST_F(FinishTest, ChartWithNothingToPlayIsRefused) {
    // Channel 31 is dropped and a measure length is no object, so nothing is left to play and the
    // chart is refused.
    EXPECT_FALSE(prepare(chartText({"#BPM 150", "#WAV01 a.wav", "#00131:01", "#00102:0.5"})));
    // No events remain, not even bar lines.
    EXPECT_EQ(chart.EventCount(), 0);
}

TEST_F(FinishTest, HundredThousandNotesAreAllKept) {
    QByteArray text = chartText({"#BPM 180"});
    // 250 measures of 400 notes each.
    const QByteArray measure = QByteArray("01").repeated(400);
    for (int m = 0; m < 250; ++m)
        text += QByteArray("#") + QByteArray::number(m).rightJustified(3, '0') + "11:" + measure + "\r\n";
    ASSERT_TRUE(prepare(text));
    const auto notes = std::count_if(chart.PlayEvents.cbegin(), chart.PlayEvents.cend(),
                                     [](const PlayEvent& e) { return e.channel == 11; });
    EXPECT_EQ(notes, 100000);
    // The data ends in measure 249, so bar lines run through measure 251: 252 of them, one at the
    // start of each measure from 0 to 251.
    EXPECT_EQ(chart.EventCount(), 100000 + 252);
}

} // namespace
