// The keys and popup-menu commands of the chart list, the stack list and the
// result list. "Ctrl" is the Ctrl key alone: Ctrl with Shift or Alt is
// another key, so Ctrl+Shift+A selects nothing.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"

#include <QMenu>

using namespace inputcodes;

namespace {

bool ctrlAlone(int shift) {
    return shift == kCtrl;
}

} // namespace

void frmMain::lvwList_KeyDown(int keyCode, int shift) {
    if (keyCode == kKeyDelete)
        removeSelectedCharts();
    else if (keyCode == kKeyA && ctrlAlone(shift))
        blist->ListSelectAll();
}

void frmMain::lvwTemp_KeyDown(int keyCode, int shift) {
    if (keyCode == kKeyDelete) {
        if (ctrlAlone(shift))
            clearStack();
        else
            removeSelectedStackItems();
    } else if (keyCode == kKeyA && ctrlAlone(shift)) {
        btemp->ListSelectAll();
    }
}

void frmMain::lvwSResult_KeyDown(int keyCode, int shift) {
    if (keyCode == kKeyDelete)
        removeSelectedResults();
    else if (keyCode == kKeyA && ctrlAlone(shift))
        bsresult->ListSelectAll();
}

void frmMain::mLi_Click(int index) {
    const bool duplicates = CurrentFolder == kDuplicatesView;
    switch (index) {
    case 90:
        if (duplicates)
            removeSelectedDuplicates();
        else if (CurrentFolder == kTableView)
            // A table's level is the table's, not the user's to edit.
            platform::beep();
        else
            removeSelectedCharts();
        break;
    case 210:
        shownCatalogue().ListSelectAll();
        break;
    case 250:
        ShowProperties();
        break;
    default:
        break;
    }
}

void frmMain::mSti_Click(int index) {
    if (index == 90)
        removeSelectedStackItems();
    else if (index == 100)
        clearStack();
}

void frmMain::removeSelectedCharts() {
    blist->ListRemoveSelected();
    blist->ExpandList(CurrentFolder);
}

void frmMain::removeSelectedStackItems() {
    btemp->ListRemoveSelected();
    btemp->ExpandList(0);
}

void frmMain::clearStack() {
    btemp->ListClear();
    btemp->ExpandList(0);
}
