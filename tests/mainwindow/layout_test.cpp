// Where the window puts its panes: at the first size, after resizes, after
// the collapse toggle and after splitter drags made with the mouse.
#include "mainwindow/drawing.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QTest>

namespace {

// Each test starts the window fresh, expects exactly the one message box that start() shows, and
// records the toolbar's height in T; every expected rectangle below is measured from T rather than
// from a fixed top.
class LayoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start();
        ASSERT_EQ(boxes.size(), 1u) << "the warning of the fresh start";
        // The toolbar's height depends on the platform's style, so it is read back instead of
        // being written into the expected numbers.
        T = toolbarHeight();
        ASSERT_GT(T, 0);
    }

    // Resizes the whole window so that its client area gets this size.
    void resizeClient(int width, int height) {
        // The gap between the outer window and its client area stays the same through a resize, so
        // adding it to the wanted size gives the outer size. For example, a 600x400 window around
        // a 590x380 client leaves 10x20, so a 700x400 client needs resize(710, 420).
        const QSize frame = window->size() - window->clientArea()->size();
        window->resize(frame + QSize(width, height));
        // Lets the resize and the layout it starts run before the new size is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(window->clientArea()->size(), QSize(width, height));
    }

    // Reads a pixel just inside the bar's edge; the tests use it to tell the face colour of a
    // resting splitter from the shadow colour of one being dragged.
    QColor splitterColor(const PicturePanel* splitter) const { return splitter->picture().pixelColor(1, 1); }

    int T = 0;
};

TEST_F(LayoutTest, FirstLayout) {
    const int W = clientWidth();
    const int H = clientHeight();
    EXPECT_EQ(W, 590);
    // At least 20 is needed for the chart title bar and any list under it.
    const int c = H - 100 - T; // the stack area is 100 high from the bottom edge
    ASSERT_GT(c, 20);

    EXPECT_EQ(window->tlbMain->geometry(), QRect(0, 0, W, T));
    // The note view: 120 wide at the right edge.
    EXPECT_EQ(window->picBMVTitle->geometry(), QRect(W - 120, T, 120, 16));
    EXPECT_EQ(window->picBMView->geometry(), QRect(W - 120, T + 20, 120, H - T - 40));
    // Tree, splitter at 144, chart area between the splitter and the note view.
    EXPECT_EQ(window->trvFolders->geometry(), QRect(0, T, 144, c));
    EXPECT_EQ(window->picTrSplit->geometry(), QRect(144, T, 4, c));
    // The chart area runs from 148 (the tree's 144 plus the 4-wide splitter) to W - 122, two
    // pixels left of the note column. At the first width of 590 that is 320 wide.
    EXPECT_EQ(window->picListTitle->geometry(), QRect(148, T, W - 122 - 148, 16));
    EXPECT_EQ(window->lvwList->geometry(), QRect(148, T + 20, W - 122 - 148, c - 20));
    // The stack list is 56 high.
    EXPECT_EQ(window->picTmSplit->geometry(), QRect(0, T + c, W - 122, 4));
    EXPECT_EQ(window->picStTitle->geometry(), QRect(0, T + c + 4, W - 122, 16));
    // The 100-high stack area from the bottom: 4 splitter, 16 title, a 4 gap, 56 list, a 2 gap and
    // the 18 status line.
    EXPECT_EQ(window->lvwTemp->geometry(), QRect(0, T + c + 24, W - 122, 56));
    EXPECT_EQ(window->picStatus->geometry(), QRect(0, H - 18, W, 18));

    for (QWidget* shown :
         {(QWidget*)window->trvFolders, (QWidget*)window->lvwList, (QWidget*)window->lvwTemp,
          (QWidget*)window->picBMView, (QWidget*)window->picBMVTitle, (QWidget*)window->picStatus})
        EXPECT_TRUE(shown->isVisible()) << shown->metaObject()->className();
    EXPECT_FALSE(window->frSearch->isVisible());
    EXPECT_FALSE(window->lvwSResult->isVisible());
    // The note view starts out as a black picture.
    EXPECT_EQ(window->picBMView->picture().pixelColor(10, 10), QColor(Qt::black));
}

// One client size and which of the three panes that can be hidden should be shown at that size.
struct ResizeCase {
    const char* name;
    int width;
    int heightOverToolbar; // client height minus the toolbar's
    bool noteView;
    bool chartList;
    bool stackList;
};

class LayoutResize : public LayoutTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(LayoutResize, PlacesOrHides) {
    const ResizeCase& r = GetParam();
    const QRect listTitleBefore = window->picListTitle->geometry();
    resizeClient(r.width, T + r.heightOverToolbar);
    const int W = r.width;
    const int H = T + r.heightOverToolbar;
    // The expected tree height, clamped at zero. "Short" gives 60 - 100 = -40, which becomes 0.
    // "ChartAreaOfTwenty" gives 120 - 100 = 20, which is only enough for the chart title bar.
    const int c = std::max(0, std::min(H - 100 - T, H - T - 24));

