// How a catalogue shows itself: folder nodes in the tree, one folder's entries
// as rows of nine columns in the list (entrycolumns.h), and the column order
// kept in ColumnOrder between runs.
#include "catalogue/bmslist.h"

#include "controls/listview.h"
#include "controls/treeview.h"
#include "support/globals.h"
#include "support/platform.h"

namespace {

const QString kRootKey = QStringLiteral("#0");
const QString kSearchKey = QStringLiteral("sresult");
const QString kDuplicatesKey = QStringLiteral("duplicates");

constexpr quint32 kArchiveChartColor = 0x0000FF; // charts inside archives show in blue
constexpr quint32 kGoneChartColor = 0x808080;    // charts whose file a rescan found gone, in grey

} // namespace

void clsBMSList::ShowStatus(const QString& text) {
    platform::status(text);
}

void clsBMSList::InitTree() {
    if (!treeView_) return;
    treeView_->clearNodes();
    if (treeView_->addNode({}, kRootKey, tr("BMSルート"), QStringLiteral("ROOT"), QStringLiteral("ROOT")))
        treeView_->setNodeTag(kRootKey, QStringLiteral("root"));
    if (treeView_->addNode({}, kSearchKey, tr("検索結果"), QStringLiteral("SRESULT"),
                           QStringLiteral("SRESULT")))
        treeView_->setNodeTag(kSearchKey, QStringLiteral("sresult"));
    if (treeView_->addNode({}, kDuplicatesKey, tr("重複"), QStringLiteral("DUPLICATES"),
                           QStringLiteral("DUPLICATES")))
        treeView_->setNodeTag(kDuplicatesKey, QStringLiteral("duplicates"));
    if (treeBuilt_) treeBuilt_();
}

void clsBMSList::InitColumns() {
    if (!listView_) return;
    listView_->clearItems();
    listView_->clearColumns();
    for (const EntryColumns::Column& column : EntryColumns::columns()) {
        listView_->addColumn(column.key, tr(column.caption), column.width, column.align);
        // Artist and genre lead the default order.
        if (column.key == QLatin1String("ARTIST"))
            listView_->setColumnDisplayPosition(column.key, 1);
        else if (column.key == QLatin1String("GENRE"))
            listView_->setColumnDisplayPosition(column.key, 2);
    }
    LoadListHeaderPos();
}

void clsBMSList::ExpandTree() {
    ShowStatus(tr("ツリーを展開しています..."));
    if (treeView_) {
        // Parents before children whatever their ids; a node that exists
        // already keeps its place, text and state.
        const std::vector<std::vector<qint32>> subfolders = subfolderLists(tables_);
        for (qint32 id : folderSubtree(subfolders, 0)) {
            if (id == 0) continue;
            const DirData& dir = tables_.dirs[size_t(id)];
            treeView_->addNode(KeyFor(dir.Parent), KeyFor(id), dir.Name, QStringLiteral("CLOSE"),
                               QStringLiteral("OPEN"));
        }
    }
    ShowStatus(QString());
}

void clsBMSList::ExpandList(qint32 FOLDER) {
    ShowStatus(tr("リストを展開しています..."));
    if (listView_) {
        // A row is the entry's index and its colour; the list makes the
        // texts of the rows it paints.
        std::vector<qint32> shown;
        const qint32 count = lBMSsCount();
        for (qint32 i = 1; i <= count; ++i)
            if (tables_.entries[size_t(i)].DirID == FOLDER) shown.push_back(i);
        places_.decide(tables_, shown);
        std::vector<ListRow> rows;
        rows.reserve(shown.size());
        for (qint32 i : shown)
            rows.push_back({i, tables_.entries[size_t(i)].Identity.FileGone ? kGoneChartColor
                               : places_.inArchive(i)                       ? kArchiveChartColor
                                                                            : ListView::kDefaultColor});
        listView_->showRows(columns_.shared(), std::move(rows));
    }
    ShowStatus(QString());
}

void clsBMSList::SaveListHeaderPos() {
    if (!listView_) return;
    for (int i = 1; i <= listView_->columnCount(); ++i) {
        const QString key = listView_->columnKey(i);
        const int position = listView_->columnDisplayPosition(key);
        if (position >= 1 && position < int(ColumnOrder.size())) ColumnOrder[size_t(position)] = key;
    }
}

void clsBMSList::LoadListHeaderPos() {
    if (!listView_ || ColumnOrder[1].isEmpty()) return;
    // Moving each column to the front, from the last slot to the first, leaves
    // them in slot order. A slot that names no column ends it there.
    for (int p = listView_->columnCount(); p >= 1; --p) {
        if (p >= int(ColumnOrder.size())) return;
        const QString& key = ColumnOrder[size_t(p)];
        if (listView_->columnDisplayPosition(key) == 0) return;
        listView_->setColumnDisplayPosition(key, 1);
    }
}
