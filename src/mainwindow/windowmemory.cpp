// The window comes back as the user left it: its size and place, maximised or
// not, both splitters and the folded stack list, kept in the settings. A place
// that no connected screen shows any more (a monitor unplugged since) gives the
// first layout instead of a window the user cannot see.
#include "mainwindow/frmmain.h"

#include "mainwindow/drawing.h"
#include "mainwindow/picturepanel.h"
#include "mainwindow/settings.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// A window shows on a screen when at least this much of it lies there in
// either direction: enough to see it and drag it back by its edge.
constexpr int kMinimumShown = 48;

bool shownOnAScreen(const QRect& geometry) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry().intersected(geometry);
        if (overlap.width() >= kMinimumShown && overlap.height() >= kMinimumShown) return true;
    }
    return false;
}

} // namespace

void frmMain::restoreLayout(const WindowSettings& saved) {
    // The splitters were set for the window's size, so they come back with it
    // and only with it.
    if (saved.geometry && shownOnAScreen(*saved.geometry)) {
        setGeometry(*saved.geometry);
        if (saved.treeWidth)
            picTrSplit->move(LimitValue(*saved.treeWidth, 0, saved.geometry->width() - picTrSplit->width()),
                             picTrSplit->y());
        if (saved.stackHeight) StackHeight = *saved.stackHeight;
    }
    // Folded as a click on its title bar folds it, keeping the open height.
    if (saved.stackCollapsed.value_or(false)) picStTitle_Click();
    if (saved.maximised.value_or(false)) setWindowState(windowState() | Qt::WindowMaximized);
}

WindowSettings frmMain::keptLayout() const {
    WindowSettings kept;
    // The size and place the window goes back to when it is no longer maximised.
    const QRect normal = normalGeometry();
    if (normal.isValid()) kept.geometry = normal;
    kept.maximised = isMaximized();
    kept.treeWidth = picTrSplit->x();
    kept.stackHeight = StackCollapsed ? StackSavedHeight : StackHeight;
    kept.stackCollapsed = StackCollapsed;
    return kept;
}
