// The duplicates view: the charts whose md5 the catalogue holds more than
// once, a group per md5, in catalogue order within a group. Like the search
// results, its entries are copies in a catalogue of their own (bduplicates)
// that keep in SourceIndex their chart in blist, so that removing or moving
// one acts on the user's catalogue; the view is listed afresh whenever it is
// shown and after every change made through it.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "mainwindow/selecteditems.h"
#include "support/globals.h"

#include <QGroupBox>

void frmMain::showDuplicates() {
    bduplicates->ListClear();
    for (const std::vector<qint32>& group : blist->DuplicateGroups()) {
        for (qint32 chart : group) {
            blist->GetlBMSsData(chart);
            tBMSData.SourceIndex = chart;
            bduplicates->ListAddtData(0);
        }
    }
    bduplicates->ExpandList(0);
    frSearch->hide();
    lvwList->hide();
    lvwSResult->hide();
    lvwTable->hide();
    lvwDuplicates->show();
}

void frmMain::removeSelectedDuplicates() {
    std::vector<qint32> charts;
    forEachSelectedEntry(*lvwDuplicates, *bduplicates, [&](qint32 index) {
        charts.push_back(bduplicates->tables().entries[size_t(index)].SourceIndex);
    });
    if (charts.empty()) return;
    blist->ListRemoveEntries(charts);
    // A chart left alone of its group is a duplicate no more.
    showDuplicates();
}

void frmMain::lvwDuplicates_KeyDown(int keyCode, int shift) {
    if (keyCode == inputcodes::kKeyDelete)
        removeSelectedDuplicates();
    else if (keyCode == inputcodes::kKeyA && shift == inputcodes::kCtrl)
        bduplicates->ListSelectAll();
}

ListControl& frmMain::shownChartList() {
    return CurrentFolder == kDuplicatesView ? *lvwDuplicates
           : CurrentFolder == kTableView    ? *lvwTable
                                            : *lvwList;
}

clsBMSList& frmMain::shownCatalogue() {
    return CurrentFolder == kDuplicatesView ? *bduplicates : CurrentFolder == kTableView ? *btable : *blist;
}

void frmMain::relistShownView() {
    if (CurrentFolder == kDuplicatesView)
        showDuplicates();
    else if (CurrentFolder == kTableView)
        relistTableLevel();
    else if (CurrentFolder != kSearchView)
        blist->ExpandList(CurrentFolder);
}
