// Panels on a screen scaled ×2 (the test runs with QT_SCALE_FACTOR=2): the
// kept image has two device pixels for each of the panel's pixels in either
// direction, drawing in the panel's pixels fills whole device pixels, drawing
// in device pixels reaches each one alone, and the panel shows them 1:1.
#include "mainwindow/picturepanel.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(ScaledPanel, KeepsAndShowsTwoDevicePixelsPerPixel) {
    PicturePanel panel;
    panel.resize(100, 40);
    panel.show();
    ASSERT_EQ(panel.devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 is set for this test";
    panel.setBackColor(Qt::black);
    panel.draw([](QPainter& painter) { painter.fillRect(QRect(10, 10, 1, 1), Qt::white); });
    qreal given = 0;
    panel.drawInDevicePixels([&given](QPainter& painter, qreal scale) {
        given = scale;
        painter.fillRect(QRect(51, 51, 1, 1), Qt::red);
    });
    EXPECT_EQ(given, 2.0);

    const QImage& kept = panel.picture();
    EXPECT_EQ(kept.size(), QSize(200, 80));
    EXPECT_EQ(kept.devicePixelRatio(), 2.0);
    const QImage shown = panel.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 80));
    for (const QImage* image : {&kept, &shown}) {
        for (const QPoint at : {QPoint(20, 20), QPoint(21, 20), QPoint(20, 21), QPoint(21, 21)})
            EXPECT_EQ(image->pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
        for (const QPoint at : {QPoint(19, 20), QPoint(22, 20), QPoint(20, 22)})
            EXPECT_EQ(image->pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
        EXPECT_EQ(image->pixelColor(51, 51), QColor(Qt::red));
        for (const QPoint at : {QPoint(50, 51), QPoint(52, 51), QPoint(51, 50), QPoint(51, 52)})
            EXPECT_EQ(image->pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
    }
}

} // namespace
