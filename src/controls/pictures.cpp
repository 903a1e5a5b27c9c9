/*
 * Draws the program's pictures with QPainter. Each drawing function paints in a fixed logical box:
 * 16 units for the tree, 24 for the toolbar and 256 for the application icon. addPicture renders a
 * drawing once per entry of kResolutions into a transparent pixmap whose device pixel ratio maps
 * that box onto 1x or 2x pixels. folderImages and toolbarImages build an ImageList of the box size
 * and store each picture under its key with all its resolutions. renderApplicationIcon instead
 * scales the 256-unit drawing onto an image of any size.
 */
#include "controls/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <numbers>

namespace pictures {

namespace {

using Drawing = std::function<void(QPainter&)>;

// Every picture is drawn once per resolution, so it stays sharp at twice the density.
constexpr qreal kResolutions[] = {1.0, 2.0};

// The pixmap has size * scale real pixels and a device pixel ratio of scale, so the painter still
// works in the size's logical units. At scale 2 a 16 x 16 list gets 32 x 32 pixels, drawn with the
// same coordinates as at scale 1.
QPixmap render(QSize size, qreal scale, const Drawing& draw) {
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined, so it is cleared before drawing; the drawings leave
    // their corners uncovered.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

// Runs the drawing once per entry of kResolutions, in that order, at the list's own image size,
// and stores all the pixmaps under the key.
void addPicture(ImageList& list, const QString& key, const Drawing& draw) {
    QList<QPixmap> resolutions;
    for (qreal scale : kResolutions)
        resolutions.append(render(list.imageSize(), scale, draw));
    list.add(key, resolutions);
}

QPen outline(const QColor& color, qreal width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

const QColor kFolderBack(0xE0, 0xA8, 0x30);
const QColor kFolderFront(0xF8, 0xD0, 0x60);
const QColor kFolderEdge(0x8C, 0x60, 0x10);
const QColor kBlue(0x2A, 0x6C, 0xD0);
const QColor kDarkBlue(0x1A, 0x3C, 0x80);

// Folders, drawn in a 16-unit box.

void closedFolder(QPainter& p) {
    // Coordinates on half units put a 1-unit pen on whole pixels at scale 1: an edge at x = 1.5
    // covers x 1.0 to 2.0. The front rectangle drawn next covers the body's lower part.
    const QPolygonF body{{1.5, 3.5}, {6.0, 3.5}, {7.5, 5.0}, {14.5, 5.0}, {14.5, 13.5}, {1.5, 13.5}};
    p.setPen(outline(kFolderEdge));
    p.setBrush(kFolderBack);
    p.drawPolygon(body);
    p.setBrush(kFolderFront);
    p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
}

void openFolder(QPainter& p) {
    // The back goes first, so the slanted front painted over it hides its lower part.
    const QPolygonF back{{1.5, 13.5}, {1.5, 3.5}, {6.0, 3.5}, {7.5, 5.0}, {13.0, 5.0}, {13.0, 7.5}};
    p.setPen(outline(kFolderEdge));
    p.setBrush(kFolderBack);
    p.drawPolygon(back);
    const QPolygonF front{{1.5, 13.5}, {4.0, 7.5}, {15.0, 7.5}, {12.5, 13.5}};
    p.setBrush(kFolderFront);
    p.drawPolygon(front);
}

// The catalogue's root: a blue box holding charts, with a note on it.
void rootBox(QPainter& p) {
    p.setPen(outline(kDarkBlue));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13.0, 13.0), 2.0, 2.0);
    // The note is three white shapes with no pen: an oval head at the stem's foot, the stem, and a
    // flag of two curves from the stem's top.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4.0, 9.0, 4.0, 3.2));
    p.drawRect(QRectF(7.0, 3.5, 1.2, 7.0));
    QPainterPath flag;
    flag.moveTo(8.2, 3.5);
    flag.cubicTo(10.5, 4.5, 12.0, 5.5, 11.0, 8.5);
    flag.cubicTo(11.0, 6.5, 9.5, 6.0, 8.2, 5.8);
    flag.closeSubpath();
    p.drawPath(flag);
}

// Search results: a magnifying glass.
void magnifier(QPainter& p) {
    p.setPen(outline(QColor(0x50, 0x50, 0x50), 2.2));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14.0, 14.0));
    p.setPen(outline(kDarkBlue, 1.4));
    p.setBrush(QColor(0xC8, 0xE0, 0xFF));
    p.drawEllipse(QRectF(1.7, 1.7, 9.0, 9.0));
    p.setPen(outline(Qt::white, 1.0));
    // Arc angles are in sixteenths of a degree, counterclockwise from three o'clock, so 100 to 170
    // degrees puts a white glint on the lens's upper left.
    p.drawArc(QRectF(3.5, 3.5, 5.4, 5.4), 100 * 16, 70 * 16);
}

