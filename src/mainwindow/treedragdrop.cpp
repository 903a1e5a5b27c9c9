// Dragging folders within the tree, and dropping onto a tree node (or onto
// empty space, which means the root): files from outside are imported into
// the folder, charts from the chart list or the result list are moved or
// copied there, a folder is moved under it.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/dragdata.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/selecteditems.h"
#include "support/globals.h"

using namespace inputcodes;

namespace {

const QString kRootTag = QStringLiteral("root");
const QString kSearchTag = QStringLiteral("sresult");
const QString kDuplicatesTag = QStringLiteral("duplicates");

} // namespace

void frmMain::trvFolders_MouseDown(int, int, int x, int y) {
    DragNode = trvFolders->nodeAt(x, y);
}

void frmMain::trvFolders_DragStart(DragData* data, int* allowedEffects) {
    const QString tag = trvFolders->nodeTag(DragNode);
    if (DragNode.isEmpty() || tag == kRootTag || tag == kSearchTag || tag == kDuplicatesTag ||
        isTableNode(DragNode)) {
        data->clear();
        *allowedEffects = kEffectNone;
        return;
    }
    DragSource = 3;
    *allowedEffects = kEffectMove;
}

void frmMain::trvFolders_DragOver(int* effect, int shift, int x, int y, int state) {
    trvFolders->setDropHighlight(state == kDragLeave ? QString() : trvFolders->nodeAt(x, y));
    if (DragSource == 3) {
        // A folder only moves, and not while an import files charts by folder id.
        if (blist && blist->busy()) *effect = kEffectNone;
        return;
    }
    if (DragSource == 0 && importingDrop()) {
        *effect = kEffectNone;
        return;
    }
    chooseDragEffect(effect, shift);
}

void frmMain::trvFolders_DragDrop(DragData* data, int* effect) {
    const QString target = trvFolders->dropHighlight();
    trvFolders->setDropHighlight(QString());
    // Nothing is ever reported back: a file manager leaves its files as they
    // are, and the window's own lists need no answer.
    *effect = kEffectNone;
    if (!blist) return;
    const QString targetTag = trvFolders->nodeTag(target);
    if (targetTag == kSearchTag || targetTag == kDuplicatesTag || isTableNode(target)) {
        platform::beep();
        return;
    }
    const qint32 folder = target.isEmpty() ? 0 : clsBMSList::NumberOfKey(target);
    if (folder < 0 || folder > blist->lDirCount()) return;

    switch (DragSource) {
    case 0:
        if (refuseDropWhileImporting()) return;
        importDroppedFiles(data, *blist, folder);
        // The chart list shows what went into the folder on show at once.
        if (folder == CurrentFolder) blist->ExpandList(CurrentFolder);
        break;
    case 1:
    case 4:
    case 5:
        dropChartsOnFolder(folder);
        break;
    case 3:
        if (blist->busy()) {
            platform::beep();
            return;
        }
        blist->ListMvDir(clsBMSList::NumberOfKey(DragNode), folder);
        break;
    default: // the stack list's charts are not filed in folders by dragging
        break;
    }
}

void frmMain::dropChartsOnFolder(qint32 target) {
    // Results and duplicates point into blist through their SourceIndex.
    const bool fromResults = DragSource == 4 || DragSource == 5;
    ListControl* list = DragSource == 4 ? lvwSResult : DragSource == 5 ? lvwDuplicates : lvwList;
    clsBMSList& source = DragSource == 4 ? *bsresult : DragSource == 5 ? *bduplicates : *blist;
    const bool move = DragEffect == kEffectMove;
    bool shownFolderChanged = target == CurrentFolder;
    // A result whose chart has left the catalogue (SourceIndex 0), or whose
    // position no longer exists, is skipped rather than moving another chart.
    forEachSelectedEntry(*list, source, [&](qint32 index) {
        if (!move) {
            source.GetlBMSsData(index);
            blist->ListAddtData(target);
            return;
        }
        const qint32 chart = fromResults ? source.tables().entries[size_t(index)].SourceIndex : index;
        if (chart < 1 || chart > blist->lBMSsCount()) return;
        blist->GetlBMSsData(chart);
        shownFolderChanged = shownFolderChanged || tBMSData.DirID == CurrentFolder;
        tBMSData.DirID = target;
        blist->SetlBMSsData(chart);
    });
    // A copy adds a duplicate, and a move changes where the view's charts are.
    if (shownFolderChanged || CurrentFolder == kDuplicatesView) relistShownView();
}
