// Removing entries from the catalogue in one pass, and telling whoever keeps
// entry indices what became of them.
#include "catalogue/bmslist.h"
#include "catalogue/entryremoval.h"
#include "controls/listview.h"

#include <algorithm>

EntryRemoval EntryRemoval::everything() {
    EntryRemoval removal;
    removal.everything_ = true;
    return removal;
}

EntryRemoval EntryRemoval::of(std::vector<qint32> removedIndices) {
    EntryRemoval removal;
    std::sort(removedIndices.begin(), removedIndices.end());
    removedIndices.erase(std::unique(removedIndices.begin(), removedIndices.end()), removedIndices.end());
    removal.removed_ = std::move(removedIndices);
    return removal;
}

qint32 EntryRemoval::removedUpTo(qint32 oldIndex) const {
    return qint32(std::upper_bound(removed_.begin(), removed_.end(), oldIndex) - removed_.begin());
}

qint32 EntryRemoval::newIndex(qint32 oldIndex) const {
    if (everything_ || oldIndex < 1) return 0;
    if (std::binary_search(removed_.begin(), removed_.end(), oldIndex)) return 0;
    return oldIndex - removedUpTo(oldIndex);
}

void clsBMSList::setEntriesRemovedHandler(std::function<void(const EntryRemoval&)> handler) {
    entriesRemoved_ = std::move(handler);
}

EntryRemoval clsBMSList::RemoveDoomed(const std::vector<bool>& doomed) {
    // Keeps the entries that are not doomed, in their order, in one pass;
    // removing them one by one would move the table once per removal.
    std::vector<qint32> removed;
    size_t kept = 1;
    for (size_t i = 1; i < tables_.entries.size(); ++i) {
        if (doomed[i]) {
            removed.push_back(qint32(i));
            continue;
        }
        if (kept != i) tables_.entries[kept] = std::move(tables_.entries[i]);
        ++kept;
    }
    tables_.entries.resize(std::min(kept, tables_.entries.size()));
    identitiesChanged();
    return EntryRemoval::of(std::move(removed));
}

void clsBMSList::EntriesRemoved(const EntryRemoval& removal) {
    // The find cursor stays on the entry it stood on, or, when that one went,
    // just below the entry that followed it: a search that lets the window
    // run while it collects matches neither skips nor repeats an entry.
    if (!removal.removesEverything() && removal.removed().empty()) return;
    if (lFindPos_ > 0) lFindPos_ -= removal.removedUpTo(lFindPos_);
    places_.removed(removal);
    EntriesChanged();
    // Rows on show follow their entries, and the rows of removed entries
    // leave the list at once: a row never shows another entry than its own.
    if (listView_)
        listView_->renumberRows(columns_.shared().get(),
                                [&removal](qint32 entry) { return removal.newIndex(entry); });
    rescanFollowsRemoval(removal);
    if (entriesRemoved_) entriesRemoved_(removal);
}

void clsBMSList::ListRemoveEntries(const std::vector<qint32>& indices) {
    const qint32 count = lBMSsCount();
    std::vector<bool> doomed(tables_.entries.size(), false);
    bool any = false;
    for (qint32 index : indices) {
        if (index < 1 || index > count) continue;
        doomed[size_t(index)] = true;
        any = true;
    }
    if (any) EntriesRemoved(RemoveDoomed(doomed));
}

void clsBMSList::RenumberSourceIndex(const EntryRemoval& removal) {
    for (size_t i = 1; i < tables_.entries.size(); ++i) {
        qint32& source = tables_.entries[i].SourceIndex;
        source = removal.newIndex(source);
    }
}