// Duplicates: two sheets of one chart, the second over the first.
void twoSheets(QPainter& p) {
    p.setPen(outline(QColor(0x60, 0x60, 0x60)));
    for (const QPointF& corner : {QPointF(1.5, 1.5), QPointF(5.5, 4.5)}) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(corner, QSizeF(9.0, 10.0)));
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(corner + QPointF(2.0, 3.0), QSizeF(5.0, 1.2)));
        p.drawRect(QRectF(corner + QPointF(2.0, 6.0), QSizeF(5.0, 1.2)));
        // The bars are drawn without a pen, so the outline pen is set again for the next sheet's
        // border.
        p.setPen(outline(QColor(0x60, 0x60, 0x60)));
    }
}

// A difficulty table: a sheet of rows, each led by its level's mark.
void tableSheet(QPainter& p) {
    p.setPen(outline(QColor(0x60, 0x60, 0x60)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11.0, 13.0));
    p.setPen(Qt::NoPen);
    for (qreal y : {4.0, 7.5, 11.0}) {
        p.setBrush(kFolderBack);
        p.drawRect(QRectF(4.0, y, 2.0, 1.5));
        p.setBrush(kBlue);
        p.drawRect(QRectF(7.0, y, 5.0, 1.5));
    }
}

// A level of a table: a star.
void levelStar(QPainter& p) {
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer radius 6.5 and the inner 2.8. The
    // first angle, minus 90 degrees, puts a point straight up at (8, 2.0).
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 6.5 : 2.8;
        const qreal angle = std::numbers::pi / 5.0 * i - std::numbers::pi / 2.0;
        star << QPointF(8.0 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
    }
    p.setPen(outline(kFolderEdge));
    p.setBrush(kFolderFront);
    p.drawPolygon(star);
}

// Toolbar pictures, drawn in a 24-unit box.

void newSheet(QPainter& p) {
    const QPolygonF sheet{{5.5, 2.5}, {14.5, 2.5}, {19.5, 7.5}, {19.5, 21.5}, {5.5, 21.5}};
    p.setPen(outline(QColor(0x60, 0x60, 0x60)));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    const QPolygonF corner{{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}};
    p.drawPolygon(corner);
    p.setPen(outline(QColor(0xA0, 0xA0, 0xA0)));
    for (qreal y : {11.5, 14.5, 17.5})
        p.drawLine(QPointF(8.5, y), QPointF(16.5, y));
}

void openList(QPainter& p) {
    p.save();
    // The 16-unit open folder is reused at 1.5 times its size to fill the 24-unit box. save and
    // restore keep the arrow in unscaled units.
    p.scale(1.5, 1.5);
    openFolder(p);
    p.restore();
    // An arrow that says "read in".
    p.setPen(outline(QColor(0x20, 0x90, 0x30), 2.0));
    p.drawLine(QPointF(18.0, 2.5), QPointF(18.0, 9.0));
    p.drawLine(QPointF(15.0, 6.0), QPointF(18.0, 9.0));
    p.drawLine(QPointF(21.0, 6.0), QPointF(18.0, 9.0));
}

