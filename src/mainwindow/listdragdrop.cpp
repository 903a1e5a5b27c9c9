// Dragging charts out of the three lists, and dropping onto the chart list
// (the folder on show) and the stack list. Charts leave a list as a file list
// of their file names, so other programs can take them; inside the window the
// drops below decide what happens.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/dragdata.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "mainwindow/selecteditems.h"
#include "support/globals.h"

using namespace inputcodes;

namespace {

// Appends the entries of the list's selected items, in list order, from their
// catalogue to another one.
void copySelected(const ListControl& list, clsBMSList& from, clsBMSList& to, qint32 folder) {
    forEachSelectedEntry(list, from, [&](qint32 index) {
        from.GetlBMSsData(index);
        to.ListAddtData(folder);
    });
}

} // namespace

void frmMain::lvw_DragStart(qint16 source, ListControl* list, clsBMSList& catalogue, DragData* data,
                            int* allowedEffects) {
    data->clear();
    DragSource = source;
    data->declareFileList();
    QStringList files;
    // A table's chart that the catalogue does not hold has no file.
    forEachSelectedEntry(*list, catalogue, [&](qint32 index) {
        const QString& file = catalogue.tables().entries[size_t(index)].FileName;
        if (!file.isEmpty()) files.append(file);
    });
    if (!files.isEmpty()) data->addFiles(files);
    // Offered for copying only: a file manager that is offered a move deletes
    // the chart files once it has copied them, and the catalogue would point
    // at nothing. Inside the window the keys still choose (chooseDragEffect).
    *allowedEffects = kEffectCopy;
}

void frmMain::lvw_DragOver(ListControl* list, int* effect, int shift) {
    // Folders are never dropped on lists; files from outside wait for a
    // running import to end; the chart list takes nothing while it shows a
    // folder that does not exist (after New or Open), nor do the duplicates
    // and the level of a table.
    const bool refused =
        DragSource == 3 || (DragSource == 0 && importingDrop()) || list == lvwDuplicates ||
        list == lvwTable ||
        (list == lvwList && (!blist || CurrentFolder < 0 || CurrentFolder > blist->lDirCount()));
    if (refused) {
        *effect = kEffectNone;
        return;
    }
    chooseDragEffect(effect, shift);
}

void frmMain::lvwList_DragDrop(DragData* data, int* effect) {
    *effect = kEffectNone;
    if (!blist) return;
    if (CurrentFolder < 0 || CurrentFolder > blist->lDirCount()) {
        platform::beep();
        return;
    }
    switch (DragSource) {
    case 0:
        if (refuseDropWhileImporting() || !data->hasFileList()) return;
        importDroppedFiles(data, *blist, CurrentFolder);
        break;
    case 2:
        // Always a copy: the stack keeps its charts.
        copySelected(*lvwTemp, *btemp, *blist, CurrentFolder);
        break;
    default: // the chart list itself, a folder, the result list: nothing
        return;
    }
    blist->ExpandList(CurrentFolder);
}

void frmMain::lvwTemp_DragDrop(DragData* data, int* effect) {
    *effect = kEffectNone;
    if (!btemp) return;
    switch (DragSource) {
    case 0:
        if (refuseDropWhileImporting() || !data->hasFileList()) return;
        importDroppedFiles(data, *btemp, 0);
        break;
    case 1:
        copySelected(*lvwList, *blist, *btemp, 0);
        break;
    case 4:
        copySelected(*lvwSResult, *bsresult, *btemp, 0);
        break;
    case 5:
        copySelected(*lvwDuplicates, *bduplicates, *btemp, 0);
        break;
    case 6:
        // Only the charts the catalogue holds: the others have no file to play.
        forEachSelectedEntry(*lvwTable, *btable, [&](qint32 index) {
            if (btable->tables().entries[size_t(index)].SourceIndex == 0) return;
            btable->GetlBMSsData(index);
            btemp->ListAddtData(0);
        });
        break;
    default: // the stack list itself, a folder: nothing, and no re-listing
        return;
    }
    btemp->ExpandList(0);
}
