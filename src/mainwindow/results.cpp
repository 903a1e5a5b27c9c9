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

#include <QStringList>

namespace {

// Removes the selected items and keeps the others as they were, keys, texts
// and colours alike. The list is rebuilt in one batch: removing thousands of
// items one by one costs the view a reorganisation each.
void removeSelectedItems(ListView& list) {
    struct Item {
        QString key;
        QStringList texts; // the item's own text, then one per further column
        quint32 color;
    };
    QStringList columns;
    for (int c = 2; c <= list.columnCount(); ++c)
        columns.append(list.columnKey(c));
    std::vector<Item> kept;
    for (int position = 1; position <= list.itemCount(); ++position) {
        if (list.itemSelected(position)) continue;
        Item item{list.itemKey(position), {list.itemText(position)}, list.itemTextColor(position)};
        for (const QString& column : columns)
            item.texts.append(list.subItemText(position, column));
        kept.push_back(std::move(item));
    }
    if (kept.size() == size_t(list.itemCount())) return;
    list.beginUpdate();
    list.clearItems();
    for (const Item& item : kept) {
        const int position = list.addItem(item.key, item.texts[0]);
        for (qsizetype c = 0; c < columns.size(); ++c)
            list.setSubItem(position, columns[c], item.texts[c + 1]);
        if (item.color != ListView::kDefaultColor) list.setItemTextColor(position, item.color);
    }
    list.endUpdate();
}

} // namespace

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
    removeSelectedItems(*lvwSResult);
    // The chart list, hidden behind the results, named charts by indices that
    // have moved; it is listed again when the user leaves the search view.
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
