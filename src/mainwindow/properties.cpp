// The chart list's properties command: the focused chart's header values,
// its digests, the keysounds it names that cannot be found and the tables
// and levels that hold it, in the properties dialog, which stays open beside
// the window and is reused. A table's chart that the catalogue does not hold
// shows what the table tells of it, where to get it among that.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "mainwindow/dialog.h"
#include "mainwindow/tabletext.h"
#include "player/keysoundcheck.h"
#include "support/errors.h"
#include "support/globals.h"

void frmMain::ShowProperties() {
    ListControl& list = shownChartList();
    const int focused = list.focusedItem();
    if (focused == 0) return;
    const qint32 index = clsBMSList::NumberOfKey(list.itemKey(focused));
    const tables::LoadedTable* table = nullptr;
    const tables::TableChart* missing =
        CurrentFolder == kTableView ? missingTableChart(index, &table) : nullptr;
    if (!missing) {
        try {
            shownCatalogue().GetlBMSsData(index);
        } catch (const IndexOutOfRange&) {
            return;
        }
    }
    if (!dialog_) dialog_ = new Dialog(this);
    if (missing) {
        dialog_->printLines(QCoreApplication::translate("propertytext", "%1 のプロパティ").arg(missing->title),
                            tabletext::missingChart(*table, size_t(missing - table->charts().data())));
    } else {
        // Looked for now, as the files are now: a chart in an archive lists the archive.
        const BMSData chart = tBMSData;
        const modBMPlay::KeysoundCheck keysounds = modBMPlay::checkKeysounds(chart.FileName);
        dialog_->printChart(chart, keysounds, tablePlacesOf(chart.Identity));
    }
    // Modeless, owned by the window: the window stays usable meanwhile.
    dialog_->show();
    dialog_->raise();
}

Dialog* frmMain::propertiesDialog() const {
    return dialog_;
}
