// The note view's lanes and its table: which lanes a way of playing has and
// which channels they show, which way of playing a chart or a bmson mode hint
// asks for, the time of every note, long note, bar line and tempo change, and
// the searches that find what one frame shows.
#include "player/lanelayout.h"
#include "player/notetable.h"
#include "player/scheduler.h"
#include "playerfixture.h"

using namespace modBMPlay;
using playertest::chartText;
using playertest::readFinished;

namespace {

// Collects each lane's channel in layout order, so a whole layout can be compared against one
// expected left-to-right list.
std::vector<int> channelsOf(const LaneLayout& layout) {
    std::vector<int> channels;
    for (const Lane& lane : layout.lanes)
        channels.push_back(lane.channel);
    return channels;
}

// ---- lane layouts -----------------------------------------------------------

using L = NoteLook;

// One row of the lane layout table: a way of playing, its lane channels from left to right, and
// the look of each lane in the same order; name becomes the test's suffix.
struct LayoutCase {
    const char* name;
    KeyMode mode;
    std::vector<int> channels; // left to right
    std::vector<NoteLook> looks;
};

class LaneLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Checks that the layout repeats its mode, lists the channels and looks in order, and that laneOf
// inverts the channel list while giving -1 for any channel without a lane.
TEST_P(LaneLayouts, ShowTheKeysLeftToRightAsPlayersKnowThem) {
    const LayoutCase& c = GetParam();
    const LaneLayout layout = laneLayout(c.mode);
    EXPECT_EQ(layout.mode, c.mode);
    EXPECT_EQ(channelsOf(layout), c.channels);
    std::vector<NoteLook> looks;
    for (const Lane& lane : layout.lanes)
        looks.push_back(lane.look);
    EXPECT_EQ(looks, c.looks);
    // laneOf must return each channel's position in the list; in FiveKeys, for example, channel 16
    // gives lane 0 and channel 15 gives lane 5.
    for (size_t i = 0; i < c.channels.size(); ++i)
        EXPECT_EQ(layout.laneOf(c.channels[i]), int(i)) << "channel " << c.channels[i];
    // Background sounds never get a lane in any layout.
    EXPECT_EQ(layout.laneOf(channel::kBackground), -1);
    // Keyboard layouts give lanes to a run of consecutive channels from 11 (11 to 24 for fourteen
    // keys), so the free zone's missing lane is only checked in the other styles.
    if (c.mode.style != KeyMode::Style::Keyboard) {
        EXPECT_EQ(layout.laneOf(channel::kFreeZone), -1);
    }
    // Channels outside any plausible range, below zero or far above, must also give -1 rather than
    // a lane.
    EXPECT_EQ(layout.laneOf(-1), -1);
    EXPECT_EQ(layout.laneOf(200), -1);
}

// The last argument turns each case's name into the test's name, so a failing layout is reported
// by name.
INSTANTIATE_TEST_SUITE_P(
    Player, LaneLayouts,
    ::testing::Values(LayoutCase{"FiveKeys",
                                 kBeat5,
                                 {16, 11, 12, 13, 14, 15},
                                 {L::Scratch, L::WhiteKey, L::BlueKey, L::WhiteKey, L::BlueKey, L::WhiteKey}},
                      LayoutCase{"SevenKeys",
                                 kBeat7,
                                 {16, 11, 12, 13, 14, 15, 18, 19},
                                 {L::Scratch, L::WhiteKey, L::BlueKey, L::WhiteKey, L::BlueKey, L::WhiteKey,
                                  L::BlueKey, L::WhiteKey}},
                      // The second player's scratch is on the far right.
                      LayoutCase{"TenKeys",
                                 kBeat10,
                                 {16, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26},
                                 {L::Scratch, L::WhiteKey, L::BlueKey, L::WhiteKey, L::BlueKey, L::WhiteKey,
                                  L::WhiteKey, L::BlueKey, L::WhiteKey, L::BlueKey, L::WhiteKey, L::Scratch}},
                      LayoutCase{"FourteenKeys",
                                 kBeat14,
                                 {16, 11, 12, 13, 14, 15, 18, 19, 21, 22, 23, 24, 25, 28, 29, 26},
                                 {L::Scratch, L::WhiteKey, L::BlueKey, L::WhiteKey, L::BlueKey, L::WhiteKey,
                                  L::BlueKey, L::WhiteKey, L::WhiteKey, L::BlueKey, L::WhiteKey, L::BlueKey,
                                  L::WhiteKey, L::BlueKey, L::WhiteKey, L::Scratch}},
                      LayoutCase{"PopnNineButtons",
                                 kPopn9,
                                 {11, 12, 13, 14, 15, 22, 23, 24, 25},
                                 {L::PopnWhite, L::PopnYellow, L::PopnGreen, L::PopnBlue, L::PopnRed,
                                  L::PopnBlue, L::PopnGreen, L::PopnYellow, L::PopnWhite}},
                      LayoutCase{"PopnFiveButtonsAreTheMiddleOnes",
                                 kPopn5,
                                 {13, 14, 15, 22, 23},
                                 {L::PopnGreen, L::PopnBlue, L::PopnRed, L::PopnBlue, L::PopnGreen}},
                      // C, C#, D, D#, E, F, F#, G, G#, A, A#, B, C, C#.
                      LayoutCase{"KeyboardFromC",
                                 {KeyMode::Style::Keyboard, 14},
                                 {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
                                 {L::KeyboardWhite, L::KeyboardBlack, L::KeyboardWhite, L::KeyboardBlack,
                                  L::KeyboardWhite, L::KeyboardWhite, L::KeyboardBlack, L::KeyboardWhite,
                                  L::KeyboardBlack, L::KeyboardWhite, L::KeyboardBlack, L::KeyboardWhite,
                                  L::KeyboardWhite, L::KeyboardBlack}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the fourteen-key layout, only scratch lanes are wider than 1 and only channel 21, the second
// player's first key after the first side's 19, has a gap before it.
TEST(LaneLayout, SidesOfTwoPlayersHaveAGapAndWideScratches) {
    const LaneLayout layout = laneLayout(kBeat14);
    for (const Lane& lane : layout.lanes) {
        // Comparing the two conditions checks both directions: every scratch is wide and every
        // wide lane is a scratch.
        EXPECT_EQ(lane.width > 1.0f, lane.look == NoteLook::Scratch) << int(lane.channel);
        EXPECT_EQ(lane.gapBefore > 0.0f, lane.channel == 21) << int(lane.channel);
    }
}

// ---- bmson mode hints -------------------------------------------------------

struct HintCase {
    const char* name;
    // A UTF-16 literal, viewed through QStringView when it is passed to the functions under test.
    const char16_t* hint;
    KeyMode mode;
};

class ModeHints : public ::testing::TestWithParam<HintCase> {};

// The hint's mode and the layout built from the same hint must agree, so both functions read the
// hint in the same way.
TEST_P(ModeHints, NameTheirWayOfPlaying) {
    EXPECT_EQ(keyModeOfHint(QStringView(GetParam().hint)), GetParam().mode);
    EXPECT_EQ(layoutForModeHint(QStringView(GetParam().hint)).mode, GetParam().mode);
}

// Hints match regardless of case, and a keyboard hint takes 48 keys but falls back to seven keys
// at 49, without a count, or with a negative one.
INSTANTIATE_TEST_SUITE_P(
    Player, ModeHints,
    ::testing::Values(HintCase{"Beat5", u"beat-5k", kBeat5}, HintCase{"Beat7", u"beat-7k", kBeat7},
                      HintCase{"Beat10", u"beat-10k", kBeat10}, HintCase{"Beat14", u"beat-14k", kBeat14},
                      HintCase{"Popn5", u"popn-5k", kPopn5}, HintCase{"Popn9", u"popn-9k", kPopn9},
                      HintCase{"Keyboard24", u"keyboard-24k", {KeyMode::Style::Keyboard, 24}},
                      HintCase{"KeyboardInCapitals", u"KEYBOARD-48K", {KeyMode::Style::Keyboard, 48}},
                      // The format's default, for none and for what names no mode.
                      HintCase{"None", u"", kBeat7}, HintCase{"Unknown", u"generic-6keys", kBeat7},
                      HintCase{"KeyboardTooWide", u"keyboard-49k", kBeat7},
                      HintCase{"KeyboardWithoutCount", u"keyboard-k", kBeat7},
                      HintCase{"KeyboardNegative", u"keyboard--3k", kBeat7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModeHints, KeysByNumberFindTheirChannels) {
    // A bmson chart numbers its lanes: keys 1-7, the scratch 8, the second
    // player's keys 9-15 and scratch 16.
    const LaneLayout beat14 = layoutForModeHint(u"beat-14k");
    EXPECT_EQ(beat14.channelOfKey(1), 11);
    // Keys 6 and 7 of a side sit on channels 18 and 19, after the five keys 11 to 15.
    EXPECT_EQ(beat14.channelOfKey(6), 18);
    EXPECT_EQ(beat14.channelOfKey(8), 16);
    EXPECT_EQ(beat14.channelOfKey(9), 21);
    EXPECT_EQ(beat14.channelOfKey(15), 29);
    EXPECT_EQ(beat14.channelOfKey(16), 26);
    // Only 16 keys exist in fourteen-key play, so key 17 finds no channel.
    EXPECT_EQ(beat14.channelOfKey(17), std::nullopt);
    // Five-key play has no sixth key at all.
    EXPECT_EQ(layoutForModeHint(u"beat-5k").channelOfKey(6), std::nullopt);
    // In nine-button play, key 6 is the sixth channel of its left-to-right list, 22.
    EXPECT_EQ(layoutForModeHint(u"popn-9k").channelOfKey(6), 22);
    // Keyboard keys run on consecutive channels from 11, so key 24 is 11 + 23 = 34.
    EXPECT_EQ(layoutForModeHint(u"keyboard-24k").channelOfKey(24), 34);
}

// ---- the way of playing of a chart -------------------------------------------

struct ChartModeCase {
    const char* name;
    // Chart lines without line ends; the test joins them with CRLF.
    std::vector<std::string_view> lines;
    // The name the chart is read under; its extension alone can choose the way of playing.
    const char16_t* fileName;
    KeyMode mode;
};

// PlayerTest supplies the chart that readFinished fills; the parameter supplies the text, file
// name and expected mode.
class ChartModes : public playertest::PlayerTest, public ::testing::WithParamInterface<ChartModeCase> {};

TEST_P(ChartModes, FollowTheFileAndTheKeysUsed) {
    QByteArray text;
    for (std::string_view line : GetParam().lines)
        text += playertest::latin(line) + "\r\n";
    // Stops the test when the reading helper's own assertions fail, so keyModeOf never sees a
    // half-read chart.
    ASSERT_NO_FATAL_FAILURE(readFinished(text, QString::fromUtf16(GetParam().fileName)));
    EXPECT_EQ(keyModeOf(chart), GetParam().mode);
}

// Keys 11 to 15 with scratch 16 give five keys; channels 18/19, or long-note channel 59, add keys
// 6 and 7; any second-player key gives ten or fourteen keys; #PLAYER 3 alone makes it double; a
// PMS extension, in any case and inside an archive path, gives nine buttons.
INSTANTIATE_TEST_SUITE_P(
    Player, ChartModes,
    ::testing::Values(
        ChartModeCase{"FiveKeysAndScratch", {"#00111:01", "#00116:01", "#00115:01"}, u"a.bms", kBeat5},
        ChartModeCase{"SixthKey", {"#00111:01", "#00118:01"}, u"a.bme", kBeat7},
        ChartModeCase{"SeventhKeyAsALongNote", {"#00111:01", "#00159:0101"}, u"a.bme", kBeat7},
        ChartModeCase{"SecondPlayersKeys", {"#00111:01", "#00121:01"}, u"a.bms", kBeat10},
        ChartModeCase{"SecondPlayersSeventhKey", {"#00111:01", "#00129:01"}, u"a.bme", kBeat14},
        ChartModeCase{"DoubleByTheHeader", {"#PLAYER 3", "#00111:01"}, u"a.bms", kBeat10},
        // A free zone is no key of either side.
        ChartModeCase{"FreeZoneOfTheSecondPlayer", {"#00111:01", "#00127:01"}, u"a.bms", kBeat5},
        ChartModeCase{"PmsFile", {"#00111:01", "#00122:01", "#00125:01"}, u"song.pms", kPopn9},
        ChartModeCase{"PmsFileInAnArchive", {"#00111:01"}, u"/packs/pack.zip>song/9key.PMS", kPopn9}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- times ------------------------------------------------------------------

using NoteTableTest = playertest::PlayerTest;

// Collects every note's start time in the table's order, so order and times are checked together.
std::vector<double> startTimes(const NoteTable& table) {
    std::vector<double> times;
    for (const NoteTable::Note& note : table.notes)
        times.push_back(note.startMs);
    return times;
}

TEST_F(NoteTableTest, NotesLieAtTheTimeTheySoundThroughTempoChangesStopsAndShortMeasures) {
    // 120 BPM, 2000 ms a measure. Measure 1 is half long (1000 ms); at
    // measure 2 the tempo doubles (1000 ms a measure); a stop of half a
    // measure at 240 BPM (500 ms) halts measure 3 at its middle, after the
    // note there has sounded.
    ASSERT_NO_FATAL_FAILURE(
        readFinished(chartText({"#BPM 120", "#STOP01 96", "#00011:0101", "#00102:0.5", "#00111:01",
                                "#00203:F0", "#00211:0101", "#00309:0001", "#00311:0101", "#00411:01"})));
    // The chart uses only channel 11, so the table picks five-key lanes.
    const NoteTable table = buildNoteTable(chart);
    EXPECT_EQ(table.layout.mode, kBeat5);
    // Traced: measure 0 gives 0 and 1000; the half measure 1 gives 2000; measure 2 at 1000 ms a
    // measure gives 3000 and 3500; measure 3 gives 4000 and 4500; the 500 ms stop pushes measure
    // 4's note to 5500.
    EXPECT_EQ(startTimes(table), (std::vector<double>{0, 1000, 2000, 3000, 3500, 4000, 4500, 5500}));
    for (const NoteTable::Note& note : table.notes)
        EXPECT_EQ(note.lane, table.layout.laneOf(11));
    // Bar lines fall at each measure's start: the short measure 1 ends at 3000, and the stop
    // stretches measure 3 to 1500 ms (4000 to 5500).
    EXPECT_EQ(table.barLines, (std::vector<double>{0, 2000, 3000, 4000, 5500, 6500, 7500}));
    // The starting BPM is no entry; only the change at measure 2 is listed.
    ASSERT_EQ(table.tempos.size(), 1u);
    EXPECT_DOUBLE_EQ(table.tempos[0].ms, 3000);
    EXPECT_DOUBLE_EQ(table.tempos[0].bpm, 240);
    EXPECT_TRUE(table.longNotes.empty());
}

// Compares the table's time for a note with what the scheduler's clock reads after seeking to that
// note's tick, so both paths compute time alike.
TEST_F(NoteTableTest, TimesAgreeWithTheSchedulersSeek) {
    // Measure 0 at 150 BPM (1600 ms), then 75 BPM and a stop of a quarter
    // measure (800 ms) at measure 1, and the note half a measure (1600 ms) on.
    ASSERT_NO_FATAL_FAILURE(readFinished(
        chartText({"#BPM 150", "#BPM01 75", "#STOP02 48", "#00108:01", "#00109:02", "#00111:0001"})));
    const NoteTable table = buildNoteTable(chart);
    ASSERT_EQ(table.notes.size(), 1u);
    // 1600 ms for measure 0, plus the 800 ms stop, plus half of a 3200 ms measure at 75 BPM, gives
    // 4000.
    EXPECT_DOUBLE_EQ(table.notes[0].startMs, 4000);
    // Tick 288 is measure 1's start at 192 plus half its 192 ticks, where the note lies.
    SeekTo(192 + 96, false);
    EXPECT_EQ(now - playback.StartTick, 4000) << "the scheduler's time at the note's tick";
}

struct LongNoteCase {
    const char* name;
    std::vector<std::string_view> lines;
    int channel; // of the lane
    // Expected times in ms at the 120 BPM every case is given, 2000 ms a measure.
    double startMs;
    double endMs;
};

class LongNotes : public playertest::PlayerTest, public ::testing::WithParamInterface<LongNoteCase> {};

TEST_P(LongNotes, ReachFromTheirStartToTheirEnd) {
    // The tempo every case is timed with, put ahead of the case's lines.
    QByteArray text = "#BPM 120\r\n";
    for (std::string_view line : GetParam().lines)
        text += playertest::latin(line) + "\r\n";
    ASSERT_NO_FATAL_FAILURE(readFinished(text));
    const NoteTable table = buildNoteTable(chart);
    ASSERT_EQ(table.longNotes.size(), 1u);
    const NoteTable::LongNote& note = table.longNotes[0];
    EXPECT_EQ(note.lane, table.layout.laneOf(GetParam().channel));
    EXPECT_DOUBLE_EQ(note.startMs, GetParam().startMs);
    EXPECT_DOUBLE_EQ(note.endMs, GetParam().endMs);
    EXPECT_TRUE(table.notes.empty()) << "the start is no note of its own, the end no note at all";
}

// Traces at 2000 ms a measure: channel 51 starts at 1000 in measure 0 and ends at measure 2's
// start, 4000; "01000001" on 56 spans positions 0 and 3/4, 0 to 1500; #LNOBJ ZZ ends the long note
// that 01 began on channel 13 at 1000.
INSTANTIATE_TEST_SUITE_P(
    Player, LongNotes,
    ::testing::Values(LongNoteCase{"PairOnItsChannel", {"#00051:0001", "#00251:01"}, 11, 1000, 4000},
                      LongNoteCase{"ScratchPair", {"#00056:01000001"}, 16, 0, 1500},
                      LongNoteCase{"SecondPlayer", {"#00062:0101"}, 22, 0, 1000},
                      LongNoteCase{"EndedByLnobj", {"#LNOBJ ZZ", "#00013:01ZZ"}, 13, 0, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// ZZ ends a long note, but nothing came before it on channel 11, so it gives neither a long note
// nor a note; the note in measure 1 at 2000 stays.
TEST_F(NoteTableTest, LongNoteEndWithoutAStartIsDropped) {
    ASSERT_NO_FATAL_FAILURE(readFinished(chartText({"#BPM 120", "#LNOBJ ZZ", "#00011:00ZZ", "#00111:01"})));
    const NoteTable table = buildNoteTable(chart);
    EXPECT_TRUE(table.longNotes.empty());
    EXPECT_EQ(startTimes(table), (std::vector<double>{2000}));
}

TEST_F(NoteTableTest, NotesOfNoLaneAreLeftOut) {
    // Background sounds and the free zone have no lane.
    ASSERT_NO_FATAL_FAILURE(readFinished(chartText({"#BPM 120", "#00101:01", "#00117:01", "#00111:01"})));
    // Only channel 11's note at measure 1, 2000 ms, remains; channels 01 and 17 are dropped.
    EXPECT_EQ(startTimes(buildNoteTable(chart)), (std::vector<double>{2000}));
}

// ---- what one frame finds ---------------------------------------------------

NoteTable searchTable() {
    // Built by hand so that the searches are tested apart from chart reading, on evenly spaced
    // times.
    NoteTable table;
    table.layout = laneLayout(kBeat7);
    // 101 notes, one every 100 ms from 0 to 10000 inclusive.
    for (int ms = 0; ms <= 10000; ms += 100)
        table.notes.push_back({double(ms), 1});
    // Long notes with the reach that the table keeps.
    table.longNotes = {{0, 10000, 10000, 0}, {3000, 3500, 10000, 2}, {7000, 7200, 10000, 3}};
    // Bar lines every 2000 ms, 0 to 10000.
    for (int ms = 0; ms <= 10000; ms += 2000)
        table.barLines.push_back(ms);
    // Tempo changes as time in ms then BPM, matching the ms and bpm fields read elsewhere.
    table.tempos = {{2500, 180}, {5200, 90}, {9000, 200}};
    return table;
}

TEST(NoteTableSearch, FindsWhatLiesBetweenTwoTimes) {
    const NoteTable table = searchTable();
    // Both ends are inclusive: 5000, 5100 and so on to 5500 make six notes.
    const auto notes = table.notesBetween(5000, 5500);
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes.front().startMs, 5000);
    EXPECT_EQ(notes.back().startMs, 5500);
    // A span between two notes finds none, and so does one before the first note.
    EXPECT_EQ(table.notesBetween(5001, 5099).size(), 0u);
    EXPECT_EQ(table.notesBetween(-500, -1).size(), 0u);
    // A span starting on the last note, 10000, finds just that note.
    EXPECT_EQ(table.notesBetween(10000, 20000).size(), 1u);

    const auto bars = table.barLinesBetween(3000, 8000);
    // 3000 lies between bar lines; 8000 is included as the end.
    EXPECT_EQ(std::vector<double>(bars.begin(), bars.end()), (std::vector<double>{4000, 6000, 8000}));
    const auto tempos = table.temposBetween(5000, 9000);
    // 5200 and 9000 fall inside; 2500 lies before the span, and 9000 counts as the inclusive end.
    ASSERT_EQ(tempos.size(), 2u);
    EXPECT_EQ(tempos[0].bpm, 90);
    EXPECT_EQ(tempos[1].bpm, 200);
}

// The lambda keeps only long notes that still reach the span's start, as a frame does.
TEST(NoteTableSearch, FindsLongNotesThatBeganBeforeAndStillReachIn) {
    const NoteTable table = searchTable();
    const auto between = [&table](double from, double to) {
        std::vector<double> starts;
        for (const NoteTable::LongNote& note : table.longNotesBetween(from, to))
            if (note.endMs >= from) starts.push_back(note.startMs);
        return starts;
    };
    // 3000 to 3500 ended before 5000, and 7000 starts after 5500, so only the long note that spans
    // everything remains.
    EXPECT_EQ(between(5000, 5500), (std::vector<double>{0}));
    // The note from 3000 ends at 3500, inside the span, so it is kept with the long one from 0.
    EXPECT_EQ(between(3400, 3600), (std::vector<double>{0, 3000}));
    EXPECT_EQ(between(6900, 7100), (std::vector<double>{0, 7000}));
    // The longest note ends at 10000, one ms before the span, so nothing is left.
    EXPECT_EQ(between(10001, 12000), (std::vector<double>{}));
    // Every long note the search returns starts no later than the span's end.
    for (const NoteTable::LongNote& note : table.longNotesBetween(5000, 5500))
        EXPECT_LE(note.startMs, 5500);
}

} // namespace
