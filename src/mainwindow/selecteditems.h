#pragma once
// Walking the selected items of a chart list.

#include "catalogue/bmslist.h"
#include "controls/listview.h"

// Calls fn(index) with the entry index of every selected item, in list order.
// An item whose index names no entry of the catalogue (listed before its entry
// went away) is skipped, so that nothing acts on a chart the item does not show.
template <class Fn> void forEachSelectedEntry(const ListView& list, const clsBMSList& catalogue, Fn fn) {
    const int items = list.itemCount();
    for (int position = 1; position <= items; ++position) {
        if (!list.itemSelected(position)) continue;
        const qint32 index = clsBMSList::NumberOfKey(list.itemKey(position));
        if (index >= 1 && index <= catalogue.lBMSsCount()) fn(index);
    }
}
