// The note view's picture, drawn into an image at chosen times: every note in
// its lane at the height its time gives, empty lanes empty, long notes across
// the judge line, stops and tempo changes, both players' sides, pop'n's nine
// buttons, and the same at twice the resolution and in panes of other sizes.
// Colours are compared with a margin, never bit for bit.
#include "mainwindow/noteviewpicture.h"
#include "player/playerfixture.h"

#include <QPainter>
#include <cmath>

using namespace modBMPlay;
using playertest::chartText;

namespace {

NoteTable finishedTable(const QByteArray& text, const QString& fileName = QStringLiteral("chart.bms")) {
    playertest::readFinished(text, fileName);
    return buildNoteTable(chart);
}

bool near(const QColor& a, const QColor& b) {
    constexpr int kMargin = 40;
    return std::abs(a.red() - b.red()) <= kMargin && std::abs(a.green() - b.green()) <= kMargin &&
           std::abs(a.blue() - b.blue()) <= kMargin;
}

struct Picture {
    QImage image;
    NoteViewGeometry geometry;

    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // The row just above a note's bottom edge for a note at ms.
    int noteRow(double ms, double nowMs) const {
        return int(std::lround(geometry.judgeY -
                               (ms - nowMs) * NoteViewGeometry::kPixelsPerMs * geometry.scale)) -
               1;
    }
};

Picture draw(const NoteTable& table, double nowMs, QSize logical, qreal scale = 1.0,
             const NoteView& bar = {}) {
    QImage image((QSizeF(logical) * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::magenta); // the picture paints every pixel
    const NoteViewGeometry geometry(image.size(), scale, table.layout);
    NoteView view = bar;
    view.hasChart = true;
    view.nowMs = nowMs;
    QPainter painter(&image);
    paintNoteView(painter, geometry, view, table);
    painter.end();
    return {image, geometry};
}

// One run of note-coloured rows inside a lane.
struct Run {
    int bottom;
    bool ownColour; // the lane's own note colour, not another lane's
};

// The runs of rows in a lane that hold pixels of any lane's note colour.
std::vector<Run> noteRuns(const Picture& picture, const LaneLayout& layout, int lane) {
    const QRect r = picture.geometry.lanes[size_t(lane)];
    const QColor own = noteColour(layout.lanes[size_t(lane)].look);
    std::vector<Run> runs;
    bool inRun = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool any = false;
        bool mine = false;
        for (int x = r.left() + picture.geometry.px(1); x <= r.right(); ++x) {
            const QColor c = picture.at(x, y);
            mine = mine || near(c, own);
            for (const Lane& l : layout.lanes)
                any = any || near(c, noteColour(l.look));
        }
        if (any && !inRun) runs.push_back({y, mine});
        if (any) runs.back().bottom = y, runs.back().ownColour = runs.back().ownColour && mine;
        inRun = any;
    }
    return runs;
}

struct Expected {
    int channel;
    double ms;
};

// Every lane holds runs exactly at its notes' times, within a few pixels, in
// its own colour; every other lane holds none.
void expectNotesInLanes(const Picture& picture, const NoteTable& table, double nowMs,
                        const std::vector<Expected>& notes) {
    constexpr int kFewPixels = 2;
    for (size_t lane = 0; lane < table.layout.lanes.size(); ++lane) {
        const int channelOfLane = table.layout.lanes[lane].channel;
        std::vector<int> expectedRows;
        for (const Expected& e : notes)
            if (e.channel == channelOfLane) expectedRows.push_back(picture.noteRow(e.ms, nowMs));
        std::sort(expectedRows.begin(), expectedRows.end());
        const std::vector<Run> runs = noteRuns(picture, table.layout, int(lane));
        ASSERT_EQ(runs.size(), expectedRows.size())
            << "lane " << lane << " (channel " << channelOfLane << ")";
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].bottom, expectedRows[i], kFewPixels * picture.geometry.scale)
                << "lane " << lane << " note " << i;
            EXPECT_TRUE(runs[i].ownColour) << "lane " << lane << " note " << i;
        }
    }
}

class NoteViewPictureTest : public playertest::PlayerTest {};

// ---- notes in their lanes ---------------------------------------------------

struct LaneCase {
    const char* name;
    std::vector<std::string_view> lines; // after #BPM 120: 2000 ms a measure
    const char16_t* fileName;
    KeyMode mode;
    double nowMs;
    std::vector<Expected> notes;
    QSize size = {120, 600};
    qreal scale = 1.0;
};

