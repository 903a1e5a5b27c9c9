// How a catalogue shows itself: folder nodes in the tree, one folder's entries
// as rows of nine columns in the list, and the column order kept in
// ColumnOrder between runs.
#include "catalogue/bmslist.h"

#include "controls/listview.h"
#include "controls/treeview.h"
#include "support/globals.h"
#include "support/platform.h"

#include <array>

namespace {

const QString kRootKey = QStringLiteral("#0");
const QString kSearchKey = QStringLiteral("sresult");
const QString kDuplicatesKey = QStringLiteral("duplicates");

struct ColumnSpec {
    QString key;
    QString caption;
    int width;
    ColumnAlign align;
};

const std::array<ColumnSpec, 9>& columnSpecs() {
    static const std::array<ColumnSpec, 9> specs{{
        {QStringLiteral("TITLE"), QStringLiteral("Title"), 200, ColumnAlign::Left},
        {QStringLiteral("ARTIST"), QStringLiteral("Artist"), 150, ColumnAlign::Left},
        {QStringLiteral("GENRE"), QStringLiteral("Genre"), 150, ColumnAlign::Left},
        {QStringLiteral("BPM"), QStringLiteral("BPM"), 30, ColumnAlign::Right},
        {QStringLiteral("PLAYER"), QStringLiteral("Player"), 20, ColumnAlign::Left},
        {QStringLiteral("PLAYLEVEL"), QStringLiteral("Level"), 20, ColumnAlign::Right},
        {QStringLiteral("PLAYRANK"), QStringLiteral("Rank"), 60, ColumnAlign::Left},
        {QStringLiteral("LENGTH"), QStringLiteral("Length"), 40, ColumnAlign::Left},
        {QStringLiteral("FILENAME"), QStringLiteral("Filename"), ListView::kDefaultWidth, ColumnAlign::Left},
    }};
    return specs;
}

// Player and level are bytes: their 256 possible texts are made once and
// shared by every row instead of formatted per row.
const QString& byteText(quint8 value) {
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = QString::number(i);
        return t;
    }();
    return texts[value];
}

constexpr quint32 kArchiveChartColor = 0x0000FF; // charts inside archives show in blue
constexpr quint32 kGoneChartColor = 0x808080;    // charts whose file a rescan found gone, in grey

} // namespace

void clsBMSList::ShowStatus(const QString& text) {
    platform::status(text);
}

void clsBMSList::InitTree() {
    if (!treeView_) return;
    treeView_->clearNodes();
    if (treeView_->addNode({}, kRootKey, QStringLiteral("BMSルート"), QStringLiteral("ROOT"),
                           QStringLiteral("ROOT")))
        treeView_->setNodeTag(kRootKey, QStringLiteral("root"));
    if (treeView_->addNode({}, kSearchKey, QStringLiteral("検索結果"), QStringLiteral("SRESULT"),
                           QStringLiteral("SRESULT")))
        treeView_->setNodeTag(kSearchKey, QStringLiteral("sresult"));
    if (treeView_->addNode({}, kDuplicatesKey, QStringLiteral("重複"), QStringLiteral("DUPLICATES"),
                           QStringLiteral("DUPLICATES")))
        treeView_->setNodeTag(kDuplicatesKey, QStringLiteral("duplicates"));
    if (treeBuilt_) treeBuilt_();
}

void clsBMSList::InitColumns() {
    if (!listView_) return;
    listView_->clearItems();
    listView_->clearColumns();
    for (const ColumnSpec& column : columnSpecs()) {
        listView_->addColumn(column.key, column.caption, column.width, column.align);
        // Artist and genre lead the default order.
        if (column.key == QLatin1String("ARTIST"))
            listView_->setColumnDisplayPosition(column.key, 1);
        else if (column.key == QLatin1String("GENRE"))
            listView_->setColumnDisplayPosition(column.key, 2);
    }
    LoadListHeaderPos();
}

void clsBMSList::ExpandTree() {
    ShowStatus(QStringLiteral("ツリーを展開しています..."));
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
    ShowStatus(QStringLiteral("リストを展開しています..."));
    if (listView_) {
        const std::array<ColumnSpec, 9>& columns = columnSpecs();
        listView_->beginUpdate();
        listView_->clearItems();
        const qint32 count = lBMSsCount();
        for (qint32 i = 1; i <= count; ++i) {
            const BMSData& entry = tables_.entries[size_t(i)];
            if (entry.DirID != FOLDER) continue;
            const int position = listView_->addItem(KeyFor(i), entry.Title);
            if (position == 0) continue;
            listView_->setSubItem(position, columns[1].key, entry.Artist);
            listView_->setSubItem(position, columns[2].key, entry.Genre);
            listView_->setSubItem(position, columns[3].key, QString::number(double(entry.BPM), 'g', 7));
            listView_->setSubItem(position, columns[4].key, byteText(entry.Player));
            listView_->setSubItem(position, columns[5].key, byteText(entry.PlayLevel));
            listView_->setSubItem(position, columns[6].key, GetRankStr(entry.Rank));
            listView_->setSubItem(position, columns[7].key, GetLenStr(entry.Length));
            listView_->setSubItem(position, columns[8].key, entry.FileName);
            if (entry.Identity.FileGone)
                listView_->setItemTextColor(position, kGoneChartColor);
            else if (entry.FileName.contains(QLatin1Char('>')))
                listView_->setItemTextColor(position, kArchiveChartColor);
        }
        listView_->endUpdate();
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
