// The status line: one line of text in a sunken frame, where every part of the
// program reports progress and results.
#include "mainwindow/frmmain.h"

#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"
#include "mainwindow/picturepanel.h"

void frmMain::clearStatusLine() {
    picStatus->clear();
    DrawFrame3D(*picStatus, 0, 0, picStatus->width(), picStatus->height());
}

void frmMain::status(const QString& text) {
    clearStatusLine();
    printText(*picStatus, 2, 3, text, uifonts::japanese(9), palette().color(QPalette::ButtonText));
    // Painted now: long operations call this without returning to the event loop.
    picStatus->repaint();
}
