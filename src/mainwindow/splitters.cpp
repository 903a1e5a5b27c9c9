// The two splitter bars and the collapse toggle of the stack list. While the
// user drags, only the bar moves; the panes follow when the button is let go.
#include "mainwindow/frmmain.h"

#include "mainwindow/drawing.h"
#include "mainwindow/picturepanel.h"

void frmMain::startSplitDrag(PicturePanel& bar, Qt::MouseButton button, int grab) {
    if (button != Qt::LeftButton) return;
    SplitDragging = true;
    SplitGrab = grab;
    bar.setBackColor(systemColor(bar, SystemColor::ButtonShadow));
}

void frmMain::picTrSplit_MouseDown(Qt::MouseButton button, int x) {
    startSplitDrag(*picTrSplit, button, x);
}

void frmMain::picTrSplit_MouseMove(int x) {
    if (SplitDragging) moveTrSplit(x);
}

void frmMain::picTrSplit_MouseUp(int x) {
    if (!SplitDragging) return;
    SplitDragging = false;
    moveTrSplit(x);
    picTrSplit->setBackColor(systemColor(*picTrSplit, SystemColor::ButtonFace));
    // From now on the tree is as wide as the bar's left edge.
    Layout();
}

void frmMain::moveTrSplit(int x) {
    const int left = LimitValue(picTrSplit->x() + x - SplitGrab, 0, client_->width() - 4);
    picTrSplit->move(left, picTrSplit->y());
}

void frmMain::picTmSplit_MouseDown(Qt::MouseButton button, int y) {
    startSplitDrag(*picTmSplit, button, y);
}

void frmMain::picTmSplit_MouseMove(int y) {
    if (SplitDragging) moveTmSplit(y);
}

void frmMain::picTmSplit_MouseUp(int y) {
    if (!SplitDragging) return;
    SplitDragging = false;
    StackCollapsed = false;
    moveTmSplit(y);
    picTmSplit->setBackColor(systemColor(*picTmSplit, SystemColor::ButtonFace));
    // The stack area keeps this height, measured from the bottom, through resizes.
    StackHeight = client_->height() - picTmSplit->y();
    Layout();
}

void frmMain::moveTmSplit(int y) {
    const int top = LimitValue(picTmSplit->y() + y - SplitGrab, toolbarHeight(),
                               client_->height() - picStTitle->height() - 24);
    picTmSplit->move(picTmSplit->x(), top);
}

void frmMain::picStTitle_Click() {
    if (!StackCollapsed) {
        StackSavedHeight = StackHeight;
        // Leaves the stack list a negative height, so the layout hides it and
        // puts its title bar right above the status line.
        StackHeight = picStTitle->height() + 24;
    } else {
        StackHeight = StackSavedHeight;
    }
    StackCollapsed = !StackCollapsed;
    Layout();
}
