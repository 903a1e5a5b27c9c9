// The search results point into the user's catalogue: each keeps in
// SourceIndex the index of the chart it found. Entry indices close up at
// every removal, so the results follow each one, and a result whose chart
// went keeps 0, which names no chart: removing or moving a chart through a
// result never hits another chart.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "catalogue/entryremoval.h"
#include "controls/listcontrol.h"
#include "support/globals.h"

void frmMain::removeSelectedResults() {
    // Every selected result's chart goes from the catalogue in one removal;
    // the results themselves stay in bsresult and only leave the list.
    std::vector<qint32> charts;
    for (int position = lvwSResult->itemCount(); position >= 1; --position) {
        if (!lvwSResult->itemSelected(position)) continue;
        const qint32 result = clsBMSList::NumberOfKey(lvwSResult->itemKey(position));
        if (result >= 1 && result <= bsresult->lBMSsCount())
            charts.push_back(bsresult->tables().entries[size_t(result)].SourceIndex);
    }
    if (charts.empty()) return;
    const qint32 before = blist->lBMSsCount();
    blist->ListRemoveEntries(charts);
    lvwSResult->removeSelectedItems();
    // The chart list, hidden behind the results, is listed again when the
    // user leaves the search view; until then it shows nothing.
    if (blist->lBMSsCount() != before) lvwList->clearItems();
}

void frmMain::blist_EntriesRemoved(const EntryRemoval& removal) {
    bsresult->RenumberSourceIndex(removal);
    bduplicates->RenumberSourceIndex(removal);
    // A level's row whose chart went keeps 0, as the charts the catalogue does not hold.
    btable->RenumberSourceIndex(removal);
    // A search collecting matches of a catalogue that has just been replaced
    // would mix charts of two catalogues: it stops and leaves no results.
    if (removal.removesEverything() && searchCollecting_) {
        ++searchNumber_;
        searchCollecting_ = false;
        bsresult->ListClear();
    }
}
