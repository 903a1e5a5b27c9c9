#include "mainwindow/picturepanel.h"

#include <QMouseEvent>
#include <QPainter>

PicturePanel::PicturePanel(QWidget* parent)
    : QWidget(parent)
    , backColor_(palette().color(QPalette::Button)) {
    // The whole panel is our image: Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clear();
}

void PicturePanel::setBackColor(const QColor& color) {
    backColor_ = color;
    clear();
}

void PicturePanel::clear() {
    fitPicture();
    picture_.fill(backColor_);
    update();
}

void PicturePanel::draw(const std::function<void(QPainter&)>& painting) {
    fitPicture();
    if (picture_.isNull()) return;
    QPainter painter(&picture_);
    painting(painter);
    update();
}

void PicturePanel::drawInDevicePixels(const std::function<void(QPainter&, qreal)>& painting) {
    fitPicture();
    if (picture_.isNull()) return;
    const qreal scale = picture_.devicePixelRatio();
    picture_.setDevicePixelRatio(1);
    {
        QPainter painter(&picture_);
        painting(painter, scale);
    }
    picture_.setDevicePixelRatio(scale);
    update();
}

void PicturePanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRectF area(event->rect());
    const qreal scale = picture_.devicePixelRatio();
    painter.drawImage(area, picture_, QRectF(area.topLeft() * scale, area.size() * scale));
}

void PicturePanel::resizeEvent(QResizeEvent*) {
    fitPicture();
}

void PicturePanel::fitPicture() {
    // A hidden panel hears of its new size only when shown; drawing must not
    // wait. A window moved to a screen of another scale wants a new image too.
    const qreal scale = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * scale).toSize();
    if (picture_.size() == pixels && picture_.devicePixelRatio() == scale) return;
    // Before the first layout a panel may have no area: it keeps no image then,
    // and drawing on it does nothing until it has one.
    if (size().isEmpty()) {
        picture_ = QImage();
        return;
    }
    // What was drawn stays where it fits; new area shows the background.
    QImage grown(pixels, QImage::Format_RGB32);
    grown.setDevicePixelRatio(scale);
    grown.fill(backColor_);
    QPainter painter(&grown);
    painter.drawImage(0, 0, picture_);
    painter.end();
    picture_ = std::move(grown);
}

void PicturePanel::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Q_EMIT mouseDown(event->button(), at.x(), at.y());
}

void PicturePanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Q_EMIT mouseMove(event->buttons(), at.x(), at.y());
}

void PicturePanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Q_EMIT mouseUp(event->button(), at.x(), at.y());
    if (event->button() == Qt::LeftButton && rect().contains(at)) Q_EMIT click();
}
