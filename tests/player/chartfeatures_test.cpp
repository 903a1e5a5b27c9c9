// Charts that use the later parts of the format (UTF-8 texts, tempos and stops
// named on channels 08 and 09, long notes, random blocks), read by the
// catalogue's header scan and played by the player on the fake clock: the
// entry, and the time of every sound after the chart's start, worked out by
// hand in each case's comment. The player's length is the entry's.
#include "chart/chartscan.h"
#include "player/loader.h"
#include "player/scheduler.h"
#include "playerfixture.h"
#include "support/cp932.h"

#include <ostream>

using namespace modBMPlay;
using playertest::chartText;
using playertest::latin;

namespace {

struct Sound {
    int sample;
    double ms; // after the chart's start
};

void PrintTo(const Sound& s, std::ostream* os) {
    *os << "{sample " << s.sample << " at " << s.ms << " ms}";
}

struct FeatureCase {
    const char* name;
    QByteArray text;
    BMSData entry;
    std::vector<Sound> sounds;
};

void PrintTo(const FeatureCase& c, std::ostream* os) {
    *os << c.name;
}

// The sounds a finished chart makes: played from its start to its end on the
// fake clock, in steps of the play loop's rest.
class PlayedChart : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        initSound();
        for (const char* name : {"a.wav", "b.wav", "ドラム.wav", "드럼.wav"})
            writeTone(QString::fromUtf8(name));
    }

    std::vector<Sound> playToTheEnd() {
        SeekTo(0, true);
        // The clock reading at the chart's time 0.
        const qint64 origin = playback.StartTick;
        while (!playback.StopRequested) {
            now += kPlayLoopRestMs;
            SchedulerStep();
        }
        std::vector<Sound> sounds;
        for (const auto& play : device->plays)
            sounds.push_back({play.n, play.dueMs - double(origin)});
        return sounds;
    }

    static void expectSounds(const std::vector<Sound>& played, const std::vector<Sound>& expected) {
        ASSERT_EQ(played.size(), expected.size()) << ::testing::PrintToString(played);
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].sample, expected[i].sample) << "sound " << i;
            EXPECT_NEAR(played[i].ms, expected[i].ms, 0.001) << "sound " << i;
        }
    }
};

class ChartFeatures : public PlayedChart, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(ChartFeatures, ScanAndPlayAsWorkedOut) {
    const FeatureCase& c = GetParam();
    BMSData scanned;
    scanChartText(c.text, scanned);
    EXPECT_EQ(scanned, c.entry);

    ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("c.bms"), c.text)));
    EXPECT_EQ(chart.CurrentChart.Title, c.entry.Title);
    EXPECT_EQ(chart.TotalMs, scanned.Length);
    expectSounds(playToTheEnd(), c.sounds);
}

// At 120 BPM a tick lasts 1250 / 120 ms and a measure 2000 ms; a chart lasts
// two measures beyond its last data.
const QByteArray kUtf8Chart = "#TITLE 世界\r\n#ARTIST 작곡가\r\n#BPM 120\r\n#WAV01 ドラム.wav\r\n"
                              "#WAV02 드럼.wav\r\n#00111:0102\r\n";
const BMSData kUtf8Entry{.Title = QStringLiteral("世界"),
                         .Artist = QStringLiteral("작곡가"),
                         .BPM = 120,
                         .WavCount = 2,
                         .Length = 6000,
                         .KeySlotCount = 1};

