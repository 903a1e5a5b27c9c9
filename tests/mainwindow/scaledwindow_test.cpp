// The whole window at a device pixel ratio of 1 and of 2: ctest runs this
// program twice, under QT_SCALE_FACTOR=1 and =2, and each run measures in
// device pixels what the window shows. The title bars' gradients, the note
// view's progress bar and its judge line are as many device pixels tall as
// their logical height times the ratio: drawn at the screen's resolution,
// not enlarged. Rows are counted by colour runs, never compared with a file.
#include "mainwindow/noteviewpicture.h"
#include "player/playerfixture.h"
#include "windowfixture.h"

#include <QPainter>
#include <cmath>

namespace {

bool near(const QColor& a, const QColor& b) {
    constexpr int kMargin = 40;
    return std::abs(a.red() - b.red()) <= kMargin && std::abs(a.green() - b.green()) <= kMargin &&
           std::abs(a.blue() - b.blue()) <= kMargin;
}

// The rows from `top` down in column x that match, one after the other.
int runDown(const QImage& image, int x, int top, const std::function<bool(const QColor&)>& matches) {
    int y = top;
    while (y < image.height() && matches(image.pixelColor(x, y)))
        ++y;
    return y - top;
}

// The rows in column x, anywhere from top to bottom, that match.
int rowsMatching(const QImage& image, int x, int top, int bottom, const QColor& colour) {
    int rows = 0;
    for (int y = top; y < bottom; ++y)
        rows += near(image.pixelColor(x, y), colour) ? 1 : 0;
    return rows;
}

class ScaledWindow : public WindowTest {
protected:
    void SetUp() override {
        expectedRatio = qEnvironmentVariable("VESK_EXPECTED_RATIO").toDouble();
        if (expectedRatio == 0) GTEST_SKIP() << "run by ctest under a chosen QT_SCALE_FACTOR";
        WindowTest::SetUp();
        start();
        ASSERT_EQ(window->devicePixelRatioF(), expectedRatio);
        ratio = int(expectedRatio);
    }
    void TearDown() override {
        playertest::resetPlayer();
        WindowTest::TearDown();
    }

    // The window as it is shown, in device pixels.
    QImage shown() const { return window->grab().toImage(); }
    // Where a pane of the window lies in that image.
    QRect devicePlace(const QWidget* pane) const {
        const QRect logical(pane->mapTo(window.get(), QPoint(0, 0)), pane->size());
        return {logical.topLeft() * ratio, logical.size() * ratio};
    }

    qreal expectedRatio = 0;
    int ratio = 1;
};

TEST_F(ScaledWindow, TitleBarGradientsScale) {
    const QImage image = shown();
    ASSERT_EQ(image.size(), window->size() * ratio);
    for (const PicturePanel* bar : {window->picListTitle, window->picStTitle, window->picBMVTitle}) {
        const QRect place = devicePlace(bar);
        // The first band of the gradient, left of the title's text: shadow
        // colour from the bar's top to its bottom.
        const int x = place.left() + ratio / 2;
        const QColor band = image.pixelColor(x, place.top());
        EXPECT_FALSE(near(band, window->palette().color(QPalette::Button))) << "the gradient begins dark";
        const int rows = runDown(image, x, place.top(), [&band](const QColor& c) { return c == band; });
        EXPECT_EQ(rows, bar->height() * ratio) << bar->objectName().toStdString();
        EXPECT_EQ(bar->picture().size(), bar->size() * ratio) << "kept at the screen's resolution";
    }
}

TEST_F(ScaledWindow, NoteViewBarsScale) {
    playertest::readFinished(playertest::chartText({"#BPM 120", "#00111:01", "#00212:01"}));
    modBMPlay::noteTable = modBMPlay::buildNoteTable(modBMPlay::chart);
    window->DrawNoteView();
    const QImage image = shown();
    const QRect place = devicePlace(window->picBMView);
    EXPECT_EQ(window->picBMView->picture().size(), window->picBMView->size() * ratio)
        << "drawn at the screen's resolution";

    // The logical sizes, from the picture drawn at ratio 1 into an image of
    // the pane's logical size.
    QImage reference(window->picBMView->size(), QImage::Format_RGB32);
    const NoteViewGeometry logical(reference.size(), 1.0, modBMPlay::noteTable.layout);
    {
        QPainter painter(&reference);
        paintNoteView(painter, logical, modBMPlay::noteViewNow(window->picBMView->width()),
                      modBMPlay::noteTable);
    }
    const int laneX = logical.lanes.front().center().x();
    const int judgeRows = rowsMatching(reference, laneX, 0, reference.height(), kJudgeLineColour);
    ASSERT_GT(judgeRows, 0);

    // The progress bar along the top: not black from the first row down.
    const auto lit = [](const QColor& c) { return c != QColor(Qt::black); };
    EXPECT_EQ(runDown(image, place.left() + place.width() / 2, place.top(), lit),
              logical.bar.height() * ratio);
    // The judge line across the lanes.
    EXPECT_EQ(rowsMatching(image, place.left() + laneX * ratio + ratio / 2, place.top(), place.bottom() + 1,
                           kJudgeLineColour),
              judgeRows * ratio);
}

} // namespace
