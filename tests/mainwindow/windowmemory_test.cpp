// The window comes back as the user left it: its size and place, maximised
// or not, both splitters and the folded stack list, kept in vesk.ini. A place
// that no screen shows any more, a value out of bounds and the settings file
// of an older version give the first layout.
#include "filebytes.h"
#include "windowfixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class WindowMemoryTest : public WindowTest {
protected:
    QString iniPath() const { return programFile(QStringLiteral("vesk.ini")); }

    // The program ended by the user and started again in the same folder.
    void closeAndStartAgain() {
        window->close();
        ASSERT_EQ(exitCodes, std::vector<int>{0});
        startAgain();
    }

    void expectFirstLayout() {
        EXPECT_EQ(window->size(), QSize(590, 343));
        EXPECT_FALSE(window->isMaximized());
        EXPECT_EQ(window->picTrSplit->x(), 144);
        EXPECT_EQ(window->StackHeight, 100);
        EXPECT_FALSE(window->StackCollapsed);
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(WindowMemoryTest, SizePlaceSplittersAndFoldedStackComeBack) {
    start();
    const QRect placed(screenArea().topLeft() + QPoint(30, 40), QSize(700, 480));
    window->setGeometry(placed);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->geometry(), placed);
    dragSplitter(window->picTrSplit, 60, 0);
    dragSplitter(window->picTmSplit, 0, -50);
    const int treeWidth = window->picTrSplit->x();
    const int stackHeight = window->StackHeight;
    ASSERT_EQ(treeWidth, 204);
    ASSERT_EQ(stackHeight, 150);
    QTest::mouseClick(window->picStTitle, Qt::LeftButton);
    ASSERT_TRUE(window->StackCollapsed);

    closeAndStartAgain();
    EXPECT_TRUE(boxes.empty()) << "the catalogue was saved at the close";
    EXPECT_TRUE(readBytes(iniPath()).endsWith(
        "[Window]\r\nLeft=" + QByteArray::number(placed.x()) + "\r\nTop=" + QByteArray::number(placed.y()) +
        "\r\nWidth=700\r\nHeight=480\r\nMaximized=False\r\nTreeWidth=204\r\nStackHeight=150\r\n"
        "StackCollapsed=True\r\n"));
    EXPECT_EQ(window->geometry(), placed);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->picTrSplit->x(), treeWidth);
    EXPECT_EQ(window->trvFolders->width(), treeWidth);
    // Folded as a click folds it: the list hidden, its title bar down by the status line.
    EXPECT_TRUE(window->StackCollapsed);
    EXPECT_EQ(window->StackHeight, window->picStTitle->height() + 24);
    EXPECT_FALSE(window->lvwTemp->isVisible());
    EXPECT_EQ(window->picStTitle->y(), window->clientArea()->height() - 36);
    // And it opens at the height it had.
    QTest::mouseClick(window->picStTitle, Qt::LeftButton);
    EXPECT_EQ(window->StackHeight, stackHeight);
    EXPECT_TRUE(window->lvwTemp->isVisible());
    EXPECT_EQ(window->clientArea()->height() - window->picTmSplit->y(), stackHeight);
}

TEST_F(WindowMemoryTest, MaximisedComesBackMaximisedAndKeepsItsNormalSize) {
    start();
    const QRect normal(screenArea().topLeft() + QPoint(20, 20), QSize(640, 400));
    window->setGeometry(normal);
    window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());

    closeAndStartAgain();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->normalGeometry(), normal);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->geometry(), normal);
}

struct PlaceCase {
    const char* name;
    QPoint offset; // of the window's top-left corner from the screen's
    bool restored;
};

class WindowPlace : public WindowMemoryTest, public ::testing::WithParamInterface<PlaceCase> {};

// The window was left on a screen that is gone: a place beyond every screen
// gives the first size, place and splitters. One that still shows enough of
// it comes back.
TEST_P(WindowPlace, OffEveryScreenFallsBackToTheFirstLayout) {
    const QRect screen = screenArea();
    const QRect saved(screen.topLeft() + GetParam().offset, QSize(500, 300));
    writeBytes(iniPath(), "[Window]\r\nLeft=" + QByteArray::number(saved.x()) +
                              "\r\nTop=" + QByteArray::number(saved.y()) +
                              "\r\nWidth=500\r\nHeight=300\r\nTreeWidth=200\r\nStackHeight=80\r\n");
    start();
    if (GetParam().restored) {
        EXPECT_EQ(window->geometry(), saved);
        EXPECT_EQ(window->picTrSplit->x(), 200);
        EXPECT_EQ(window->StackHeight, 80);
    } else {
        expectFirstLayout();
        EXPECT_TRUE(screen.intersects(window->geometry()));
    }
}

