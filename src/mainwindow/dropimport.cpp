// What the tree and the lists share of drag and drop: the wiring, the effect
// chosen by the keys held, and importing the files a file manager drops.
//
// An import walks folders and lets the window process its messages meanwhile,
// so other handlers run in the middle of it. Drops from outside are refused
// (with a beep) while an import runs, since a second walk inside the first
// would share its folders and its temporary files; moving a folder waits
// likewise, as the walk files charts by folder id. Charts dragged between the
// window's lists touch no folder ids and go ahead. Closing the window stops a
// walk: the charts found so far are filed, saved with the catalogue, and the
// walk goes no further. The cancel button of the progress display (and Esc)
// stops it the same way, and the rest of the drop is not imported.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/dragdata.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/progressdisplay.h"
#include "support/modgeneral.h"

#include <QEvent>

using namespace inputcodes;

namespace {

// Stops running imports when the window is about to close, before the
// shutdown saves the catalogue.
class CloseStopsImports : public QObject {
public:
    CloseStopsImports(QObject* parent, std::function<void()> stop)
        : QObject(parent)
        , stop_(std::move(stop)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) stop_();
        return false;
    }

private:
    std::function<void()> stop_;
};

} // namespace

void frmMain::connectTreeAndListDragDrop() {
    installEventFilter(new CloseStopsImports(this, [this] { stopImports(); }));
    connect(importProgress, &ProgressDisplay::cancelRequested, this, &frmMain::stopImports);

    connect(trvFolders, &TreeControl::nodeClick, this, &frmMain::trvFolders_NodeClick);
    connect(trvFolders, &TreeControl::mouseDown, this, &frmMain::trvFolders_MouseDown);
    connect(trvFolders, &TreeControl::dragStart, this, &frmMain::trvFolders_DragStart);
    connect(trvFolders, &TreeControl::dragOver, this,
            [this](DragData*, int* effect, int, int shift, int x, int y, int state) {
                trvFolders_DragOver(effect, shift, x, y, state);
            });
    connect(trvFolders, &TreeControl::dragDrop, this,
            [this](DragData* data, int* effect, int, int, int, int) { trvFolders_DragDrop(data, effect); });
    connect(trvFolders, &TreeControl::dragComplete, this, &frmMain::dragComplete);

    struct Source {
        ListControl* list;
        qint16 number;
        std::unique_ptr<clsBMSList>& catalogue;
    };
    for (const Source& source :
         {Source{lvwList, 1, blist}, Source{lvwTemp, 2, btemp}, Source{lvwSResult, 4, bsresult},
          Source{lvwDuplicates, 5, bduplicates}, Source{lvwTable, 6, btable}}) {
        ListControl* list = source.list;
        std::unique_ptr<clsBMSList>* catalogue = &source.catalogue;
        const qint16 number = source.number;
        connect(list, &ListControl::dragStart, this,
                [this, list, catalogue, number](DragData* data, int* allowed) {
                    if (*catalogue) lvw_DragStart(number, list, **catalogue, data, allowed);
                });
        connect(list, &ListControl::dragOver, this,
                [this, list](DragData*, int* effect, int, int shift, int, int, int) {
                    lvw_DragOver(list, effect, shift);
                });
        connect(list, &ListControl::dragComplete, this, &frmMain::dragComplete);
    }
    connect(lvwList, &ListControl::dragDrop, this,
            [this](DragData* data, int* effect, int, int, int, int) { lvwList_DragDrop(data, effect); });
    connect(lvwTemp, &ListControl::dragDrop, this,
            [this](DragData* data, int* effect, int, int, int, int) { lvwTemp_DragDrop(data, effect); });
    // The result, duplicates and table lists accept no drop: nothing is
    // done, and nothing reported back.
    for (ListControl* list : {lvwSResult, lvwDuplicates, lvwTable})
        connect(list, &ListControl::dragDrop, this,
                [](DragData*, int* effect, int, int, int, int) { *effect = kEffectNone; });
}

void frmMain::chooseDragEffect(int* effect, int shift) {
    // No key or Shift moves, Ctrl copies, anything else keeps what is offered.
    const int offered = *effect;
    if (shift == 0 || shift == kShift)
        DragEffect = kEffectMove;
    else if (shift == kCtrl)
        DragEffect = kEffectCopy;
    else
        DragEffect = qint16(offered);
    // The window acts on DragEffect. Towards Qt the effect must be one the
    // source offers, or the drop would be refused: our own lists offer only
    // copying (a file manager must never move the user's charts away), and
    // some programs outside offer nothing but copying either.
    if (DragEffect & offered)
        *effect = DragEffect;
    else if (offered & kEffectCopy)
        *effect = kEffectCopy;
    else
        *effect = offered & (kEffectMove | kEffectLink);
}

void frmMain::dragComplete() {
    // Whatever the drag did, it is over; the next one from outside finds 0.
    DragSource = 0;
}

bool frmMain::importingDrop() const {
    return (blist && blist->busy()) || (btemp && btemp->busy());
}

bool frmMain::refuseDropWhileImporting() {
    if (!importingDrop()) return false;
    platform::beep();
    return true;
}

void frmMain::importDroppedFiles(DragData* data, clsBMSList& catalogue, qint32 folder) {
    if (!data->hasFileList()) return;
    const int count = data->fileCount();
    importProgress->begin();
    for (int i = 1; i <= count && !shutDownDone_ && !importProgress->cancelled(); ++i) {
        const QString path = data->file(i);
        if (modGeneral::FileExists(path)) {
            catalogue.ListAdd(path, folder);
        } else {
            catalogue.SeekAdd(path, folder);
            catalogue.ExpandTree();
        }
    }
    importProgress->end();
}

void frmMain::watchImportProgress(clsBMSList& catalogue) {
    catalogue.setImportProgressHandlers(
        {[this](const QString& folder) { importProgress->folderEntered(folder); },
         [this] { importProgress->chartFiled(); },
         [this](qint64 looked, qint64 total) { importProgress->rescanned(looked, total); }});
}

void frmMain::stopImports() {
    if (blist) blist->StopImport();
    if (btemp) btemp->StopImport();
    if (blist) blist->StopRescan();
}