INSTANTIATE_TEST_SUITE_P(
    Encoding, ChartFeatures,
    ::testing::Values(
        // The keysounds named in Japanese and Korean are found; the text
        // after the byte order mark is the first line.
        FeatureCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + kUtf8Chart, kUtf8Entry, {{1, 2000}, {2, 3000}}},
        FeatureCase{"Utf8WithoutByteOrderMark", kUtf8Chart, kUtf8Entry, {{1, 2000}, {2, 3000}}},
        // ソフト and ドラム in code page 932, which is no UTF-8.
        FeatureCase{"Cp932StaysCp932",
                    chartText({"#TITLE \x83\x5C\x83\x74\x83\x67", "#BPM 120",
                               "#WAV01 \x83\x68\x83\x89\x83\x80.wav", "#00111:01"}),
                    {.Title = QStringLiteral("ソフト"), .BPM = 120, .WavCount = 1, .Length = 6000},
                    {{1, 2000}}},
        // ﾃｽﾄ: its first two bytes happen to be a UTF-8 character, the third not.
        FeatureCase{"HalfWidthKatakanaThatBeginsLikeUtf8",
                    chartText({"#TITLE \xC3\xBD\xC4", "#BPM 120", "#WAV01 a.wav", "#00111:01"}),
                    {.Title = QStringLiteral("ﾃｽﾄ"), .BPM = 120, .WavCount = 1, .Length = 6000},
                    {{1, 2000}}},
        // The byte after the NUL is no UTF-8: the whole file is code page
        // 932, and é (C3 A9) reads as ﾃｩ.
        FeatureCase{"ByteAfterTheNulDecides",
                    chartText({"#TITLE caf\xC3\xA9", "#BPM 120", "#WAV01 a.wav", "#00111:01"}) +
                        QByteArray(1, '\0') + "\xFF",
                    {.Title = QStringLiteral("cafﾃｩ"), .BPM = 120, .WavCount = 1, .Length = 6000},
                    {{1, 2000}}},
        // U+3000 is one character, as its code-page-932 form is: the title
        // starts right after it.
        FeatureCase{"FullWidthSeparatorIsOneCharacter",
                    chartText({"#TITLE\xE3\x80\x80歌", "#BPM 120", "#WAV01 a.wav", "#00111:01"}),
                    {.Title = QStringLiteral("歌"), .BPM = 120, .WavCount = 1, .Length = 6000},
                    {{1, 2000}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Tempo, ChartFeatures,
    ::testing::Values(
        // 240.5 from tick 192 (2000 ms): a tick then lasts 1250 / 240.5 =
        // 5.1975 ms, so ticks 288 and 384 come 498.96 and 997.92 ms later,
        // and the end (tick 768) 2993.76 ms later: 4993.76.
        FeatureCase{
            "ExtendedTempo",
            chartText({"#BPM 120", "#BPM01 240.5", "#WAV01 a.wav", "#00108:01", "#00111:0101", "#00211:01"}),
            {.BPM = 120, .WavCount = 1, .Length = 4994, .KeySlotCount = 1},
            {{1, 2000}, {1, 2498.9605}, {1, 2997.9210}}},
        // #BPMAB and #EXBPMab name one tempo, and the later one (240) holds
        // from tick 0: 192 ticks take 1000 ms, the 576 of the chart 3000.
        FeatureCase{
            "LaterDefinitionWinsAndIdsIgnoreCase",
            chartText({"#BPM 120", "#BPMAB 60", "#EXBPMab 240", "#WAV01 a.wav", "#00008:aB", "#00111:01"}),
            {.BPM = 120, .WavCount = 1, .Length = 3000},
            {{1, 1000}}},
        // Above 255, where channel 03 cannot go: 300 from tick 0.
        FeatureCase{"TempoAbove255",
                    chartText({"#BPM 120", "#BPM01 300", "#WAV01 a.wav", "#00008:01", "#00111:01"}),
                    {.BPM = 120, .WavCount = 1, .Length = 2400},
                    {{1, 800}}},
        // A tempo of 0, one that is no number, and one never defined: all
        // three are passed over and 120 holds.
        FeatureCase{
            "UnusableTempoReferencesAreIgnored",
            chartText({"#BPM 120", "#BPM01 0", "#BPM02 fast", "#WAV01 a.wav", "#00008:010203", "#00111:01"}),
            {.BPM = 120, .WavCount = 1, .Length = 6000},
            {{1, 2000}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Stop, ChartFeatures,
                         ::testing::Values(
                             // The note at the stop's tick (192, 2000 ms) sounds first; then 192
                             // 192nds at 120 BPM halt the chart for 2000 ms, and tick 384 comes
                             // at 2000 + 2000 + 2000. The end, tick 768: 8000 + 2000.
                             FeatureCase{"StopOf192At120",
                                         chartText({"#BPM 120", "#STOP01 192", "#WAV01 a.wav", "#WAV02 b.wav",
                                                    "#00109:01", "#00111:01", "#00211:02"}),
                                         {.BPM = 120, .WavCount = 2, .Length = 10000},
                                         {{1, 2000}, {2, 6000}}},
                             // The change to 240 on the stop's own tick sets the stop's tempo: it
                             // lasts 1000 ms, and so does the next measure.
                             FeatureCase{"StopRunsAtTheTempoOfItsTick",
                                         chartText({"#BPM 120", "#STOP01 192", "#WAV01 a.wav", "#WAV02 b.wav",
                                                    "#00109:01", "#00103:F0", "#00111:01", "#00211:02"}),
                                         {.BPM = 120, .WavCount = 2, .Length = 6000},
                                         {{1, 2000}, {2, 4000}}},
                             // Measure 1 is half long (96 ticks, 1000 ms), yet the stop still
                             // lasts 2000 ms: measure 2 starts at 2000 + 2000 + 1000, and the end
                             // (tick 672) comes at 7000 + 2000.
                             FeatureCase{"MeasureFactorDoesNotStretchAStop",
                                         chartText({"#BPM 120", "#STOP01 192", "#WAV01 a.wav", "#WAV02 b.wav",
                                                    "#00102:0.5", "#00109:01", "#00111:01", "#00211:02"}),
                                         {.BPM = 120, .WavCount = 2, .Length = 9000},
                                         {{1, 2000}, {2, 5000}}},
                             // A stop of 0 and one never defined halt nothing.
                             FeatureCase{"UnusableStopsAreIgnored",
                                         chartText({"#BPM 120", "#STOP01 0", "#WAV01 a.wav", "#WAV02 b.wav",
                                                    "#00109:0102", "#00111:01", "#00211:02"}),
                                         {.BPM = 120, .WavCount = 2, .Length = 8000},
                                         {{1, 2000}, {2, 4000}}}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    LongNote, ChartFeatures,
    ::testing::Values(
        // Start at tick 192, end at 288: only the start sounds.
        FeatureCase{"PairOnChannel51",
                    chartText({"#BPM 120", "#WAV01 a.wav", "#WAV02 b.wav", "#00151:0102"}),
                    {.BPM = 120, .WavCount = 2, .Length = 6000, .KeySlotCount = 1},
                    {{1, 2000}}},
        // Pairs follow the ticks, not the lines: the measure 2 line comes
        // first in the file, yet the start is at tick 192 and the end at 384;
        // the next start, at tick 480 (5000 ms), sounds too.
        FeatureCase{"PairsFollowTheTicks",
                    chartText({"#BPM 120", "#WAV01 a.wav", "#WAV02 b.wav", "#00251:0201", "#00151:01"}),
                    {.BPM = 120, .WavCount = 2, .Length = 8000, .KeySlotCount = 1},
                    {{1, 2000}, {1, 5000}}},
        // The second player's long notes sound as background.
        FeatureCase{"PairOnChannel61",
                    chartText({"#BPM 120", "#WAV01 a.wav", "#WAV02 b.wav", "#00161:0102"}),
                    {.BPM = 120, .WavCount = 2, .Length = 6000},
                    {{1, 2000}}},
        // 02 ends the note that 01 began (tick 288): it is silent.
        FeatureCase{
            "LnobjEndIsSilent",
            chartText({"#BPM 120", "#LNOBJ 02", "#WAV01 a.wav", "#WAV02 b.wav", "#00111:0102", "#00211:02"}),
            {.BPM = 120, .WavCount = 2, .Length = 8000, .KeySlotCount = 1},
            {{1, 2000}}},
        // The id is read in base 36: ZZ ends the note, while 0Z, which a
        // hexadecimal reading takes for the same object (both are 0), is no
        // end and sounds as sample 0 at tick 320.
        FeatureCase{"LnobjIsABase36Id",
                    chartText({"#BPM 120", "#LNOBJ zz", "#WAV00 b.wav", "#WAV01 a.wav", "#00111:01ZZ0Z"}),
                    {.BPM = 120, .WavCount = 2, .Length = 6000, .KeySlotCount = 2},
                    {{1, 2000}, {0, 3333.3333}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Random, ChartFeatures,
    ::testing::Values(
        // Branch 2 holds ten more measures (up to measure 11); the chart
        // plays branch 1 and ends after measure 3: 576 ticks, 6000 ms.
        FeatureCase{"BranchTwoHoldsTenExtraMeasures",
                    chartText({"#BPM 120",  "#WAV01 a.wav", "#WAV02 b.wav", "#RANDOM 2", "#IF 1",
                               "#00111:01", "#ENDIF",       "#IF 2",        "#00211:02", "#00311:02",
                               "#00411:02", "#00511:02",    "#00611:02",    "#00711:02", "#00811:02",
                               "#00911:02", "#01011:02",    "#01111:02",    "#ENDIF",    "#ENDRANDOM"}),
                    {.BPM = 120, .RandomFlag = -1, .WavCount = 2, .Length = 6000},
                    {{1, 2000}}},
        // #ELSEIF 1 after #IF 2, and not the #ELSE after it.
        FeatureCase{"ElseIfAndElseFollowTheValueOne",
                    chartText({"#BPM 120", "#WAV01 a.wav", "#WAV02 b.wav", "#RANDOM 3", "#IF 2", "#00311:02",
                               "#ELSEIF 1", "#00111:01", "#ELSE", "#00411:02", "#ENDIF", "#IF 3", "#00511:02",
                               "#ELSE", "#00211:01", "#ENDIF", "#ENDRANDOM"}),
                    {.BPM = 120, .RandomFlag = -1, .WavCount = 2, .Length = 8000},
                    {{1, 2000}, {1, 4000}}},
        // A block inside a branch not taken is not taken at all, however its
        // own branches go; the outer block is never closed, and the line
        // after its last #ENDIF (measure 2) still plays.
        FeatureCase{
            "NestedAndUnclosedBlocks",
            chartText({"#BPM 120", "#WAV01 a.wav", "#WAV02 b.wav", "#RANDOM 2", "#IF 2", "#RANDOM 2", "#IF 1",
                       "#00511:02", "#ENDIF", "#ENDRANDOM", "#ELSE", "#00111:01", "#RANDOM 2", "#IF 1",
                       "#00311:01", "#ENDIF", "#ENDRANDOM", "#ENDIF", "#00211:01"}),
            {.BPM = 120, .RandomFlag = -1, .WavCount = 2, .Length = 10000},
            {{1, 2000}, {1, 4000}, {1, 6000}}},
        // Skipped lines change no field: neither the title nor the tempo.
        FeatureCase{
            "SkippedLinesChangeNoField",
            chartText({"#TITLE kept", "#BPM 120", "#WAV01 a.wav", "#RANDOM 2", "#IF 2", "#TITLE other",
                       "#BPM 60", "#WAV01 b.wav", "#ENDIF", "#ENDRANDOM", "#00111:01"}),
            {.Title = QStringLiteral("kept"), .BPM = 120, .RandomFlag = -1, .WavCount = 1, .Length = 6000},
            {{1, 2000}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- real charts ----------------------------------------------------------------

struct RealChartCase {
    const char* name;
    const char* file; // under tests/data/charts
    // Lines added at the end: the charts of a player's own tests name no
    // keysounds, and these make their notes heard.
    const char* keysounds;
    std::vector<Sound> sounds;
};

void PrintTo(const RealChartCase& c, std::ostream* os) {
    *os << c.file;
}

class RealCharts : public PlayedChart, public ::testing::WithParamInterface<RealChartCase> {};

TEST_P(RealCharts, PlayAsWorkedOutAndAsLongAsScanned) {
    const RealChartCase& c = GetParam();
    const QString source = QStringLiteral(VESK_TEST_DATA_DIR "/charts/") + QString::fromUtf8(c.file);
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << c.file;
    const QByteArray text = in.readAll() + c.keysounds;
    // Beside its own keysounds, when it has any; the file name kept.
    QString file = source;
    if (*c.keysounds) file = writeChart(QFileInfo(source).fileName(), text);
    BMSData scanned;
    scanChartText(text, scanned);
    ASSERT_TRUE(PrepareChart(file));
    EXPECT_EQ(chart.TotalMs, scanned.Length);
    EXPECT_EQ(chart.CurrentChart.Title, scanned.Title);
    expectSounds(playToTheEnd(), c.sounds);
}

// At 150 BPM a tick lasts 8.333 ms and a measure 1600 ms; at 180 a measure
// lasts 1333.3 ms.
INSTANTIATE_TEST_SUITE_P(
    Corpus, RealCharts,
    ::testing::Values(
        // Measure 0: 96 ticks at 150 and 96 at 175 (800 + 685.71). Measure 1:
        // 48 ticks at 200 to the note at 240 (300 ms), 48 more to 288; 96 at
        // 250 (480) to 384. Measure 2: 300 (#BPM01), 200 ms per 48 ticks, to
        // 480; then #BPM02 0.1: 48 ticks take 600,000 ms.
        RealChartCase{"ExtendedTempo",
                      "lunaticvibesf/bpm.bms",
                      "#WAV01 a.wav\n#WAV02 b.wav\n",
                      {{1, 1485.7143},
                       {1, 1785.7143},
                       {1, 2085.7143},
                       {1, 2565.7143},
                       {2, 2565.7143},
                       {2, 2765.7143},
                       {2, 2965.7143},
                       {2, 602965.7143}}},
        // Stops of 48 at tick 216, 96 at 264 and 192 at 360 (400, 800 and
        // 1600 ms) push every later note back.
        RealChartCase{"Stops",
                      "lunaticvibesf/stop.bms",
                      "#WAV01 a.wav\n#WAV02 b.wav\n",
                      {{1, 1600},
                       {1, 2400},
                       {1, 3600},
                       {1, 4000},
                       {1, 6000},
                       {2, 6000},
                       {2, 6400},
                       {2, 6800},
                       {2, 7200}}},
        // Sixteen long notes on 51-59 and 61-69, one start every 48 ticks
        // from measure 1; no end sounds.
        RealChartCase{"LongNotes",
                      "lunaticvibesf/ln.bme",
                      "#WAV01 a.wav\n",
                      {{1, 1600},
                       {1, 2000},
                       {1, 2400},
                       {1, 2800},
                       {1, 3200},
                       {1, 3600},
                       {1, 4000},
                       {1, 4400},
                       {1, 4800},
                       {1, 5200},
                       {1, 5600},
                       {1, 6000},
                       {1, 6400},
                       {1, 6800},
                       {1, 7200},
                       {1, 7600}}},
        // The #IF 2 branches with channels 18 and 19 stay silent.
        RealChartCase{"RandomBranches",
                      "lunaticvibesf/random_5k_7k.bme",
                      "#WAV01 a.wav\n",
                      {{1, 1600},
                       {1, 1600},
                       {1, 1800},
                       {1, 2000},
                       {1, 2200},
                       {1, 2400},
                       {1, 3200},
                       {1, 3400},
                       {1, 3600},
                       {1, 3800},
                       {1, 4000},
                       {1, 4200}}},
        // A UTF-8 title, played under its own non-ASCII file name; channel
        // 14's nine characters hold four empty slots.
        RealChartCase{"Utf8Title",
                      "lunaticvibesf/5k_世界.bms",
                      "#WAV01 a.wav\n",
                      {{1, 1600}, {1, 2000}, {1, 2400}, {1, 3200}}},
        // A long note from measure 0 to measure 1 (and one to measure 2, with
        // an invisible note between): the start sounds, with the chart's own
        // keysound 11.
        RealChartCase{"LongNoteAsLastNote", "angolmois/longnote-lntype1-last.bml", "", {{0x11, 0}}},
        RealChartCase{"LongNoteInterleaved", "angolmois/longnote-lntype1-interleaved.bml", "", {{0x11, 0}}},
        // The mine line names channel "D1", which no reader takes.
        RealChartCase{"LongNoteFollowedByBomb", "angolmois/longnote-followed-by-bomb.bml", "", {{0x11, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
