// The chart list's properties command: the focused chart's header values in
// the properties dialog, which stays open beside the window and is reused.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "mainwindow/dialog.h"
#include "support/errors.h"
#include "support/globals.h"

void frmMain::ShowProperties() {
    const int focused = lvwList->focusedItem();
    if (focused == 0) return;
    try {
        blist->GetlBMSsData(clsBMSList::NumberOfKey(lvwList->itemKey(focused)));
    } catch (const IndexOutOfRange&) {
        return;
    }
    if (!dialog_) dialog_ = new Dialog(this);
    dialog_->printChart(tBMSData);
    // Modeless, owned by the window: the window stays usable meanwhile.
    dialog_->show();
    dialog_->raise();
}

Dialog* frmMain::propertiesDialog() const {
    return dialog_;
}
