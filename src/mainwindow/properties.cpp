// The chart list's properties command: the focused chart's header values,
// its digests and the keysounds it names that cannot be found, in the
// properties dialog, which stays open beside the window and is reused.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "mainwindow/dialog.h"
#include "player/keysoundcheck.h"
#include "support/errors.h"
#include "support/globals.h"

void frmMain::ShowProperties() {
    ListControl& list = shownChartList();
    const int focused = list.focusedItem();
    if (focused == 0) return;
    try {
        shownCatalogue().GetlBMSsData(clsBMSList::NumberOfKey(list.itemKey(focused)));
    } catch (const IndexOutOfRange&) {
        return;
    }
    // Looked for now, as the files are now: a chart in an archive lists the archive.
    const BMSData chart = tBMSData;
    const modBMPlay::KeysoundCheck keysounds = modBMPlay::checkKeysounds(chart.FileName);
    if (!dialog_) dialog_ = new Dialog(this);
    dialog_->printChart(chart, keysounds);
    // Modeless, owned by the window: the window stays usable meanwhile.
    dialog_->show();
    dialog_->raise();
}

Dialog* frmMain::propertiesDialog() const {
    return dialog_;
}
