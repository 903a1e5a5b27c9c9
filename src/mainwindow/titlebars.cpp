// The three title bars: a gradient from button shadow to button face with a
// text on it, and on the stack list's bar a triangle that says whether the
// list is collapsed (pointing up) or open (pointing down).
#include "mainwindow/frmmain.h"

#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"
#include "mainwindow/picturepanel.h"

#include <QPainter>
#include <QPolygon>

namespace {

QFont titleFont() {
    return uifonts::japanese(9, true);
}

// The box the triangle takes, as a symbol character of the title's size would.
QSize triangleBox(const QFont& font) {
    const int size = textHeight(font);
    return {size * 5 / 6, size};
}

// A filled triangle centred in the box, pointing up or down.
void drawTriangle(PicturePanel& panel, const QRect& box, bool up, const QColor& color) {
    const int base = box.width() - 2;
    const int height = base / 2 + 1;
    const int left = box.left() + 1;
    const int top = box.top() + (box.height() - height) / 2;
    const int bottom = top + height - 1;
    const int middle = left + base / 2;
    const QPolygon triangle =
        up ? QPolygon({QPoint(middle, top), QPoint(left + base - 1, bottom), QPoint(left, bottom)})
           : QPolygon({QPoint(left, top), QPoint(left + base - 1, top), QPoint(middle, bottom)});
    panel.draw([&](QPainter& painter) {
        painter.setPen(color);
        painter.setBrush(color);
        painter.drawPolygon(triangle);
    });
}

} // namespace

void frmMain::SetListTitle(const QString& text) {
    if (!text.isEmpty()) ListTitle = text;
    const QFont font = titleFont();
    const QColor ink = palette().color(QPalette::ButtonText);
    const int m = (picListTitle->height() - textHeight(font)) / 2;

    DrawGrad(*picListTitle, 0, 0);
    DrawGrad(*picStTitle, 0, 0);
    DrawGrad(*picBMVTitle, 0, 0);

    const QSize box = triangleBox(font);
    drawTriangle(*picStTitle, QRect(QPoint(m, (picStTitle->height() - box.height()) / 2), box),
                 StackCollapsed, ink);
    printText(*picStTitle, m + box.width() + 2, m, tr("スタックリスト"), font, ink);
    printText(*picListTitle, m, m, ListTitle, font, ink);
    printText(*picBMVTitle, m, m, tr("ノートビュー"), font, ink);
}