class NotesInLanes : public NoteViewPictureTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(NotesInLanes, StandAtTheHeightTheirTimeGives) {
    const LaneCase& c = GetParam();
    QByteArray text = "#BPM 120\r\n";
    for (std::string_view line : c.lines)
        text += playertest::latin(line) + "\r\n";
    const NoteTable table = finishedTable(text, QString::fromUtf16(c.fileName));
    ASSERT_EQ(table.layout.mode, c.mode);
    const Picture picture = draw(table, c.nowMs, c.size, c.scale);
    ASSERT_NO_FATAL_FAILURE(expectNotesInLanes(picture, table, c.nowMs, c.notes));
}

const std::vector<std::string_view> kSevenKeyLines = {"#00011:0001", "#00016:00000001", "#00112:01",
                                                      "#00118:00010000", "#00119:0001"};
const std::vector<Expected> kSevenKeyNotes = {{11, 1000}, {16, 1500}, {12, 2000}, {18, 2500}, {19, 3000}};

INSTANTIATE_TEST_SUITE_P(
    NoteView, NotesInLanes,
    ::testing::Values(
        // The note at 1000 ms stands on the judge line; keys 3 to 5 have no notes.
        LaneCase{"SevenKeys", kSevenKeyLines, u"a.bme", kBeat7, 1000, kSevenKeyNotes},
        LaneCase{"FiveKeys",
                 {"#00011:0001", "#00013:00000001", "#00115:01", "#00116:00010000"},
                 u"a.bms",
                 kBeat5,
                 1000,
                 {{11, 1000}, {13, 1500}, {15, 2000}, {16, 2500}}},
        // Notes that have sounded slide below the judge line and out.
        LaneCase{"PassedNotesLeave",
                 kSevenKeyLines,
                 u"a.bme",
                 kBeat7,
                 1100,
                 {{16, 1500}, {12, 2000}, {18, 2500}, {19, 3000}}},
        // The pane shows 2240 ms ahead.
        LaneCase{"LaterNotesAboveTheView", kSevenKeyLines, u"a.bme", kBeat7, -1000, {{11, 1000}}},
        LaneCase{"TwoPlayers",
                 {"#00011:0001", "#00016:00000001", "#00121:01", "#00126:00010000", "#00129:0001"},
                 u"a.bme",
                 kBeat14,
                 1000,
                 {{11, 1000}, {16, 1500}, {21, 2000}, {26, 2500}, {29, 3000}}},
        LaneCase{"NineButtons",
                 {"#00011:0001", "#00013:00000001", "#00115:01", "#00122:00010000", "#00125:0001"},
                 u"popn.pms",
                 kPopn9,
                 1000,
                 {{11, 1000}, {13, 1500}, {15, 2000}, {22, 2500}, {25, 3000}}},
        // From measure 1 the tempo doubles: a quarter measure takes 250 ms
        // instead of 500, and the notes stand closer.
        LaneCase{"TempoChange",
                 {"#00011:0101", "#00103:F0", "#00111:01010101"},
                 u"a.bms",
                 kBeat5,
                 1000,
                 {{11, 1000}, {11, 2000}, {11, 2250}, {11, 2500}, {11, 2750}}},
        // The chart halts for a measure at 2000 ms: the note after it comes
        // 2000 ms later than its tick alone would say.
        LaneCase{"Stop", {"#STOP01 192", "#00109:01", "#00111:0101"}, u"a.bms", kBeat5, 3000, {{11, 5000}}},
        LaneCase{
            "TwiceTheResolution", kSevenKeyLines, u"a.bme", kBeat7, 1000, kSevenKeyNotes, {120, 600}, 2.0},
        LaneCase{"WidePane", kSevenKeyLines, u"a.bme", kBeat7, 1000, kSevenKeyNotes, {700, 1000}},
        LaneCase{"ShortPane",
                 kSevenKeyLines,
                 u"a.bme",
                 kBeat7,
                 1000,
                 {{11, 1000}, {16, 1500}, {12, 2000}},
                 {120, 300}},
        LaneCase{"MaximisedAtTwiceTheResolution",
                 kSevenKeyLines,
                 u"a.bme",
                 kBeat7,
                 1000,
                 kSevenKeyNotes,
                 {900, 1000},
                 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- lanes ------------------------------------------------------------------

struct PaneCase {
    const char* name;
    KeyMode mode;
    QSize size;
    qreal scale;
};

class LanesAcrossThePane : public ::testing::TestWithParam<PaneCase> {};

TEST_P(LanesAcrossThePane, StandSideBySideCentredAndReadable) {
    const PaneCase& c = GetParam();
    const LaneLayout layout = laneLayout(c.mode);
    const QSize pixels = (QSizeF(c.size) * c.scale).toSize();
    const NoteViewGeometry g(pixels, c.scale, layout);
    ASSERT_EQ(g.lanes.size(), layout.lanes.size());
    for (size_t i = 0; i < g.lanes.size(); ++i) {
        const QRect lane = g.lanes[i];
        EXPECT_TRUE(QRect(QPoint(0, 0), pixels).contains(lane)) << i;
        EXPECT_GE(lane.width(), 5 * c.scale) << "a lane is wide enough to see its notes, lane " << i;
        EXPECT_LE(lane.width(), 61 * c.scale) << "lanes stop widening, lane " << i;
        if (i > 0) {
            const int gap = lane.left() - g.lanes[i - 1].right() - 1;
            EXPECT_EQ(gap > 0, layout.lanes[i].gapBefore > 0)
                << "only the two sides have space between, " << i;
            EXPECT_GE(gap, 0) << i;
        }
        // Lanes of one kind of key are as wide as each other, within rounding.
        EXPECT_NEAR(lane.width(), g.lanes[1].width() * layout.lanes[i].width, 1.0 + layout.lanes[i].width)
            << i;
    }
    const int leftMargin = g.lanesArea.left();
    const int rightMargin = pixels.width() - 1 - g.lanesArea.right();
    EXPECT_NEAR(leftMargin, rightMargin, 2) << "the lanes are centred";
    EXPECT_GT(g.judgeY, g.lanesArea.top() + pixels.height() / 2) << "the judge line is near the bottom";
    EXPECT_LT(g.judgeY, g.lanesArea.bottom());
    EXPECT_GT(g.readout.top(), g.lanesArea.bottom()) << "the queue is below the lanes";
    EXPECT_LT(g.bar.bottom(), g.lanesArea.top()) << "the bar is above them";
}

INSTANTIATE_TEST_SUITE_P(NoteView, LanesAcrossThePane,
                         ::testing::Values(PaneCase{"SevenKeysNarrow", kBeat7, {120, 400}, 1.0},
                                           PaneCase{"FourteenKeysNarrow", kBeat14, {120, 400}, 1.0},
                                           PaneCase{"FourteenKeysNarrowTwice", kBeat14, {120, 400}, 2.0},
                                           PaneCase{"NineButtonsNarrow", kPopn9, {120, 400}, 1.0},
                                           PaneCase{"FiveKeysMaximised", kBeat5, {1000, 1000}, 1.0},
                                           PaneCase{"FourteenKeysMaximisedTwice", kBeat14, {1000, 1000}, 2.0},
                                           PaneCase{"TenKeysMiddling", kBeat10, {300, 700}, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- long notes, lines, labels ------------------------------------------------

TEST_F(NoteViewPictureTest, LongNoteAcrossTheJudgeLineShowsItsBodyAboveAndBelowIt) {
    // A long note on key 1 from 2000 ms to 4000 ms, drawn at 3000.
    const NoteTable table = finishedTable(chartText({"#BPM 120", "#00151:01", "#00251:01"}));
    ASSERT_EQ(table.longNotes.size(), 1u);
    const Picture picture = draw(table, 3000, {120, 600});
    const NoteViewGeometry& g = picture.geometry;
    const QRect lane = g.lanes[size_t(table.layout.laneOf(11))];
    const int x = lane.center().x();
    const QColor body = longNoteColour(NoteLook::WhiteKey);
    const int end = picture.noteRow(4000, 3000) + 1; // the body's top
    for (const int y : {end + 10, (end + g.judgeY) / 2, g.judgeY - 3, g.judgeY + 5, g.lanesArea.bottom()})
        EXPECT_TRUE(near(picture.at(x, y), body)) << "row " << y;
    // The head at the end caps the body; above it the lane is empty.
    EXPECT_TRUE(near(picture.at(x, end - 2), noteColour(NoteLook::WhiteKey)));
    for (int y = g.lanesArea.top(); y < end - g.noteHeight - 2; ++y)
        ASSERT_FALSE(near(picture.at(x, y), body) || near(picture.at(x, y), noteColour(NoteLook::WhiteKey)))
            << "row " << y;
    // The other lanes stay empty.
    for (size_t other = 0; other < g.lanes.size(); ++other)
        if (int(other) != table.layout.laneOf(11)) {
            EXPECT_TRUE(noteRuns(picture, table.layout, int(other)).empty()) << other;
        }
}

TEST_F(NoteViewPictureTest, BarLinesAreThinGreyLinesAtTheirTimeAndTempoChangesAreLabelled) {
    // Bar lines every 2000 ms; a tempo change to 180 at measure 1 (2000 ms),
    // after which a measure lasts 1333 ms.
    const NoteTable table = finishedTable(chartText({"#BPM 120", "#00011:01", "#00103:B4", "#00211:01"}));
    constexpr double kNow = 1000;
    for (const qreal scale : {1.0, 2.0}) {
        const Picture picture = draw(table, kNow, {120, 700}, scale);
        const NoteViewGeometry& g = picture.geometry;
        const auto rowsNear = [&](int x, int from, int to, const QColor& colour) {
            int rows = 0;
            for (int y = from; y <= to; ++y)
                rows += near(picture.at(x, y), colour) && picture.at(x, y) != Qt::black ? 1 : 0;
            return rows;
        };
        // In key 5's lane, where no note falls.
        const int x = g.lanes[size_t(table.layout.laneOf(15))].center().x();
        const int line = g.px(1);
        // The bar line of measure 2, thin and grey.
        const int bar = picture.noteRow(2000 + 4000.0 / 3, kNow) + 1;
        ASSERT_GT(bar, g.lanesArea.top());
        EXPECT_TRUE(near(picture.at(x, bar), kBarLineColour)) << "scale " << scale;
        EXPECT_EQ(rowsNear(x, bar - 4 * line, bar + 4 * line, kBarLineColour), line) << "scale " << scale;
        // At the tempo change its own line lies over the bar line of measure 1,
        // and the label "180" stands just above it at the left.
        const int change = picture.noteRow(2000, kNow) + 1;
        EXPECT_EQ(rowsNear(x, change - 4 * line, change + 4 * line, kBarLineColour), 0) << "scale " << scale;
        int labelled = 0;
        for (int y = change - g.px(NoteViewGeometry::kTextPixels + 4); y < change; ++y)
            for (int lx = g.lanesArea.left(); lx < g.lanesArea.left() + g.px(30); ++lx)
                labelled += near(picture.at(lx, y), kTempoColour) ? 1 : 0;
        EXPECT_GT(labelled, 5 * scale * scale) << "scale " << scale;
        // The judge line is two logical pixels thick.
        EXPECT_EQ(rowsNear(x, g.judgeY - 4 * line, g.judgeY + 6 * line, kJudgeLineColour), g.px(2))
            << "scale " << scale;
    }
}

TEST_F(NoteViewPictureTest, BarAndMarkerAlongTheTopScaleWithThePane) {
    const NoteTable table = finishedTable(chartText({"#BPM 120", "#00011:01"}));
    NoteView bar;
    bar.markerX = 60;
    bar.green = 128;
    for (const qreal scale : {1.0, 2.0}) {
        const Picture picture = draw(table, 0, {120, 300}, scale, bar);
        const auto device = [scale](int logical) { return int(logical * scale); };
        EXPECT_EQ(picture.at(device(30), device(2)), QColor(0, 128, 255));
        EXPECT_EQ(picture.at(device(119), device(4)), QColor(0, 128, 255));
        EXPECT_EQ(picture.at(device(60), 0), QColor(128, 128, 128)) << "the marker's outline";
        EXPECT_EQ(picture.at(device(64), device(2)), QColor(192, 255, 255)) << "its fill";
        EXPECT_EQ(picture.at(device(30), device(6)), QColor(Qt::black)) << "below the bar";
    }
}

TEST_F(NoteViewPictureTest, QueueReadoutIsSmallGreyTextAlongTheBottom) {
    const NoteTable table = finishedTable(chartText({"#BPM 120", "#00011:01"}));
    NoteView bar;
    bar.queueCount = 3;
    bar.queue = {QStringLiteral("05"), QStringLiteral("1A"), QStringLiteral("FF")};
    const Picture picture = draw(table, 0, {120, 300}, 1.0, bar);
    const QRect lanes = picture.geometry.lanesArea;
    int below = 0;
    for (int y = lanes.top(); y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x) {
            const bool grey = near(picture.at(x, y), QColor(128, 128, 128));
            if (y <= lanes.bottom())
                ASSERT_FALSE(grey) << "nothing of it over the lanes, " << x << "," << y;
            else
                below += grey ? 1 : 0;
        }
    EXPECT_GT(below, 30);
    EXPECT_LE(picture.image.height() - lanes.bottom(), 20) << "small";
}

TEST_F(NoteViewPictureTest, WithoutAChartThePictureIsBlack) {
    NoteView nothing; // no chart read yet
    QImage image(120, 300, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paintNoteView(painter, NoteViewGeometry(image.size(), 1.0, LaneLayout{}), nothing, NoteTable{});
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

} // namespace
