// The drawing vocabulary of the window on panels of its own.
#include "mainwindow/drawing.h"
#include "mainwindow/picturepanel.h"
#include "printers.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One clamp case: its name becomes the test's suffix, then the value, the low and high bounds, and
// the expected result.
struct LimitCase {
    const char* name;
    int value, low, high, expected;
};

class LimitValueTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitValueTest, Clamps) {
    const LimitCase& c = GetParam();
    // With crossed bounds, low 10 and high 3, a value of 5 is above 3 and gives 3; a value of 2 is
    // not above 3 but is below 10, so it gives 10.
    EXPECT_EQ(LimitValue(c.value, c.low, c.high), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, LimitValueTest,
                         ::testing::Values(LimitCase{"Inside", 5, 0, 10, 5},
                                           LimitCase{"Above", 11, 0, 10, 10},
                                           LimitCase{"Below", -1, 0, 10, 0},
                                           LimitCase{"OnTheBounds", 10, 0, 10, 10},
                                           // The upper bound is tested first.
                                           LimitCase{"CrossedBoundsAbove", 5, 10, 3, 3},
                                           LimitCase{"CrossedBoundsBelow", 2, 10, 3, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitRGB, SplitsTheThreeChannels) {
    // The low byte is red and the high byte blue: 0x123456 gives red 0x56, green 0x34, blue 0x12,
    // and rgbLong packs them back the same way.
    const RgbParts parts = SplitRGB(0x123456);
    EXPECT_EQ(parts.red, 0x56);
    EXPECT_EQ(parts.green, 0x34);
    EXPECT_EQ(parts.blue, 0x12);
    EXPECT_EQ(rgbLong(QColor(0x56, 0x34, 0x12)), 0x123456);
}

class PanelTest : public ::testing::Test {
protected:
    // 100 pixels wide, so each pixel of x moves the gradient by one hundredth of the way.
    PanelTest() { panel.resize(100, 16); }
    // Pixels are read from the panel's picture, not from the screen.
    QColor at(int x, int y) const { return panel.picture().pixelColor(x, y); }
    PicturePanel panel;
};

TEST_F(PanelTest, GradientRunsInTenPixelBands) {
    // Red to blue: at x the channels are 255 - 2.55 x and 2.55 x, halves to even.
    DrawGrad(panel, 0x0000FF, 0xFF0000);
    // At x = 1 blue is 2.55, which rounds to 3, and red is 252.45, which rounds to 252; x = 10
    // still lies in the band starting at 1.
    EXPECT_EQ(at(1, 0), QColor(252, 0, 3)) << "the band at x = 1";
    EXPECT_EQ(at(10, 15), QColor(252, 0, 3));
    // At x = 11 blue is 28.05, which rounds to 28, and red is 226.95, which rounds to 227; x = 99
    // uses the band at 91, giving 232.05 and 22.95, so 232 and 23.
    EXPECT_EQ(at(11, 7), QColor(227, 0, 28)) << "the band at x = 11";
    EXPECT_EQ(at(99, 0), QColor(23, 0, 232)) << "the band at x = 91";
}

TEST_F(PanelTest, GradientDefaultsToShadowAndFace) {
    // Zero for both ends stands for the default, button shadow to button face.
    DrawGrad(panel, 0, 0);
    const RgbParts shadow = SplitRGB(rgbLong(systemColor(panel, SystemColor::ButtonShadow)));
    const RgbParts face = SplitRGB(rgbLong(systemColor(panel, SystemColor::ButtonFace)));
    auto channel = [](int s, int e, int x) {
        // Float arithmetic and nearbyint round halves to even under the default rounding mode,
        // matching the values the gradient is expected to draw.
        return int(std::nearbyint(float(s) + float(e - s) * float(x) / 100.0f));
    };
    for (int x : {1, 41, 91}) {
        EXPECT_EQ(at(x, 3), QColor(channel(shadow.red, face.red, x), channel(shadow.green, face.green, x),
                                   channel(shadow.blue, face.blue, x)))
            << x;
    }
    // Column 0 keeps the background, which ends as button shadow.
    EXPECT_EQ(at(0, 5), systemColor(panel, SystemColor::ButtonShadow));
    EXPECT_EQ(panel.backColor(), systemColor(panel, SystemColor::ButtonShadow));
}

TEST_F(PanelTest, SunkenFrame) {
    panel.resize(20, 10);
    panel.setBackColor(Qt::magenta);
    const QColor shadow = systemColor(panel, SystemColor::ButtonShadow);
    const QColor highlight = systemColor(panel, SystemColor::Highlight3D);
    const QColor face = systemColor(panel, SystemColor::ButtonFace);
    ASSERT_NE(shadow, highlight);
    // Top and left edges are shadow, right and bottom are highlight, and the inside is face even
    // though the background is magenta.
    DrawFrame3D(panel, 0, 0, 20, 10);
    EXPECT_EQ(at(0, 0), shadow);
    EXPECT_EQ(at(10, 0), shadow);
    EXPECT_EQ(at(0, 5), shadow);
    EXPECT_EQ(at(19, 0), highlight) << "the right edge is drawn after the top";
    EXPECT_EQ(at(19, 5), highlight);
    EXPECT_EQ(at(0, 9), highlight) << "the bottom edge is drawn after the left";
    EXPECT_EQ(at(10, 9), highlight);
    EXPECT_EQ(at(1, 1), face);
    EXPECT_EQ(at(18, 8), face);
}

TEST_F(PanelTest, DrawingSurvivesAResize) {
    panel.setBackColor(Qt::white);
    panel.draw([](QPainter& p) { p.fillRect(QRect(2, 2, 5, 5), Qt::red); });
    // Never shown, the panel gets no resize event: drawing must find the new size anyway.
    panel.resize(200, 40);
    // After the resize, the earlier red square is kept, the new area has the white background, and
    // the blue square sits at the new bottom-right corner.
    panel.draw([](QPainter& p) { p.fillRect(QRect(190, 30, 10, 10), Qt::blue); });
    EXPECT_EQ(panel.picture().size(), QSize(200, 40));
    EXPECT_EQ(at(4, 4), QColor(Qt::red));
    EXPECT_EQ(at(150, 30), QColor(Qt::white));
    EXPECT_EQ(at(199, 39), QColor(Qt::blue));
    EXPECT_EQ(panel.grab().toImage().pixelColor(4, 4), QColor(Qt::red)) << "what the panel shows";
}

} // namespace
