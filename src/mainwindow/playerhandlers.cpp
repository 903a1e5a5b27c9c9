// Playing from the window. A double click in the chart, stack, result or duplicates list,
// Enter in the chart list and the toolbar's Play play the focused chart of
// that list (Play always the chart list's, also while the search view hides
// it); Stop stops; a click on the note view's bar seeks. The window lends the
// player its two timers and its note view.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/toolbarcontrol.h"
#include "mainwindow/picturepanel.h"
#include "player/noteview.h"
#include "player/playbms.h"
#include "player/playerhost.h"
#include "player/scheduler.h"
#include "support/errors.h"
#include "support/globals.h"

#include <QPointer>
#include <QTimer>

namespace {

constexpr int kSchedulerTimerMs = 10;
constexpr int kStatusTimerMs = 200;

} // namespace

void frmMain::connectPlayerHandlers() {
    SchedulerTimer = new QTimer(this);
    SchedulerTimer->setInterval(kSchedulerTimerMs);
    SchedulerTimer->setTimerType(Qt::PreciseTimer);
    connect(SchedulerTimer, &QTimer::timeout, this, [] { modBMPlay::SchedulerTimer(); });
    StatusTimer = new QTimer(this);
    StatusTimer->setInterval(kStatusTimerMs);
    connect(StatusTimer, &QTimer::timeout, this, [] { modBMPlay::StatusTimer(); });

    connect(lvwList, &ListControl::doubleClick, this, [this] { playFocusedChart(*lvwList, blist.get()); });
    connect(lvwTemp, &ListControl::doubleClick, this, [this] { playFocusedChart(*lvwTemp, btemp.get()); });
    connect(lvwSResult, &ListControl::doubleClick, this,
            [this] { playFocusedChart(*lvwSResult, bsresult.get()); });
    connect(lvwDuplicates, &ListControl::doubleClick, this,
            [this] { playFocusedChart(*lvwDuplicates, bduplicates.get()); });
    connect(lvwTable, &ListControl::doubleClick, this, &frmMain::playTableRow);
    connect(lvwTable, &ListControl::keyDown, this, [this](int keyCode, int) {
        if (keyCode == inputcodes::kKeyReturn) playTableRow();
    });
    connect(lvwList, &ListControl::keyDown, this, [this](int keyCode, int) {
        if (keyCode == inputcodes::kKeyReturn) playFocusedChart(*lvwList, blist.get());
    });
    connect(tlbMain, &ToolBarControl::buttonClick, this, [this](const QString& key) {
        if (key == u"PLAY")
            playFocusedChart(*lvwList, blist.get());
        else if (key == u"PLAYSTOP")
            modBMPlay::StopPlayback();
    });
    connect(picBMView, &PicturePanel::mouseDown, this, [this](Qt::MouseButton, int x, int y) {
        modBMPlay::NoteViewMouseDown(x, y, picBMView->width());
        // The lanes jump with a seek at once, also once the chart has ended
        // and no frames come.
        DrawNoteView();
    });

    // The player outlives the window in tests; once the window is gone its
    // part of the host does nothing.
    const QPointer<frmMain> window(this);
    modBMPlay::PlayerHost& host = modBMPlay::host();
    host.startTimers = [window] {
        if (!window) return;
        window->SchedulerTimer->start();
        window->StatusTimer->start();
    };
    host.stopSchedulerTimer = [window] {
        if (window) window->SchedulerTimer->stop();
    };
    host.stopStatusTimer = [window] {
        if (window) window->StatusTimer->stop();
    };
    host.drawNoteView = [window] {
        if (window) window->DrawNoteView();
    };
}

void frmMain::playFocusedChart(ListControl& list, clsBMSList* catalogue) {
    const int focused = list.focusedItem();
    if (focused == 0 || !catalogue) return;
    try {
        catalogue->GetlBMSsData(clsBMSList::NumberOfKey(list.itemKey(focused)));
    } catch (const IndexOutOfRange&) {
        // An item whose entry is gone has nothing to play.
        return;
    }
    // The exchange record may be used by handlers that run while the chart plays.
    const QString chart = tBMSData.FileName;
    modBMPlay::playBMS(chart);
}
