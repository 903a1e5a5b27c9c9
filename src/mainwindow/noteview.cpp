// The note view: a black panel beside the lists that shows, while a chart
// plays and after it, a progress bar lighting up with the notes, the chart's
// lanes with its notes falling toward the judge line, and the samples
// waiting to be loaded (noteviewpicture.h draws it).
#include "mainwindow/frmmain.h"

#include "mainwindow/noteviewpicture.h"
#include "mainwindow/picturepanel.h"
#include "player/notetable.h"
#include "player/noteview.h"

#include <QPainter>

void frmMain::DrawNoteView() {
    PicturePanel& panel = *picBMView;
    const modBMPlay::NoteView view = modBMPlay::noteViewNow(panel.width());
    const modBMPlay::NoteTable& table = modBMPlay::noteTable;
    panel.drawInDevicePixels([&](QPainter& painter, qreal scale) {
        const QSize pixels(painter.device()->width(), painter.device()->height());
        paintNoteView(painter, NoteViewGeometry(pixels, scale, table.layout), view, table);
    });
}
