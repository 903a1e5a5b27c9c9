#pragma once
// A panel that keeps what is drawn on it: drawing goes into an image that the
// panel shows whenever it is painted, so a title bar or the status line needs
// no repainting code of its own. Setting the background colour clears the
// panel to it. Mouse actions are reported in the panel's own pixels.
//
// The image has the screen's resolution: on a screen scaled ×2 it holds two
// device pixels for each of the panel's pixels in either direction, and what
// is drawn in the panel's pixels is drawn at that resolution, sharp.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

class PicturePanel : public QWidget {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget* parent = nullptr);

    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    // Fills the drawing with the background colour.
    void clear();
    // Draws into the kept image; the panel shows it at its next paint.
    void draw(const std::function<void(QPainter&)>& painting);
    // The same, in the image's device pixels: the painter is not scaled, and
    // painting gets the device pixels per panel pixel.
    void drawInDevicePixels(const std::function<void(QPainter&, qreal scale)>& painting);
    const QImage& picture() const { return picture_; }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, int x, int y);
    void mouseMove(Qt::MouseButtons buttons, int x, int y);
    void mouseUp(Qt::MouseButton button, int x, int y);
    // A left-button press and release both inside the panel.
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitPicture();

    QColor backColor_;
    QImage picture_;
};
