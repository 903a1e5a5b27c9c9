// The window places its panes itself. A placement that would give a pane a
// negative width or height fails and leaves the pane where it was; the panes
// that depend on such a placement are hidden until a layout fits again.
#include "mainwindow/frmmain.h"

#include "controls/listcontrol.h"
#include "controls/toolbarcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/drawing.h"
#include "mainwindow/picturepanel.h"
#include "mainwindow/progressdisplay.h"

#include <QGroupBox>

namespace {

// The note-view column: its width and the gap to its left.
constexpr int kNoteColumn = 122;

bool place(QWidget* pane, int left, int top, int width, int height) {
    if (width < 0 || height < 0) return false;
    pane->setGeometry(left, top, width, height);
    return true;
}

} // namespace

void frmMain::Layout() {
    const int W = client_->width();
    const int H = client_->height();
    const int T = toolbarHeight();
    tlbMain->setGeometry(0, 0, W, T);

    const int X = picTrSplit->x();
    const int S = StackHeight;
    const int a = W - kNoteColumn;
    const int c = LimitValue(H - S - T, 0, H - T - 24);
    const int f = a - X - 4;
    const int g = X + 4;

    bool noteViewFits = place(picBMVTitle, a + 2, T, 120, 16);
    noteViewFits = place(picBMView, a + 2, T + 20, 120, H - T - 40) && noteViewFits;
    picBMVTitle->setVisible(noteViewFits);
    picBMView->setVisible(noteViewFits);
    // At its new size the note view shows the same moment, whether a chart plays or rests.
    DrawNoteView();

    place(trvFolders, 0, T, X, c);
    place(picTrSplit, X, T, 4, c);
    place(picListTitle, g, T, f, 16);

    if (!frSearch->isHidden()) {
        bool resultsFit = place(frSearch, g, T + 20, f, 75);
        resultsFit = place(lvwSResult, g, T + 100, f, c - 100) && resultsFit;
        lvwSResult->setVisible(resultsFit);
    } else {
        ListControl& shown = shownChartList();
        shown.setVisible(place(&shown, g, T + 20, f, c - 20));
    }

    place(picTmSplit, 0, T + c, a, 4);
    place(picStTitle, 0, T + c + 4, a, 16);
    const int h = picStTitle->height();
    lvwTemp->setVisible(place(lvwTemp, 0, T + c + h + 8, a, H - T - c - h - 28));

    place(picStatus, 0, H - 18, W, 18);
    importProgress->setGeometry(picStatus->geometry());

    SetListTitle(QString());
    clearStatusLine();
}
