// Difficulty tables in the window: the 難易度表 menu, a node per table in the
// tree with a child per level, and a level's charts in the chart list, those
// the catalogue holds as its own rows and the others in grey. Like the search
// results, the rows are copies in a catalogue of their own (btable) that keep
// in SourceIndex their chart in blist; a chart the catalogue does not hold
// keeps 0 there, and tableRowCharts_ names each row's chart in the table.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/addtabledialog.h"
#include "mainwindow/tabletext.h"
#include "support/globals.h"
#include "tables/tablematch.h"
#include "tables/tableshelf.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kTableTag = QStringLiteral("table");
const QString kLevelTag = QStringLiteral("tablelevel");
const QString kKeyPrefix = QStringLiteral("table:");
constexpr quint32 kMissingChartColor = 0x808080; // charts the catalogue does not hold, in grey

enum TableMenuItem { kAddTable = 10, kUpdateAll = 20, kUpdateTable = 30, kRemoveTable = 40 };

// Table nodes are "table:3", level nodes "table:3:12", by the positions of
// the table and the level; their numbers read as none ("t" is no digit), so
// that no folder handler takes them for a folder.
QString tableKey(size_t table) {
    return kKeyPrefix + QString::number(table);
}

QString levelKey(size_t table, qsizetype level) {
    return tableKey(table) + QLatin1Char(':') + QString::number(level);
}

// The table and level positions of a key; -1 where it names none.
std::pair<qsizetype, qsizetype> positionsOfKey(const QString& key) {
    if (!key.startsWith(kKeyPrefix)) return {-1, -1};
    const QStringList parts = key.sliced(kKeyPrefix.size()).split(QLatin1Char(':'));
    bool ok = false;
    const qsizetype table = parts.value(0).toLongLong(&ok);
    if (!ok) return {-1, -1};
    const qsizetype level = parts.size() == 2 ? parts[1].toLongLong(&ok) : -1;
    return {table, ok ? level : -1};
}

} // namespace

bool frmMain::isTableNode(const QString& key) const {
    const QString tag = trvFolders->nodeTag(key);
    return tag == kTableTag || tag == kLevelTag;
}

void frmMain::createTablesMenu() {
    mnuTables = menuBar->addMenu(tr("難易度表(&T)"));
    const auto add = [this](int index, const QString& caption) {
        QAction* action = mnuTables->addAction(caption);
        connect(action, &QAction::triggered, this, [this, index] { tableMenuClick(index); });
        mitables.insert(index, action);
    };
    add(kAddTable, tr("難易度表を追加(&A)..."));
    add(kUpdateAll, tr("すべて更新(&U)"));

    mTable = new QMenu(this);
    for (const auto& [index, caption] : {std::pair{int(kUpdateTable), tr("更新(&U)")},
                                         std::pair{int(kRemoveTable), tr("削除(&D)")}}) {
        QAction* action = mTable->addAction(caption);
        connect(action, &QAction::triggered, this, [this, index = index] { tableMenuClick(index); });
        mTbi.insert(index, action);
    }
}

void frmMain::tableMenuClick(int index) {
    if (!shelf_) return; // the window has not started
    const auto [table, level] = positionsOfKey(trvFolders->selectedKey());
    const bool onTable = table >= 0 && table < qsizetype(shelf_->tables().size());
    switch (index) {
    case kAddTable: {
        auto* dialog = new AddTableDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this, [this, dialog] { addTable(dialog->address->text()); });
        // Open rather than run: the window goes on while the user types.
        dialog->open();
        break;
    }
    case kUpdateAll:
        if (shelf_->tables().empty()) break;
        platform::status(QStringLiteral("Updating %1 tables...").arg(shelf_->tables().size()));
        shelf_->fetchAll();
        break;
    case kUpdateTable:
        if (!onTable) break;
        platform::status(QStringLiteral("Updating %1...").arg(shelf_->tables()[size_t(table)].name()));
        shelf_->fetch(shelf_->tables()[size_t(table)].source());
        break;
    case kRemoveTable:
        if (onTable) shelf_->remove(shelf_->tables()[size_t(table)].source());
        break;
    default:
        break;
    }
}

void frmMain::addTable(const QString& address) {
    const QUrl url = tables::addressFromUserText(address);
    if (address.trimmed().isEmpty() || !url.isValid()) {
        platform::beep();
        return;
    }
    platform::status(QStringLiteral("Reading the table at %1...").arg(url.toDisplayString()));
    shelf_->fetch(url);
}

void frmMain::openTableShelf() {
    // Beside the list file, as everything else the catalogue keeps.
    const QString folder = QFileInfo(defaultListPath()).absolutePath() + QStringLiteral("/tables");
    shelf_ = std::make_unique<tables::TableShelf>(folder);
    connect(shelf_.get(), &tables::TableShelf::changed, this, [this](const QUrl& source) {
        const tables::LoadedTable* table = shelf_->find(source);
        showTableNodes();
        if (table)
            platform::status(QStringLiteral("%1: %2 charts in %3 levels")
                                 .arg(table->name())
                                 .arg(table->charts().size())
                                 .arg(table->levels().size()));
        else
            platform::status(QStringLiteral("The table was removed"));
    });
    connect(shelf_.get(), &tables::TableShelf::failed, this,
            [this](const QUrl& source, const QString& message) {
                platform::status(shelf_->find(source) ? message + QStringLiteral("; the last good copy stays")
                                                      : message);
            });
    shelf_->load();
}