// Offsets from the screen's top-left corner for a window of 500 x 300 on the
// offscreen platform's one screen of 800 x 600.
INSTANTIATE_TEST_SUITE_P(Places, WindowPlace,
                         ::testing::Values(PlaceCase{"OnTheScreen", {100, 100}, true},
                                           PlaceCase{"PartlyOverTheEdgeButEnoughShows", {740, 540}, true},
                                           PlaceCase{"TooLittleShows", {770, 100}, false},
                                           PlaceCase{"FarRight", {5000, 100}, false},
                                           PlaceCase{"FarBelow", {100, 5000}, false},
                                           PlaceCase{"AboveAndLeft", {-2000, -2000}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file of the version before: its settings are read, the window
// keeps its first layout, and the next save adds the window's section to it.
TEST_F(WindowMemoryTest, OlderSettingsFileKeepsTheFirstLayoutAndGainsTheWindow) {
    const QByteArray older = "[ListSettings]\r\nColumnHeaders=TITLE,ARTIST,GENRE,BPM,PLAYER,PLAYLEVEL,"
                             "PLAYRANK,LENGTH,FILENAME,,,\r\n"
                             "[kwo:01]\r\nRealtimeLoad=True\r\nArcRealtimeLoad=False\r\n";
    writeBytes(iniPath(), older);
    start();
    expectFirstLayout();
    EXPECT_TRUE(RealtimeLoad);
    EXPECT_EQ(ColumnOrder[1], QStringLiteral("TITLE"));
    window->close();
    const QByteArray saved = readBytes(iniPath());
    EXPECT_TRUE(saved.startsWith(older + "[Window]\r\n")) << saved.toStdString();
}

// Values no window had: out of bounds, not numbers, a size without a place.
// Each keeps the first layout for what it stands for.
struct ValueCase {
    const char* name;
    QByteArray section;
    QSize size;
    int treeWidth;
    int stackHeight;
};

class WindowValue : public WindowMemoryTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(WindowValue, OutOfBoundsKeepsTheFirstLayout) {
    writeBytes(iniPath(), "[Window]\r\n" + GetParam().section);
    start();
    EXPECT_EQ(window->size(), GetParam().size);
    EXPECT_EQ(window->picTrSplit->x(), GetParam().treeWidth);
    EXPECT_EQ(window->StackHeight, GetParam().stackHeight);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->StackCollapsed);
}

const QByteArray kPlace = "Left=10\r\nTop=10\r\n";

INSTANTIATE_TEST_SUITE_P(
    Values, WindowValue,
    ::testing::Values(
        ValueCase{"SizeZero", kPlace + "Width=0\r\nHeight=300\r\nTreeWidth=200\r\n", {590, 343}, 144, 100},
        ValueCase{"SizeBeyondSixteenBits", kPlace + "Width=40000\r\nHeight=300\r\n", {590, 343}, 144, 100},
        ValueCase{"SizeWithoutAPlace", "Width=500\r\nHeight=300\r\nStackHeight=80\r\n", {590, 343}, 144, 100},
        ValueCase{"SplittersNoNumbers",
                  kPlace + "Width=500\r\nHeight=300\r\nTreeWidth=abc\r\nStackHeight=-1\r\n",
                  {500, 300},
                  144,
                  100},
        ValueCase{"NoBooleans",
                  kPlace + "Width=500\r\nHeight=300\r\nMaximized=perhaps\r\nStackCollapsed=2x\r\n",
                  {500, 300},
                  144,
                  100}),
    [](const auto& info) { return std::string(info.param.name); });

// A splitter beyond the window's right edge (a hand-edited file) stops at
// the edge, as a drag does.
TEST_F(WindowMemoryTest, SplitterBeyondTheWindowStopsAtItsEdge) {
    writeBytes(iniPath(), "[Window]\r\nLeft=10\r\nTop=10\r\nWidth=500\r\nHeight=300\r\nTreeWidth=3000\r\n");
    start();
    EXPECT_EQ(window->picTrSplit->x(), 500 - 4);
}

} // namespace
