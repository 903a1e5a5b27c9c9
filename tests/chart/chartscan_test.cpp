// The header scan over a chart's bytes: header lines, counts, the length
// from tempo changes, stops and measure lengths, the event sort, and real
// charts worked out by hand.
#include "chart/chartlength.h"
#include "chart/chartscan.h"
#include "chartwriter.h"
#include "recordprinter.h"
#include "support/cp932.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

using namespace std::string_view_literals;

namespace {

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The lines, each followed by the line end.
QByteArray chart(std::initializer_list<std::string_view> lines, std::string_view lineEnd = "\r\n") {
    QByteArray text;
    for (std::string_view line : lines)
        text += bytes(line) + bytes(lineEnd);
    return text;
}

QByteArray repeatedLines(const QByteArray& line, int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + "\r\n";
    return text;
}

BMSData scanned(QByteArrayView text) {
    BMSData entry;
    scanChartText(text, entry);
    return entry;
}

// ---- the scan over bytes ----------------------------------------------------

// A chart without #BPM plays at 130; with no data it lasts measures 0 to 2:
// 384 × 1250 / 130 = 3692.3 ms.
constexpr qint32 kEmptyAt130 = 3692;
// With data in measure 1, measures 0 to 3: 576 × 1250 / 130 = 5538.5 ms.
constexpr qint32 kMeasure1At130 = 5538;

struct ScanCase {
    const char* name;
    QByteArray text;
    BMSData expected;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartText : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ChartText, FillsTheEntry) {
    EXPECT_EQ(scanned(GetParam().text), GetParam().expected);
}

// Data up to measure 9 at 150 BPM: 12 measures of 192 ticks end at tick 2112,
// 2112 × 1250 / 150 = 17600 ms.
INSTANTIATE_TEST_SUITE_P(
    Length, ChartText,
    ::testing::Values(
        ScanCase{"NormalMeasuresToMeasure9", chart({"#BPM 150", "#00901:01"}), {.BPM = 150, .Length = 17600}},
        // Tempo 200 from the middle of measure 9 (tick 1824): o = -608,
        // (2112 + 608) × 1250 / 200 = 17000.
        ScanCase{"TempoChangeInMeasure9",
                 chart({"#BPM 150", "#00901:01", "#00903:00C8"}),
                 {.BPM = 150, .Length = 17000}},
        // Measure 2 is 144 ticks long: the last marker moves to 2064, 2064 × 1250 / 150.
        ScanCase{"ShortMeasureShiftsLaterMeasures",
                 chart({"#BPM 150", "#00202:0.75", "#00901:01"}),
                 {.BPM = 150, .Length = 17200}},
        // The tempo change moves to 1680 + 96 = 1776: o = -592, 2656 × 1250 / 200.
        ScanCase{"ShortMeasureMovesTempoChange",
                 chart({"#BPM 150", "#00202:0.75", "#00901:01", "#00903:00C8"}),
                 {.BPM = 150, .Length = 16600}},
        // Slots at 0 and 128 of three: 1600 ms at 100, then 256 ticks at 200 take 1600 ms.
        ScanCase{"TempoSlotsSpreadOverTheMeasure",
                 chart({"#BPM 100", "#00003:6400C8"}),
                 {.BPM = 100, .Length = 3200}},
        // 384 slots are half a tick apart: slot 5 lies at 2.5, which rounds to 2;
        // then (384 + 2) × 1250 / 200 = 2412.5 rounds to 2412.
        ScanCase{"HalfTickPositionAndLengthRoundToEven",
                 chart({"#BPM 100", "#00003:" + std::string(10, '0') + "C8" + std::string(756, '0')}),
                 {.BPM = 100, .Length = 2412}},
        // Two changes at tick 0: the sort puts the second line's change (96)
        // first, so 200 is the tempo that holds: 576 × 1250 / 200.
        ScanCase{"TempoChangesSharingATickFollowTheSort",
                 chart({"#BPM 100", "#00003:C8", "#00003:96", "#00101:01"}),
                 {.BPM = 100, .Length = 3600}},
        // 145.5 rounds to 146 (2112 × 1250 / 146 = 18082.2), 150.5 to 150.
        ScanCase{
            "BpmHalfRoundsUpToEven", chart({"#BPM 145.5", "#00901:01"}), {.BPM = 145.5f, .Length = 18082}},
        ScanCase{
            "BpmHalfRoundsDownToEven", chart({"#BPM 150.5", "#00901:01"}), {.BPM = 150.5f, .Length = 17600}},
        // Without a #BPM the chart plays at 130, and so its length is counted:
        // 2112 × 1250 / 130 = 20307.7.
        ScanCase{"NoBpmPlaysAtTheDefaultTempo",
                 chart({"#TITLE abc", "#00901:01"}),
                 {.Title = QStringLiteral("abc"), .Length = 20308}},
        // A tempo that is no positive number is no tempo either; the field keeps what was read.
        ScanCase{"NegativeBpmPlaysAtTheDefaultTempo",
                 chart({"#BPM -150", "#00901:01"}),
                 {.BPM = -150, .Length = 20308}},
        // 960 ticks at 130 (9230.8 ms), then 1152 at 100 (14400 ms).
        ScanCase{"NoBpmButTempoChange", chart({"#00503:64", "#00901:01"}), {.Length = 23631}},
        // No channel line at all: measures 0 to 2, 384 × 1250 / 150.
        ScanCase{"NoDataThreeMeasures", chart({"#BPM 150"}), {.BPM = 150, .Length = 3200}},
        // "1A" is channel 1, not a key channel; the measure still counts: 576 × 1250 / 150.
        ScanCase{"ChannelNumberEndsAtALetter",
                 chart({"#BPM 150", "#0011A:01010101"}),
                 {.BPM = 150, .Length = 4800}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Lines, ChartText,
    ::testing::Values(
        ScanCase{
            "FirstAndLastLineWithoutBreak",
            bytes("#TITLE abc\r\n#BPM 150\r\n#00901:01\r\n#GENRE pop"),
            {.Title = QStringLiteral("abc"), .Genre = QStringLiteral("pop"), .BPM = 150, .Length = 17600}},
        ScanCase{
            "CrLineEnds",
            bytes("#TITLE abc\r#BPM 150\r#00901:01\r#GENRE pop"),
            {.Title = QStringLiteral("abc"), .Genre = QStringLiteral("pop"), .BPM = 150, .Length = 17600}},
        ScanCase{
            "LfLineEnds",
            bytes("#TITLE abc\n#BPM 150\n#00901:01\n#GENRE pop\n"),
            {.Title = QStringLiteral("abc"), .Genre = QStringLiteral("pop"), .BPM = 150, .Length = 17600}},
        ScanCase{
            "MixedLineEnds",
            bytes("#TITLE abc\r\n#BPM 150\n#00901:01\r#GENRE pop\n\r\n"),
            {.Title = QStringLiteral("abc"), .Genre = QStringLiteral("pop"), .BPM = 150, .Length = 17600}},
        ScanCase{"LfFileStartingWithPlayer",
                 bytes("#PLAYER 1\n#BPM 150\n"),
                 {.BPM = 150, .Player = 1, .Length = 3200}},
        ScanCase{"OnlyLinesThatBeginWithHash",
                 chart({"x #TITLE abc", " #GENRE pop", "TITLE def", "#ARTIST me"}),
                 {.Artist = QStringLiteral("me"), .Length = kEmptyAt130}},
        ScanCase{"HashAloneSwallowsTheNextLine",
                 chart({"#", "#TITLE abc", "#GENRE pop"}),
                 {.Genre = QStringLiteral("pop"), .Length = kEmptyAt130}},
        ScanCase{"HashAloneSwallowsTheNextLf",
                 bytes("#\n#TITLE abc\n#GENRE pop\n"),
                 {.Genre = QStringLiteral("pop"), .Length = kEmptyAt130}},
        ScanCase{"HashAloneSwallowsTheNextCr",
                 bytes("#\r#TITLE abc\r#GENRE pop\r"),
                 {.Genre = QStringLiteral("pop"), .Length = kEmptyAt130}},
        ScanCase{"HashAloneAtTheEnd",
                 bytes("#TITLE abc\r\n#"),
                 {.Title = QStringLiteral("abc"), .Length = kEmptyAt130}},
        ScanCase{"NulEndsTheText",
                 bytes("#TITLE ab\0c\r\n#GENRE pop\r\n"sv),
                 {.Title = QStringLiteral("ab"), .Length = kEmptyAt130}},
        ScanCase{"EmptyText", QByteArray(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Headers, ChartText,
    ::testing::Values(
        ScanCase{"RandomAndRank",
                 chart({"#RANDOM 2", "#RANK 3"}),
                 {.Rank = 3, .RandomFlag = -1, .Length = kEmptyAt130}},
        ScanCase{"EveryTextField",
                 chart({"#TITLE t", "#ARTIST a", "#GENRE g", "#STAGEFILE s.bmp", "#MIDIFILE m.mid"}),
                 {.Title = QStringLiteral("t"),
                  .Artist = QStringLiteral("a"),
                  .Genre = QStringLiteral("g"),
                  .Midi = QStringLiteral("m.mid"),
                  .Length = kEmptyAt130,
                  .StageBmp = QStringLiteral("s.bmp")}},
        ScanCase{"EveryNumberField",
                 chart({"#PLAYER 3", "#PLAYLEVEL 12", "#RANK 2", "#VOLWAV 80", "#TOTAL 250", "#BPM 133.25"}),
                 {.BPM = 133.25f,
                  .Player = 3,
                  .PlayLevel = 12,
                  .Rank = 2,
                  .VolWav = 80,
                  .Total = 250,
                  .Length = 3609}},
        ScanCase{"CaseAndSeparatorDoNotMatter",
                 chart({"#title:xyz", "#Artist\tsomeone", "#genre   spaced out  "}),
                 {.Title = QStringLiteral("xyz"),
                  .Artist = QStringLiteral("someone"),
                  .Genre = QStringLiteral("spaced out"),
                  .Length = kEmptyAt130}},
        ScanCase{"FullWidthSeparatorIsOneCharacter",
                 chart({"#TITLE\x81\x40xyz"}),
                 {.Title = QStringLiteral("xyz"), .Length = kEmptyAt130}},
        ScanCase{"LaterLinesOverwrite",
                 chart({"#TITLE a", "#TITLE b", "#GENRE g", "#GENRE"}),
                 {.Title = QStringLiteral("b"), .Length = kEmptyAt130}},
        ScanCase{"NumbersThatDoNotFitLeaveTheField",
                 chart({"#PLAYER 256", "#PLAYLEVEL -1", "#TOTAL 32768", "#VOLWAV 1e3", "#BPM 1e39", "#RANK x",
                        "#RANK 1 2", "#RANK 1,0"}),
                 {.Length = kEmptyAt130}},
        ScanCase{"FailedConversionKeepsEarlierValue",
                 chart({"#PLAYLEVEL 7", "#PLAYLEVEL 300", "#BPM 150", "#BPM01 200", "#BPM fast", "#TOTAL 5",
                        "#TOTAL"}),
                 {.BPM = 150, .PlayLevel = 7, .Total = 5, .Length = 3200}},
        ScanCase{
            "HalvesRoundToEven",
            chart({"#PLAYER 1.5", "#PLAYLEVEL 2.5", "#RANK 0.5", "#TOTAL -300.5", "#VOLWAV 254.5"}),
            {.Player = 2, .PlayLevel = 2, .Rank = 0, .VolWav = 254, .Total = -300, .Length = kEmptyAt130}},
        ScanCase{"NumberForms",
                 chart({"#PLAYER +2", "#PLAYLEVEL 1.2e1", "#TOTAL .5e3", "#VOLWAV 7."}),
                 {.Player = 2, .PlayLevel = 12, .VolWav = 7, .Total = 500, .Length = kEmptyAt130}}),
    [](const auto& info) { return std::string(info.param.name); });

// Charts of today; the features table of the player's tests checks them with
// the times the player gives their sounds.
INSTANTIATE_TEST_SUITE_P(
    LaterFormat, ChartText,
    ::testing::Values(
        // In UTF-8 あ and い are a character each: ten characters, one slot
        // past the first. Read as code page 932 their six bytes would be three.
        ScanCase{"Utf8KeySlotsCountCharacters",
                 chart({"#00111:01あい"}),
                 {.Length = kMeasure1At130, .KeySlotCount = 1}},
        // A byte order mark promises UTF-8; a byte that breaks it is replaced.
        ScanCase{"ByteOrderMarkWithABrokenSequence",
                 bytes("\xEF\xBB\xBF#TITLE a") + '\xFF' + bytes("b\r\n"),
                 {.Title = QStringLiteral("a\uFFFDb"), .Length = kEmptyAt130}},
        // Tempos so small or large that the time arithmetic would overflow
        // are passed over: 120 holds, 576 ticks take 6000 ms.
        ScanCase{"ExtremeTemposAreIgnored",
                 chart({"#BPM 120", "#BPM01 1e-300", "#EXBPM02 1e300", "#00008:0102", "#00111:01"}),
                 {.BPM = 120, .Length = 6000}},
        // Channel 03 and 08 changes on one tick share one table and are
        // sorted as two 03 changes would be: the later line's tempo (96, 150)
        // comes first, so 200 holds from tick 0: 576 × 1250 / 200.
        ScanCase{"TempoChangesOfBothChannelsShareTheSort",
                 chart({"#BPM 100", "#BPM01 150", "#00003:C8", "#00008:01", "#00101:01"}),
                 {.BPM = 100, .Length = 3600}},
        // Outside a #RANDOM block #IF means nothing: every line is read, and
        // without a #RANDOM line the chart has no random flag.
        ScanCase{"ControlLinesOutsideABlockAreNotInterpreted",
                 chart({"#SETRANDOM 2", "#IF 2", "#TITLE a", "#ENDIF", "#ELSE", "#GENRE g", "#ENDRANDOM"}),
                 {.Title = QStringLiteral("a"), .Genre = QStringLiteral("g"), .Length = kEmptyAt130}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Counts, ChartText,
                         ::testing::Values(
                             // Per line one less than its two-character slots: 01000100 adds 3, 01 adds 0.
                             ScanCase{"KeySlotsAndSevenKeys",
                                      chart({"#00111:01000100", "#00118:01"}),
                                      {.Line7Flag = -1, .Length = kMeasure1At130, .KeySlotCount = 3}},
                             ScanCase{"OnlyTheFirstPlayersKeyChannels",
                                      chart({"#00111:01010101", "#00112:01010101", "#00113:01010101",
                                             "#00114:01010101", "#00115:01010101", "#00116:01010101",
                                             "#00117:01010101", "#00118:01010101", "#00119:01010101",
                                             "#00121:01010101", "#00101:01010101"}),
                                      {.Line7Flag = -1, .Length = kMeasure1At130, .KeySlotCount = 24}},
                             // Long notes of a key count as its notes: 58 is the long-note
                             // channel of the sixth key, 51 of the first, 68 of the second
                             // player's sixth.
                             ScanCase{"LongNoteChannelsCountAsTheirKeys",
                                      chart({"#00151:01000100", "#00158:0101", "#00168:01010101"}),
                                      {.Line7Flag = -1, .Length = kMeasure1At130, .KeySlotCount = 4}},
                             ScanCase{"KeysSixAndSevenOnlyAsLongNotesMakeASevenKeyChart",
                                      chart({"#00111:01", "#00159:0000"}),
                                      {.Line7Flag = -1, .Length = kMeasure1At130, .KeySlotCount = 1}},
                             ScanCase{"KeySlotsCountDoubleByteCharactersOnce",
                                      chart({"#00111:01\x82\xa0\x82\xa0"}),
                                      {.Length = kMeasure1At130, .KeySlotCount = 1}},
                             ScanCase{"KeySlotsAbove32767LeaveZero",
                                      repeatedLines("#00111:" + QByteArray(2 * 2049, '1'), 16),
                                      {.Length = kMeasure1At130, .KeySlotCount = 0}},
                             ScanCase{"KeySlotsUpTo32767",
                                      repeatedLines("#00111:" + QByteArray(2 * 2049, '1'), 15) +
                                          repeatedLines("#00111:" + QByteArray(2 * 2048, '1'), 1),
                                      {.Length = kMeasure1At130, .KeySlotCount = 32767}},
                             ScanCase{"WavAndBmpLines255",
                                      repeatedLines("#WAV01 a.wav", 255) + repeatedLines("#bmp01 b.bmp", 255),
                                      {.WavCount = 255, .BmpCount = 255, .Length = kEmptyAt130}},
                             ScanCase{"WavLines300LeaveZero",
                                      repeatedLines("#WAV01 a.wav", 300) + repeatedLines("#BMP01 b.bmp", 256),
                                      {.Length = kEmptyAt130}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartTextValues, AreDecodedFromCodePage932) {
    // ソ and 表 end in the byte of "\"; ｱﾙﾌｧ is half-width katakana.
    const QString title = QStringLiteral("ソフト表現 ～第2章～");
    const QString artist = QStringLiteral("ｱﾙﾌｧ");
    const BMSData entry =
        scanned("#TITLE " + cp932::encode(title) + "\r\n#ARTIST " + cp932::encode(artist) + "\r\n");
    EXPECT_EQ(entry.Title, title);
    EXPECT_EQ(entry.Artist, artist);
}

TEST(ChartTextValues, KeepTheBytesOfTextsInAnotherEncoding) {
    // Latin-1 with bytes that are no character of code page 932, and ≒ in its
    // NEC form: the list file gets the very bytes of the chart.
    const QByteArray title = bytes("Caf\xE9 \x80\xA0 \x87\x90");
    const BMSData entry = scanned("#TITLE " + title + "\r\n");
    EXPECT_EQ(cp932::encode(entry.Title).toHex(' '), title.toHex(' '));
}

TEST(ChartTextValues, FillTheEntryInPlace) {
    BMSData entry;
    entry.Title = QStringLiteral("kept");
    entry.BPM = 120;
    entry.WavCount = 7;
    scanChartText(chart({"#BPM fast", "#GENRE g", "#00001:01"}) + repeatedLines("#WAV01 a.wav", 256), entry);
    EXPECT_EQ(entry.Title, QStringLiteral("kept"));
    EXPECT_EQ(entry.Genre, QStringLiteral("g"));
    EXPECT_EQ(entry.BPM, 120.0f);
    EXPECT_EQ(entry.WavCount, 7);
    EXPECT_EQ(entry.Length, 384 * 1250 / 120);
}

// ---- more events than the classic table of 1001 -------------------------------

TEST(LongCharts, DataUpToMeasure999) {
    // 1002 markers; the last at 1001 × 192 = 192192; × 1250 / 120 = 2002000.
    EXPECT_EQ(scanned(chart({"#BPM 120", "#99901:01"})).Length, 2002000);
    // 240 from measure 500 (tick 96000): 1000000 ms for the first 500 measures,
    // then 96192 ticks at 240 take 501000 ms.
    EXPECT_EQ(scanned(chart({"#BPM 120", "#99901:01", "#50003:F0"})).Length, 1501000);
}

TEST(LongCharts, ThousandsOfTempoChanges) {
    // Measures 0 to 98 with 30 changes to 240 each (2970 events), back to 120
    // at measure 99: 19008 ticks at 240 take 99000 ms, the last 384 ticks
    // (to the end of measure 101) at 120 take 4000 ms.
    QByteArray text = "#BPM 120\r\n";
    for (int m = 0; m <= 98; ++m)
        text += "#" + QByteArray::number(m).rightJustified(3, '0') + "03:" + QByteArray("F0").repeated(30) +
                "\r\n";
    text += "#09903:78\r\n";
    EXPECT_EQ(scanned(text).Length, 103000);
}

// ---- the sort ------------------------------------------------------------------

ChartEvent tempoAt(int tick, quint8 tempo) {
    return {tick, qint16(tick / 192), ChartEvent::kTempoChange, tempo};
}
ChartEvent markerOf(int measure) {
    return {measure * 192, qint16(measure), ChartEvent::kMeasureMarker, 0};
}

TEST(EventSort, EqualTicksTakeTheOrderOfTheQuicksort) {
    // Worked through by hand: the first partition exchanges slots 0 and 2 and
    // stops with both cursors on slot 1, which leaves A behind B.
    std::vector<ChartEvent> events = {tempoAt(0, 0xA), tempoAt(0, 0xB), markerOf(0),
                                      markerOf(1),     markerOf(2),     markerOf(3)};
    sortEventsByTick(events);
    const std::vector<ChartEvent> expected = {markerOf(0), tempoAt(0, 0xB), tempoAt(0, 0xA),
                                              markerOf(1), markerOf(2),     markerOf(3)};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].tick, expected[i].tick) << "slot " << i;
        EXPECT_EQ(events[i].channel, expected[i].channel) << "slot " << i;
        EXPECT_EQ(events[i].value, expected[i].value) << "slot " << i;
    }
}

TEST(EventSort, LargeTablesEndInTickOrder) {
    // Descending, then a saw tooth: orders that a careless quicksort takes
    // quadratic time or unbounded stack on.
    std::vector<ChartEvent> events;
    for (int i = 200000; i > 0; --i)
        events.push_back(tempoAt(i % 192000, quint8(i % 251)));
    for (int i = 0; i < 100000; ++i)
        events.push_back(tempoAt((i % 2 ? i : 100000 - i), quint8(i % 7)));
    std::vector<int> ticksBefore;
    for (const ChartEvent& e : events)
        ticksBefore.push_back(e.tick);
    sortEventsByTick(events);
    std::vector<int> ticksAfter;
    for (const ChartEvent& e : events)
        ticksAfter.push_back(e.tick);
    std::sort(ticksBefore.begin(), ticksBefore.end());
    EXPECT_EQ(ticksAfter, ticksBefore);
}

// ---- real charts ----------------------------------------------------------------

struct RealChart {
    const char* name;
    const char* file;
    BMSData expected;
};

void PrintTo(const RealChart& c, std::ostream* os) {
    *os << c.file;
}

class RealCharts : public ::testing::TestWithParam<RealChart> {};

TEST_P(RealCharts, GiveTheValuesReadFromTheirText) {
    QFile f(QStringLiteral(VESK_TEST_DATA_DIR "/charts/") + QString::fromUtf8(GetParam().file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << GetParam().file;
    EXPECT_EQ(scanned(f.readAll()), GetParam().expected);
}

// Worked out from the files by hand; all of them have LF line ends.
INSTANTIATE_TEST_SUITE_P(
    Corpus, RealCharts,
    ::testing::Values(
        // Measure 1 doubled, measure 2 three quarters: measure starts 0, 192,
        // 576, 720, 912, 1104; 1104 × 1250 / 150. Key slots 7 + 3 + 1 + 7.
        RealChart{"Bar",
                  "lunaticvibesf/bar.bms",
                  {.Title = QStringLiteral("title"),
                   .BPM = 150,
                   .Player = 1,
                   .Rank = 3,
                   .Length = 9200,
                   .KeySlotCount = 18}},
        // Half measures of 96 ticks: 800 ms at 150, 685.7 at 175 (AF), 600 at
        // 200 (C8), 480 at 250 (FA), 400 at #BPM01 300, 1,200,000 at #BPM02
        // 0.1 (96 × 1250 / 0.1), then two measures at 150 (96) take 3200:
        // 1,206,165.7 in all. The #BPMxx lines leave the starting tempo alone.
        RealChart{"TempoChanges",
                  "lunaticvibesf/bpm.bms",
                  {.Title = QStringLiteral("title"),
                   .BPM = 150,
                   .Player = 1,
                   .Rank = 3,
                   .Length = 1206166,
                   .KeySlotCount = 7}},
        // Stops of 48 (at position 24), 96 (at 72) and 192 (at 168) in
        // measure 1 at 150 BPM: 336 ticks, 2800 ms, on top of measures 0 to 3
        // (768 ticks, 6400 ms). Key slots 3 + 1 + 3 + 3.
        RealChart{"Stops",
                  "lunaticvibesf/stop.bms",
                  {.Title = QStringLiteral("title"),
                   .BPM = 150,
                   .Player = 1,
                   .Rank = 3,
                   .Length = 9200,
                   .KeySlotCount = 10}},
        // Of the two #BMP01 lines only that of #IF 1 counts.
        // Without #BPM at 130: measures 0 to 3, 576 × 1250 / 130 = 5538.5.
        RealChart{"RandomWithoutBpm",
                  "lunaticvibesf/random_in_header.bms",
                  {.RandomFlag = -1, .BmpCount = 2, .Length = 5538}},
        // Measures 0 to 4: 768 × 1250 / 150. The #IF 2 branches that hold the
        // seven-key channels are skipped: key slots 20 in measure 1, 8 × 5 in
        // measure 2, and no seventh key.
        RealChart{"RandomSevenKeys",
                  "lunaticvibesf/random_5k_7k.bme",
                  {.Title = QStringLiteral("title"),
                   .BPM = 150,
                   .RandomFlag = -1,
                   .Length = 6400,
                   .KeySlotCount = 60}},
        RealChart{"RankHard",
                  "lunaticvibesf/rank_hard.bms",
                  {.Title = QStringLiteral("title"),
                   .BPM = 150,
                   .Rank = 1,
                   .Line7Flag = -1,
                   .Length = 6400,
                   .KeySlotCount = 84}},
        // All of it is well-formed UTF-8, with the title above 0x7F.
        RealChart{"Utf8Title",
                  "lunaticvibesf/5k_世界.bms",
                  {.Title = QStringLiteral("ザ・ワールド"), .BPM = 150, .Length = 6400, .KeySlotCount = 11}},
        // Lower-case commands; measures 0 to 5 at 180: 960 × 1250 / 180 = 6666.7.
        RealChart{"LowerCase",
                  "angolmois/invisible.bms",
                  {.Title = QStringLiteral("invisible note test"),
                   .Artist = QStringLiteral("echoless"),
                   .BPM = 180,
                   .Player = 1,
                   .WavCount = 3,
                   .Length = 6667}},
        // Channel 1D is channel 1; measures 0 to 3: 576 × 1250 / 180.
        RealChart{"LongNotes",
                  "angolmois/longnote-followed-by-bomb.bml",
                  {.Title = QStringLiteral("Longnote directly followed by bomb"),
                   .Artist = QStringLiteral("echoless"),
                   .BPM = 180,
                   .Player = 1,
                   .WavCount = 2,
                   .Length = 4000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealisticCharts, GiveWhatTheWriterPutIn) {
    for (quint32 seed : {1u, 2u, 3u}) {
        const testsupport::RealisticChart chart = testsupport::makeRealisticChart(seed);
        const BMSData entry = scanned(chart.bytes);
        EXPECT_EQ(entry.Title, chart.title) << seed;
        EXPECT_EQ(entry.WavCount, chart.wavLines <= 255 ? chart.wavLines : 0) << seed;
        EXPECT_EQ(entry.BmpCount, chart.bmpLines) << seed;
        EXPECT_EQ(entry.Player, 1) << seed;
        EXPECT_GT(entry.Length, 0) << seed;
    }
}

} // namespace