void frmMain::addTableNodes() {
    if (!shelf_) return;
    const std::vector<tables::LoadedTable>& shelved = shelf_->tables();
    for (size_t t = 0; t < shelved.size(); ++t) {
        const tables::LoadedTable& table = shelved[t];
        if (!trvFolders->addNode({}, tableKey(t), table.name(), QStringLiteral("TABLE"),
                                 QStringLiteral("TABLE")))
            continue;
        trvFolders->setNodeTag(tableKey(t), kTableTag);
        for (qsizetype level = 0; level < table.levels().size(); ++level) {
            trvFolders->addNode(tableKey(t), levelKey(t, level), table.label(level), QStringLiteral("LEVEL"),
                                QStringLiteral("LEVEL"));
            trvFolders->setNodeTag(levelKey(t, level), kLevelTag);
        }
    }
}

void frmMain::showTableNodes() {
    // Positions shift when a table goes: the nodes are made afresh.
    for (const QString& key : trvFolders->childKeys({}))
        if (trvFolders->nodeTag(key) == kTableTag) trvFolders->removeNode(key);
    addTableNodes();
    if (CurrentFolder == kTableView) relistTableLevel();
}

void frmMain::relistTableLevel() {
    // From the table and the catalogue as they are now; the root takes the
    // level's place when its table or the level went.
    const tables::LoadedTable* table = shelf_->find(shownTable_);
    const qsizetype level = table ? table->levelIndex(shownLevel_) : -1;
    if (level < 0) {
        const QString root = clsBMSList::KeyFor(0);
        trvFolders->selectNode(root);
        trvFolders_NodeClick(root);
        return;
    }
    const size_t t = size_t(table - shelf_->tables().data());
    trvFolders->selectNode(levelKey(t, level));
    showTableLevel(t, level);
}

void frmMain::tableNodeClick(const QString& key) {
    const auto [table, level] = positionsOfKey(key);
    if (table < 0 || table >= qsizetype(shelf_->tables().size())) return;
    if (level < 0) {
        // A table node opens to show its levels; the view stays.
        trvFolders->setNodeExpanded(key, true);
        return;
    }
    if (level < shelf_->tables()[size_t(table)].levels().size()) showTableLevel(size_t(table), level);
}

void frmMain::showTableLevel(size_t t, qsizetype level) {
    const tables::LoadedTable& table = shelf_->tables()[t];
    const std::vector<tables::LevelRow> rows = tables::levelRows(table, level, *blist);
    btable->ListClear();
    tableRowCharts_.assign(1, 0); // slot 0, as the entry table has
    qsizetype present = 0;
    for (const tables::LevelRow& row : rows) {
        if (row.entry != 0) {
            blist->GetlBMSsData(row.entry);
            tBMSData.SourceIndex = row.entry;
            ++present;
        } else {
            const tables::TableChart& chart = table.charts()[row.chart];
            tBMSData = BMSData{};
            tBMSData.Title = chart.title;
            tBMSData.Artist = chart.artist;
        }
        btable->ListAddtData(0);
        tableRowCharts_.push_back(row.chart);
    }
    btable->ExpandList(0);
    for (int position = 1; position <= int(rows.size()); ++position)
        if (rows[size_t(position - 1)].entry == 0) lvwTable->setItemTextColor(position, kMissingChartColor);

    CurrentFolder = kTableView;
    shownTable_ = table.source();
    shownLevel_ = table.levels()[level];
    SetListTitle(table.name() + QLatin1Char(' ') + table.label(level));
    frSearch->hide();
    lvwList->hide();
    lvwSResult->hide();
    lvwDuplicates->hide();
    lvwTable->show();
    Layout();
    platform::status(tabletext::levelStatus(present, qsizetype(rows.size()), table.label(level)));
}

const tables::TableChart* frmMain::missingTableChart(qint32 row, const tables::LoadedTable** table) const {
    const tables::LoadedTable* shown = shelf_ ? shelf_->find(shownTable_) : nullptr;
    if (!shown || row < 1 || row > btable->lBMSsCount() || size_t(row) >= tableRowCharts_.size())
        return nullptr;
    if (btable->tables().entries[size_t(row)].SourceIndex != 0) return nullptr;
    *table = shown;
    return &shown->charts()[tableRowCharts_[size_t(row)]];
}

QStringList frmMain::tablePlacesOf(const ChartIdentity& identity) const {
    return shelf_ ? tables::placesOf(shelf_->tables(), identity) : QStringList{};
}

void frmMain::playTableRow() {
    const int focused = lvwTable->focusedItem();
    if (focused == 0) return;
    const qint32 row = clsBMSList::NumberOfKey(lvwTable->itemKey(focused));
    // A chart the catalogue does not hold has nothing to play.
    if (row < 1 || row > btable->lBMSsCount() || btable->tables().entries[size_t(row)].SourceIndex == 0) {
        platform::beep();
        return;
    }
    playFocusedChart(*lvwTable, btable.get());
}
