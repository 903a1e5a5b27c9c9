/*
 * Implements the window's colour and drawing helpers: colours pack into one integer and split back
 * into channels, system colours come from the widget's palette, and the gradient, frame and text
 * routines all paint through the panel's draw callback. DrawGrad resolves a 0 colour by setting it
 * as the panel's background and reading back what the panel shows.
 */
#include "mainwindow/drawing.h"

#include "mainwindow/picturepanel.h"
#include "support/rounding.h"

#include <QFontInfo>
#include <QPainter>
#include <algorithm>

RgbParts SplitRGB(qint32 color) {
    // Each channel is peeled off by remainder and division; for example 197121 (1 + 2 * 256 + 3 *
    // 65536) splits into red 1, green 2, blue 3.
    return {color % 256, (color % 65536) / 256, color / 65536};
}

qint32 rgbLong(const QColor& color) {
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

QColor systemColor(const QWidget& widget, SystemColor which) {
    // ButtonShadow maps to the palette's Dark role, Highlight3D to Light, and ButtonFace to
    // Button.
    const QPalette::ColorRole role = which == SystemColor::ButtonFace     ? QPalette::Button
                                     : which == SystemColor::ButtonShadow ? QPalette::Dark
                                                                          : QPalette::Light;
    // Held as 8 bits a channel, as the panels store their pixels.
    return QColor(widget.palette().color(role).rgb());
}

int LimitValue(int value, int low, int high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

namespace {

// The system colour as the panel shows it: set as its background and read back.
qint32 resolvedColor(PicturePanel& panel, SystemColor which) {
    panel.setBackColor(systemColor(panel, which));
    const QImage& shown = panel.picture();
    // A panel without a picture yet gives its stored back colour instead of its top-left pixel.
    return rgbLong(shown.isNull() ? panel.backColor() : shown.pixelColor(0, 0));
}

int bandChannel(int start, int end, int x, int width) {
    // Linear blend by column; for start 0, end 200, x 51 and width 100 the value is 102. The
    // result is rounded by roundHalfEven and kept from going below 0.
    const float value = float(start) + float(end - start) * float(x) / float(width);
    return std::max(0, int(roundHalfEven(value)));
}

} // namespace

void DrawGrad(PicturePanel& picTo, qint32 stc, qint32 enc) {
    picTo.clear();
    if (enc == 0) enc = resolvedColor(picTo, SystemColor::ButtonFace);
    if (stc == 0) stc = resolvedColor(picTo, SystemColor::ButtonShadow);
    const RgbParts start = SplitRGB(stc);
    const RgbParts end = SplitRGB(enc);
    const int width = picTo.width();
    const int height = picTo.height();
    picTo.draw([&](QPainter& painter) {
        // For a width of 100 the bands start at 1, 11, and so on up to 91, ten in all.
        for (int x = 1; x <= width; x += 10) {
            const QColor band(bandChannel(start.red, end.red, x, width),
                              bandChannel(start.green, end.green, x, width),
                              bandChannel(start.blue, end.blue, x, width));
            // From (x, 0) to (x + 10, height) with both corners inside, as the box
            // drawing of the panels does; the next band covers the shared column.
            painter.fillRect(QRect(QPoint(x, 0), QPoint(x + 10, height)), band);
        }
    });
}

void DrawFrame3D(PicturePanel& panel, int x, int y, int w, int h) {
    const QColor shadow = systemColor(panel, SystemColor::ButtonShadow);
    const QColor highlight = systemColor(panel, SystemColor::Highlight3D);
    const QColor face = systemColor(panel, SystemColor::ButtonFace);
    panel.draw([&](QPainter& painter) {
        painter.fillRect(QRect(x, y, w, 1), shadow);
        painter.fillRect(QRect(x, y, 1, h), shadow);
        painter.fillRect(QRect(x + w - 1, y, 1, h), highlight);
        painter.fillRect(QRect(x, y + h - 1, w, 1), highlight);
        // The face covers the inside corner to corner inclusive, w - 2 by h - 2 pixels, leaving
        // the one-pixel border.
        painter.fillRect(QRect(QPoint(x + 1, y + 1), QPoint(x + w - 2, y + h - 2)), face);
    });
}

int textHeight(const QFont& font) {
    // The font's size in pixels as actually resolved, not its line spacing.
    return QFontInfo(font).pixelSize();
}

void printText(PicturePanel& panel, int x, int y, const QString& text, const QFont& font,
               const QColor& color) {
    panel.draw([&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(color);
        // The em square centred in the font's own line, its top at y.
        const QFontMetrics metrics = painter.fontMetrics();
        // For ascent 12, descent 4 and a size of 12, spare is 4 and the baseline lands at y + 10.
        const int spare = metrics.ascent() + metrics.descent() - textHeight(font);
        painter.drawText(x, y + metrics.ascent() - spare / 2, text);
    });
}
