// The note view: a narrow black panel beside the lists that shows, while a
// chart plays, a progress bar lighting up with the notes (green for key notes,
// red for scratch notes, on blue), a marker at the current time, a notice that
// the note display does not exist yet, and the samples waiting to be loaded.
#include "mainwindow/frmmain.h"

#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"
#include "mainwindow/picturepanel.h"
#include "player/noteview.h"

#include <QPainter>

namespace {

// The bar and the marker are drawn as boxes with both corners inside.
constexpr int kBarBottom = 4;
constexpr int kMarkerWidth = 7;
constexpr QPoint kTextStart(5, 10);
const QColor kMarkerFill(192, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kNoticeColour(255, 255, 0);

} // namespace

void frmMain::DrawNoteView() {
    const modBMPlay::NoteView view = modBMPlay::noteViewNow();
    PicturePanel& panel = *picBMView;
    panel.clear();
    panel.draw([&view](QPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), QPoint(modBMPlay::kNoteViewWidth, kBarBottom)),
                         QColor(view.red, view.green, 255));
        const QRect marker(QPoint(view.markerX, 0), QPoint(view.markerX + kMarkerWidth, kBarBottom));
        painter.fillRect(marker, kMarkerFill);
        painter.setPen(kGrey);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one column and row more than the box it is given.
        painter.drawRect(marker.adjusted(0, 0, -1, -1));
    });

    const QFont font = uifonts::japanese(9);
    const int line = textHeight(font);
    int y = kTextStart.y();
    printText(panel, kTextStart.x(), y, modBMPlay::noteViewNotice(), font, kNoticeColour);
    // An empty line after the notice; every line after the first starts at the left edge.
    y += 2 * line;
    printText(panel, 0, y, QStringLiteral("[wavLoadQueue] ") + QString::number(view.queueCount), font, kGrey);
    for (const QString& entry : view.queue) {
        y += line;
        if (y >= panel.height()) break;
        printText(panel, 0, y, entry, font, kGrey);
    }
}