void floppy(QPainter& p) {
    const QPolygonF disk{{3.5, 3.5}, {18.0, 3.5}, {20.5, 6.0}, {20.5, 20.5}, {3.5, 20.5}};
    p.setPen(outline(kDarkBlue));
    p.setBrush(kBlue);
    p.drawPolygon(disk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(QRectF(7.0, 4.0, 10.0, 6.0));
    p.setBrush(kDarkBlue);
    p.drawRect(QRectF(13.5, 5.0, 2.0, 4.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.0, 13.0, 12.0, 7.0));
}

void playTriangle(QPainter& p) {
    const QPolygonF triangle{{6.5, 3.5}, {20.5, 12.0}, {6.5, 20.5}};
    p.setPen(outline(QColor(0x10, 0x70, 0x20)));
    p.setBrush(QColor(0x30, 0xB0, 0x40));
    p.drawPolygon(triangle);
}

void stopSquare(QPainter& p) {
    p.setPen(outline(QColor(0x80, 0x10, 0x10)));
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    p.drawRoundedRect(QRectF(5.5, 5.5, 13.0, 13.0), 1.5, 1.5);
}

void gear(QPainter& p) {
    // The rim has kTeeth * 2 = 16 steps of 22.5 degrees, with even steps at the tip radius 9.5 and
    // odd ones at the root radius 7.0.
    constexpr int kTeeth = 8;
    QPolygonF rim;
    const QPointF centre(12.0, 12.0);
    for (int i = 0; i < kTeeth * 2; ++i) {
        // Alternate the outer and the inner radius, two corners per step.
        const qreal radius = i % 2 == 0 ? 9.5 : 7.0;
        for (qreal half : {-0.4, 0.4}) {
            QTransform turn;
            // Each step gives two corners 0.4 of a step, 9 degrees, to either side, which keeps
            // tips and roots flat; that makes 32 corners in all, each turned from a point straight
            // above the centre.
            turn.rotate((i + half) * 360.0 / (kTeeth * 2));
            rim.append(centre + turn.map(QPointF(0.0, -radius)));
        }
    }
    QPainterPath wheel;
    // Odd-even filling makes the circle added inside the rim a hole.
    wheel.setFillRule(Qt::OddEvenFill);
    wheel.addPolygon(rim);
    wheel.closeSubpath();
    wheel.addEllipse(centre, 3.0, 3.0);
    p.setPen(outline(QColor(0x40, 0x40, 0x48)));
    p.setBrush(QColor(0x90, 0x98, 0xA8));
    p.drawPath(wheel);
}

// The application icon, drawn in a 256-unit box: a chart's note lanes with
// notes falling onto the judgement line.
void applicationDrawing(QPainter& p) {
    const QRectF tile(8.0, 8.0, 240.0, 240.0);
    QLinearGradient sky(tile.topLeft(), tile.bottomLeft());
    sky.setColorAt(0.0, QColor(0x1C, 0x24, 0x48));
    sky.setColorAt(1.0, QColor(0x08, 0x0A, 0x18));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(tile, 40.0, 40.0);

    constexpr int kLanes = 7;
    constexpr qreal kLaneWidth = 26.0;
    // kLeft = 128 - 7 * 26 / 2 = 37, so the lanes span 37 to 219, centred in the 256-unit box.
    // kLanes + 1 lines bound them.
    constexpr qreal kLeft = 128.0 - kLanes * kLaneWidth / 2.0;
    p.setPen(QPen(QColor(0x40, 0x48, 0x70), 2.0));
    for (int lane = 0; lane <= kLanes; ++lane)
        p.drawLine(QPointF(kLeft + lane * kLaneWidth, 30.0), QPointF(kLeft + lane * kLaneWidth, 200.0));

    // White keys on odd lanes, blue keys on even ones, as on the controller.
    const struct {
        int lane;
        qreal y;
    } notes[] = {{0, 168.0}, {3, 150.0}, {5, 120.0}, {1, 96.0}, {6, 70.0}, {2, 52.0}, {4, 160.0}};
    // Each note sits 3 units inside its lane and is 20 wide. Lanes where lane % 2 is 0 (0, 2, 4,
    // 6) get the near-white fill and the others the blue.
    for (const auto& note : notes) {
        p.setBrush(note.lane % 2 == 0 ? QColor(0xF4, 0xF4, 0xF8) : QColor(0x50, 0x9C, 0xFF));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(kLeft + note.lane * kLaneWidth + 3.0, note.y, kLaneWidth - 6.0, 10.0), 3.0,
                          3.0);
    }

    p.setPen(QPen(QColor(0xFF, 0x40, 0x50), 6.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(kLeft - 6.0, 200.0), QPointF(kLeft + kLanes * kLaneWidth + 6.0, 200.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC0, 0x40));
    p.drawEllipse(QPointF(128.0, 224.0), 8.0, 8.0);
}

} // namespace

ImageList folderImages() {
    ImageList list(QSize(16, 16));
    addPicture(list, QStringLiteral("ROOT"), rootBox);
    addPicture(list, QStringLiteral("SRESULT"), magnifier);
    addPicture(list, QStringLiteral("DUPLICATES"), twoSheets);
    addPicture(list, QStringLiteral("TABLE"), tableSheet);
    addPicture(list, QStringLiteral("LEVEL"), levelStar);
    addPicture(list, QStringLiteral("CLOSE"), closedFolder);
    addPicture(list, QStringLiteral("OPEN"), openFolder);
    return list;
}

ImageList toolbarImages() {
    ImageList list(QSize(24, 24));
    addPicture(list, QStringLiteral("NEW"), newSheet);
    addPicture(list, QStringLiteral("OPEN"), openList);
    addPicture(list, QStringLiteral("SAVE"), floppy);
    addPicture(list, QStringLiteral("PLAY"), playTriangle);
    addPicture(list, QStringLiteral("PLAYSTOP"), stopSquare);
    addPicture(list, QStringLiteral("OPTION"), gear);
    return list;
}

QImage renderApplicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 256 maps the drawing onto the image: at 32 pixels each unit is 0.125
    // pixel.
    painter.scale(size / 256.0, size / 256.0);
    applicationDrawing(painter);
    return image;
}

} // namespace pictures