    EXPECT_EQ(window->picBMView->isVisible(), r.noteView);
    EXPECT_EQ(window->picBMVTitle->isVisible(), r.noteView);
    EXPECT_EQ(window->lvwList->isVisible(), r.chartList);
    EXPECT_EQ(window->lvwTemp->isVisible(), r.stackList);
    // Never hidden, never a negative size.
    EXPECT_TRUE(window->trvFolders->isVisible());
    EXPECT_EQ(window->trvFolders->geometry(), QRect(0, T, 144, c));
    EXPECT_EQ(window->picStatus->geometry(), QRect(0, H - 18, W, 18));
    // With W = 250 the chart width is 250 - 122 - 148 = -20, so the list is hidden and its title
    // bar is not moved.
    if (r.chartList) {
        EXPECT_EQ(window->lvwList->geometry(), QRect(148, T + 20, W - 122 - 148, c - 20));
    } else if (W - 122 - 148 < 0) {
        // The title bar's placement failed too: it stays where it was.
        EXPECT_EQ(window->picListTitle->geometry(), listTitleBefore);
    }
    if (r.stackList) {
        // The stack list fills what is left under its title. For "Large", 700 - 600 - 44 = 56; for
        // "Short", c is 0, so 60 - 44 = 16.
        EXPECT_EQ(window->lvwTemp->geometry(), QRect(0, T + c + 24, W - 122, H - T - c - 44));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutResize,
    ::testing::Values(ResizeCase{"Large", 1000, 700, true, true, true},
                      // Narrower than tree, splitter and note column: no room for the chart list.
                      ResizeCase{"Narrow", 250, 300, true, false, true},
                      // Shorter than the toolbar and 40: the note view goes, the tree keeps height 0.
                      ResizeCase{"ShorterThanToolbarAnd40", 590, 30, false, false, false},
                      // The chart area shrinks to its title bar and an empty list...
                      ResizeCase{"ChartAreaOfTwenty", 590, 120, true, true, true},
                      // ...and then has no room for the list; the stack list takes what is left.
                      ResizeCase{"Short", 590, 60, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ResizeLeavesAnEmptyStatusLine) {
    window->status(QStringLiteral("読み込み完了(16ms)"));
    // Kept as its own QImage, unlike `after`, so it still holds the pixels drawn before the
    // resize.
    const QImage withText = window->picStatus->picture();
    resizeClient(700, 400);
    const QImage& after = window->picStatus->picture();
    const QColor face = systemColor(*window->picStatus, SystemColor::ButtonFace);
    // The one-pixel border is left out; only the inside of the line must be plain face colour.
    for (int y = 1; y < after.height() - 1; ++y)
        for (int x = 1; x < after.width() - 1; ++x)
            ASSERT_EQ(after.pixelColor(x, y), face) << x << "," << y;
    // And the text had been there to be cleared.
    int inked = 0;
    for (int x = 1; x < 200; ++x)
        inked += withText.pixelColor(x, 9) != face;
    EXPECT_GT(inked, 5);
}

// Search panel 75 high under the chart title bar, then a 5-pixel gap, then the results down to the
// stack area.
TEST_F(LayoutTest, SearchPanelAndResultsTakeTheChartArea) {
    // What opening the search view does before it lays the window out again.
    window->lvwList->hide();
    window->frSearch->show();
    window->Layout();
    const int W = clientWidth();
    const int c = clientHeight() - 100 - T;
    EXPECT_EQ(window->frSearch->geometry(), QRect(148, T + 20, W - 122 - 148, 75));
    EXPECT_EQ(window->lvwSResult->geometry(), QRect(148, T + 100, W - 122 - 148, c - 100));
    EXPECT_TRUE(window->lvwSResult->isVisible());
    EXPECT_FALSE(window->lvwList->isVisible());

    // Too short for the results: they hide, the panel stays.
    resizeClient(W, T + 150);
    EXPECT_FALSE(window->lvwSResult->isVisible());
    EXPECT_TRUE(window->frSearch->isVisible());
    EXPECT_EQ(window->frSearch->geometry(), QRect(148, T + 20, W - 122 - 148, 75));
}

TEST_F(LayoutTest, StatusTextIsPaintedBeforeReturningToTheEventLoop) {
    // Counts the paint events the status panel receives without stopping any of them.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    window->picStatus->installEventFilter(&counter);
    window->status(QStringLiteral("検索しています..."));
    // Exactly one paint arrives inside status(), before the event loop gets control back.
    EXPECT_EQ(counter.paints, 1);
    const QColor face = systemColor(*window->picStatus, SystemColor::ButtonFace);
    // grab() renders the widget as it is shown on screen, which is a different check from reading
    // the picture behind it.
    const QImage shown = window->picStatus->grab().toImage();
    int inked = 0;
    for (int y = 3; y < 15; ++y)
        for (int x = 2; x < 100; ++x)
            inked += shown.pixelColor(x, y) != face;
    EXPECT_GT(inked, 50) << "the text is on the line";
}

// ---- collapse toggle -----------------------------------------------------

// Ink in the top and bottom halves of the box where the triangle is drawn.
std::pair<int, int> triangleInk(const PicturePanel& title) {
    const QImage& image = title.picture();
    int top = 0;
    int bottom = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 11; ++x)
            if (qGray(image.pixel(x, y)) < 60) (y < 8 ? top : bottom) += 1;
    return {top, bottom};
}

TEST_F(LayoutTest, TitleClickCollapsesAndRestoresTheStackList) {
    const int H = clientHeight();
    const int W = clientWidth();
    const auto [openTop, openBottom] = triangleInk(*window->picStTitle);
    EXPECT_GT(openTop, openBottom) << "a downward triangle while open";

    QTest::mouseClick(window->picStTitle, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_TRUE(window->StackCollapsed);
    // Collapsing leaves 40 for the splitter, title and status line, and keeps the open height of
    // 100 so the next click can restore it.
    EXPECT_EQ(window->StackHeight, 40);
    EXPECT_EQ(window->StackSavedHeight, 100);
    EXPECT_FALSE(window->lvwTemp->isVisible());
    // The title bar sits right above the status line.
    EXPECT_EQ(window->picStTitle->geometry(), QRect(0, H - 36, W - 122, 16));
    // The chart list grows by the 60 the stack gave up.
    EXPECT_EQ(window->lvwList->geometry().height(), H - 40 - T - 20);
    const auto [collapsedTop, collapsedBottom] = triangleInk(*window->picStTitle);
    EXPECT_LT(collapsedTop, collapsedBottom) << "an upward triangle while collapsed";

    QTest::mouseClick(window->picStTitle, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_FALSE(window->StackCollapsed);
    EXPECT_EQ(window->StackHeight, 100);
    EXPECT_TRUE(window->lvwTemp->isVisible());
    EXPECT_EQ(window->lvwTemp->height(), 56);
    EXPECT_EQ(triangleInk(*window->picStTitle), std::make_pair(openTop, openBottom));
}

// A toggle happens only on a left click.
TEST_F(LayoutTest, RightClickDoesNotToggle) {
    QTest::mouseClick(window->picStTitle, Qt::RightButton, {}, QPoint(50, 8));
    EXPECT_FALSE(window->StackCollapsed);
}

// ---- splitters -----------------------------------------------------------

TEST_F(LayoutTest, VerticalSplitterMovesOnlyTheBarUntilReleased) {
    const QColor face = systemColor(*window->picTrSplit, SystemColor::ButtonFace);
    const QColor shadow = systemColor(*window->picTrSplit, SystemColor::ButtonShadow);
    // The two system colours must differ, or the colour checks during the drag would prove
    // nothing.
    ASSERT_NE(face, shadow);
    EXPECT_EQ(splitterColor(window->picTrSplit), face);

    dragSplitter(window->picTrSplit, 60, 0, false);
    EXPECT_TRUE(window->SplitDragging);
    EXPECT_EQ(window->SplitGrab, 2);
    // 144 + 60 = 204, the bar's new place while the button is still held.
    EXPECT_EQ(window->picTrSplit->x(), 204);
    EXPECT_EQ(window->trvFolders->width(), 144) << "the panes wait for the release";
    EXPECT_EQ(splitterColor(window->picTrSplit), shadow);

    QTest::mouseRelease(window->picTrSplit, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(window->SplitDragging);
    EXPECT_EQ(splitterColor(window->picTrSplit), face);
    EXPECT_EQ(window->trvFolders->width(), 204);
    // The chart list starts right after the 4-wide bar at 204.
    EXPECT_EQ(window->lvwList->geometry().left(), 208);
    EXPECT_EQ(window->lvwList->width(), clientWidth() - 122 - 208);
    EXPECT_EQ(window->picListTitle->geometry().left(), 208);
}

TEST_F(LayoutTest, VerticalSplitterIntoTheNoteColumnHidesTheChartListAndBackShowsIt) {
    const int W = clientWidth();
    // Into the note-view column: the chart area would have a negative width.
    dragSplitter(window->picTrSplit, W - 122 - 144 + 20, 0);
    EXPECT_EQ(window->picTrSplit->x(), W - 122 + 20);
    EXPECT_FALSE(window->lvwList->isVisible());
    EXPECT_TRUE(window->picBMView->isVisible());

    // As far right as it goes: W - 4.
    dragSplitter(window->picTrSplit, 500, 0);
    // The bar is clamped so its 4 pixels stay inside the client; at W = 590 it stops at 586.
    EXPECT_EQ(window->picTrSplit->x(), W - 4);
    EXPECT_FALSE(window->lvwList->isVisible());

    // And back.
    dragSplitter(window->picTrSplit, 200 - (W - 4), 0);
    EXPECT_EQ(window->picTrSplit->x(), 200);
    EXPECT_TRUE(window->lvwList->isVisible());
    EXPECT_EQ(window->lvwList->geometry(),
              QRect(204, T + 20, W - 122 - 204, window->trvFolders->height() - 20));
    EXPECT_EQ(window->picListTitle->geometry(), QRect(204, T, W - 122 - 204, 16));
}

TEST_F(LayoutTest, VerticalSplitterStopsAtTheLeftEdge) {
    dragSplitter(window->picTrSplit, -500, 0);
    EXPECT_EQ(window->picTrSplit->x(), 0);
    // At the left edge the tree shrinks to width 0 but is not hidden.
    EXPECT_EQ(window->trvFolders->width(), 0);
    EXPECT_TRUE(window->trvFolders->isVisibleTo(window.get()));
}

TEST_F(LayoutTest, OnlyTheLeftButtonStartsADrag) {
    // A right-button press and move leave the bar at 144.
    QTest::mousePress(window->picTrSplit, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseMove(window->picTrSplit, QPoint(50, 2));
    QTest::mouseRelease(window->picTrSplit, Qt::RightButton, {}, QPoint(50, 2));
    EXPECT_FALSE(window->SplitDragging);
    EXPECT_EQ(window->picTrSplit->x(), 144);
}

TEST_F(LayoutTest, HorizontalSplitterSetsTheStackHeight) {
    const int H = clientHeight();
    const int top = window->picTmSplit->y();
    dragSplitter(window->picTmSplit, 0, -40, false);
    EXPECT_EQ(window->picTmSplit->y(), top - 40);
    EXPECT_EQ(window->lvwTemp->height(), 56) << "the panes wait for the release";
    QTest::mouseRelease(window->picTmSplit, Qt::LeftButton, {}, QPoint(2, 2));
    // The stack height is measured from the bottom edge to the bar: the bar starts at H - 100,
    // moves 40 up, and gives 140; the list grows from 56 to 96.
    EXPECT_EQ(window->StackHeight, H - (top - 40));
    EXPECT_EQ(window->StackHeight, 140);
    EXPECT_EQ(window->lvwTemp->height(), 96);

    // The stack area keeps its height from the bottom edge through a resize.
    resizeClient(700, H + 100);
    EXPECT_EQ(window->lvwTemp->height(), 96);
    // A resize keeps the stack height, so the bar follows the bottom edge and ends at H + 100 -
    // 140.
    EXPECT_EQ(window->picTmSplit->y(), H + 100 - 140);
}

TEST_F(LayoutTest, HorizontalSplitterStaysBetweenToolbarAndStatusArea) {
    const int H = clientHeight();
    dragSplitter(window->picTmSplit, 0, -1000);
    // Dragged up, the bar stops under the toolbar; the stack takes all of H - T and the tree's
    // height is 0.
    EXPECT_EQ(window->picTmSplit->y(), T);
    EXPECT_EQ(window->StackHeight, H - T);
    EXPECT_EQ(window->trvFolders->height(), 0);

    dragSplitter(window->picTmSplit, 0, 1000);
    // Dragged down, the bar stops 40 above the bottom (16 for the title and 24 below it). That
    // leaves the same 40 as a collapse, with the list hidden.
    EXPECT_EQ(window->picTmSplit->y(), H - 16 - 24);
    EXPECT_EQ(window->StackHeight, 40);
    EXPECT_FALSE(window->lvwTemp->isVisible());
}

TEST_F(LayoutTest, DraggingTheHorizontalSplitterEndsTheCollapsedState) {
    QTest::mouseClick(window->picStTitle, Qt::LeftButton, {}, QPoint(50, 8));
    ASSERT_TRUE(window->StackCollapsed);
    dragSplitter(window->picTmSplit, 0, -80);
    EXPECT_FALSE(window->StackCollapsed);
    // From the collapsed height of 40, dragging 80 up gives 120, and any drag clears the collapsed
    // state.
    EXPECT_EQ(window->StackHeight, 120);
    EXPECT_TRUE(window->lvwTemp->isVisible());
    const auto [top, bottom] = triangleInk(*window->picStTitle);
    EXPECT_GT(top, bottom) << "the triangle points down again";
}

} // namespace
