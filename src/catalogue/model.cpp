// The catalogue's tables and the operations on folders and entries.
#include "catalogue/bmslist.h"

#include "catalogue/entryremoval.h"

#include "catalogue/importsession.h" // the constructor must be able to undo the session members
#include "catalogue/rescansession.h"
#include "controls/listview.h"
#include "controls/treeview.h"
#include "support/errors.h"
#include "support/globals.h"

#include <algorithm>
#include <limits>

namespace {

IndexOutOfRange noSlot(const char* table, qint32 index) {
    return IndexOutOfRange(std::string(table) + " has no slot " + std::to_string(index));
}

} // namespace

clsBMSList::clsBMSList() {
    ListClear();
}

QString clsBMSList::KeyFor(qint32 number) {
    return QLatin1Char('#') + QString::number(number);
}

qint32 clsBMSList::NumberOfKey(const QString& key) {
    // Like a decimal read that stops at the first character that is not part
    // of the number: "#12" is 12, "#12x" is 12, "sresult" is 0.
    qsizetype i = 1;
    bool negative = false;
    if (i < key.size() && (key[i] == QLatin1Char('-') || key[i] == QLatin1Char('+'))) {
        negative = key[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < key.size() && key[i].isDigit() && key[i].unicode() < 0x80; ++i) {
        value = value * 10 + (key[i].unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max()) return 0;
    }
    return qint32(negative ? -value : value);
}

QString clsBMSList::sListInfo() const {
    return QString::fromLatin1(tables_.listInfo);
}

void clsBMSList::setOListView(ListView* view) {
    listView_ = view;
    InitColumns();
}

void clsBMSList::setOTreeView(TreeView* view) {
    treeView_ = view;
    InitTree();
}

// ---- exchange through tBMSData ----

void clsBMSList::GetlBMSsData(qint32 Index) {
    if (Index < 0 || Index >= qint32(tables_.entries.size())) throw noSlot("entry table", Index);
    tBMSData = tables_.entries[size_t(Index)];
}

void clsBMSList::SetlBMSsData(qint32 Index) {
    if (Index < 0 || Index >= qint32(tables_.entries.size())) throw noSlot("entry table", Index);
    tables_.entries[size_t(Index)] = tBMSData;
    EntryRewritten(Index);
    identitiesChanged();
}

QString clsBMSList::sDirName(qint32 Index) const {
    if (Index < 0 || Index >= qint32(tables_.dirs.size())) throw noSlot("folder table", Index);
    return tables_.dirs[size_t(Index)].Name;
}

void clsBMSList::setSDirName(qint32 Index, const QString& tname) {
    if (Index < 0 || Index >= qint32(tables_.dirs.size())) throw noSlot("folder table", Index);
    tables_.dirs[size_t(Index)].Name = tname;
}

// ---- entries ----

void clsBMSList::ListAddtData(qint32 toDir) {
    if (tables_.entries.empty()) tables_.entries.emplace_back();
    tables_.entries.push_back(tBMSData);
    tables_.entries.back().DirID = toDir;
    identitiesChanged();
    // What was worked out from the texts sees an entry filed at the end by
    // the number of entries, as it sees those an import files.
}

void clsBMSList::ListRemove(qint32 Index) {
    if (Index < 1 || Index > lBMSsCount()) return;
    tables_.entries.erase(tables_.entries.begin() + Index);
    identitiesChanged();
    EntriesRemoved(EntryRemoval::of({Index}));
}

void clsBMSList::ListRemoveSelected() {
    if (!listView_ || lBMSsCount() == 0) return;
    // Every selected item goes at once; the result is the same as removing
    // them from the last to the first, without moving the table per item.
    std::vector<bool> doomed(tables_.entries.size(), false);
    bool any = false;
    for (int position = listView_->itemCount(); position >= 1; --position) {
        if (!listView_->itemSelected(position)) continue;
        const qint32 index = NumberOfKey(listView_->itemKey(position));
        if (index >= 1 && index <= lBMSsCount()) {
            doomed[size_t(index)] = true;
            any = true;
        }
    }
    if (any) EntriesRemoved(RemoveDoomed(doomed));
}

void clsBMSList::ListSelectAll() {
    if (!listView_) return;
    for (int position = 1; position <= listView_->itemCount(); ++position)
        listView_->setItemSelected(position, true);
}

void clsBMSList::ListSwap(qint32 item1, qint32 item2) {
    // Slot 0 stays blank, so only entries take part.
    const qint32 count = lBMSsCount();
    if (item1 == item2 || item1 < 1 || item2 < 1 || item1 > count || item2 > count) return;
    std::swap(tables_.entries[size_t(item1)], tables_.entries[size_t(item2)]);
    places_.swapped(item1, item2);
    EntriesChanged();
    identitiesChanged();
}

void clsBMSList::ListClear() {
    // Assigning fresh vectors gives the memory of a large catalogue back.
    tables_.entries = {};
    tables_.dirs = {};
    identitiesChanged();
    iAtDir = 0;
    InitColumns();
    InitTree();
    EntriesRemoved(EntryRemoval::everything());
}

// ---- folders ----

qint32 clsBMSList::ListMkDir(const QString& DirName, qint32 dirParent) {
    if (!validDir(dirParent)) return 0;
    const qint32 count = lDirCount();
    for (qint32 id = 1; id <= count; ++id) {
        const DirData& dir = tables_.dirs[size_t(id)];
        if (dir.Parent == dirParent && dir.Name == DirName) return id;
    }
    if (count >= kMaxFolders) return dirParent;
    if (tables_.dirs.empty()) tables_.dirs.emplace_back();
    tables_.dirs.push_back(DirData{DirName, qint16(dirParent)});
    return lDirCount();
}

qint32 clsBMSList::ListRmDir(qint32 dirID) {
    const qint32 oldCount = lDirCount();
    if (dirID < 1 || dirID > oldCount) return 0;

    // The folder and everything below it, found through the parent links
    // whatever their ids, so that a folder moved under a younger one goes too.
    std::vector<bool> doomedDir(size_t(oldCount) + 1, false);
    for (qint32 id : folderSubtree(subfolderLists(tables_), dirID))
        doomedDir[size_t(id)] = true;

    // Ids close up: every folder keeps its order and drops by the number of
    // removed folders below it.
    std::vector<qint32> newId(size_t(oldCount) + 1, 0);
    qint32 removed = 0;
    for (qint32 id = 1; id <= oldCount; ++id) {
        if (doomedDir[size_t(id)])
            ++removed;
        else
            newId[size_t(id)] = id - removed;
    }
    auto renumbered = [&](qint32 id) {
        if (id < 1) return id;
        if (id > oldCount) return id - removed; // names no folder; keeps its distance to the others
        return newId[size_t(id)];
    };

    std::vector<bool> doomedEntry(tables_.entries.size(), false);
    for (size_t i = 1; i < tables_.entries.size(); ++i) {
        const qint32 dir = tables_.entries[i].DirID;
        doomedEntry[i] = dir >= 1 && dir <= oldCount && doomedDir[size_t(dir)];
    }
    const EntryRemoval removal = RemoveDoomed(doomedEntry);
    for (size_t i = 1; i < tables_.entries.size(); ++i)
        tables_.entries[i].DirID = renumbered(tables_.entries[i].DirID);

    if (treeView_) {
        treeView_->removeNode(KeyFor(dirID));
        for (qint32 id = 1; id <= oldCount; ++id)
            if (doomedDir[size_t(id)]) treeView_->removeNode(KeyFor(id));
        // In ascending order every new key is free by the time it is taken:
        // its old holder was removed or has moved down already.
        for (qint32 id = 1; id <= oldCount; ++id)
            if (!doomedDir[size_t(id)] && newId[size_t(id)] != id)
                treeView_->setNodeKey(KeyFor(id), KeyFor(newId[size_t(id)]));
    }

    std::vector<DirData> kept;
    kept.reserve(size_t(oldCount - removed) + 1);
    kept.push_back(tables_.dirs[0]);
    for (qint32 id = 1; id <= oldCount; ++id) {
        if (doomedDir[size_t(id)]) continue;
        DirData dir = std::move(tables_.dirs[size_t(id)]);
        dir.Parent = qint16(renumbered(dir.Parent));
        kept.push_back(std::move(dir));
    }
    tables_.dirs = std::move(kept);
    EntriesRemoved(removal);
    return 0;
}

qint32 clsBMSList::ListMvDir(qint32 dirID, qint32 dirTo) {
    const qint32 count = lDirCount();
    if (dirID == dirTo || dirID < 1 || dirID > count || !validDir(dirTo)) return 0;
    // Refused when dirID lies on the way from dirTo up to the root. The walk
    // is bounded so that even a loop in damaged data ends.
    qint32 d = dirTo;
    for (qint32 steps = 0; d > 0 && d <= count && steps <= count; ++steps) {
        d = tables_.dirs[size_t(d)].Parent;
        if (d == dirID) return 0;
    }
    tables_.dirs[size_t(dirID)].Parent = qint16(dirTo);
    if (treeView_) treeView_->removeNode(KeyFor(dirID));
    ExpandTree();
    if (treeView_) treeView_->selectNode(KeyFor(dirID));
    return 1;
}

// ---- find ----

void clsBMSList::EntryRewritten(qint32 Index) {
    places_.entryChanged(Index);
    EntriesChanged();
}

void clsBMSList::EntriesChanged() {
    findIndex_.invalidate();
    columns_->entriesChanged();
}

qint32 clsBMSList::listFindFirst(const QString& word) {
    lFindPos_ = 1;
    sFindWord_ = word;
    findIndex_.setWord(word);
    lFindPos_ = FindFrom();
    return lFindPos_;
}

qint32 clsBMSList::listFindNext() {
    ++lFindPos_;
    lFindPos_ = FindFrom();
    return lFindPos_;
}

qint32 clsBMSList::FindFrom() {
    if (lFindPos_ <= 0) return 0;
    return findIndex_.findFrom(tables_, lFindPos_);
}
