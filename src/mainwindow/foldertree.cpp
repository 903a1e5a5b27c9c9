// What the user does to folders in the tree: delete one with its subfolders
// and charts, rename one by editing its label, make a new one, read one's
// charts again, through the keys or the tree's popup menu.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "catalogue/tables.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"

#include <QMenu>
#include <algorithm>

namespace {

const QString kSearchKey = QStringLiteral("sresult");
const QString kDuplicatesKey = QStringLiteral("duplicates");

} // namespace

void frmMain::trvFolders_KeyDown(int keyCode, int) {
    if (trvFolders->selectedKey().isEmpty()) return;
    if (keyCode == inputcodes::kKeyDelete)
        deleteSelectedFolder();
    else if (keyCode == inputcodes::kKeyF2)
        trvFolders->startLabelEdit();
}

void frmMain::trvFolders_MouseUp(int button, int x, int y) {
    // The menu acts on the selected node, which need not be the one under the
    // pointer. A table has a menu of its own; its levels have none.
    const QString key = trvFolders->selectedKey();
    if (key.isEmpty()) return;
    if (!isTableNode(key))
        popUpAt(*mTree, *trvFolders, button, x, y);
    else if (trvFolders->nodeTag(key) == QLatin1String("table"))
        popUpAt(*mTable, *trvFolders, button, x, y);
}

void frmMain::mTi_Click(int index) {
    switch (index) {
    case 90:
        deleteSelectedFolder();
        break;
    case 95:
        trvFolders->startLabelEdit();
        break;
    case 100:
        makeNewFolder();
        break;
    case 110: {
        // The root's rescan reads the whole catalogue; the search and
        // duplicates nodes are no folders.
        const QString key = trvFolders->selectedKey();
        const qint32 id = clsBMSList::NumberOfKey(key);
        if (key == kSearchKey || key == kDuplicatesKey || isTableNode(key) || id < 0 ||
            id > blist->lDirCount())
            platform::beep();
        else
            rescanFolder(id);
        break;
    }
    default:
        break;
    }
}

void frmMain::deleteSelectedFolder() {
    const QString key = trvFolders->selectedKey();
    const qint32 id = clsBMSList::NumberOfKey(key);
    // The root and the search node are no folders: nothing is removed. The
    // duplicates node and the nodes of tables say so with a beep (a table
    // goes by its own menu's 削除).
    if (key == kDuplicatesKey || isTableNode(key)) {
        platform::beep();
        return;
    }
    if (key == kSearchKey || id < 1 || id > blist->lDirCount()) return;
    // A running import files charts into folders by id; renumbering them
    // under its feet would put charts where the user did not drop them. A
    // rescan keeps entry indices, which the removal would renumber too.
    if (blist->busy()) {
        platform::beep();
        return;
    }
    const std::vector<qint32> removed = folderSubtree(subfolderLists(blist->tables()), id);
    blist->ListRmDir(id);
    blist->ExpandTree();
    showViewAfterFolderRemoval(removed);
}

void frmMain::showViewAfterFolderRemoval(const std::vector<qint32>& removedFolders) {
    // The removal renumbered the folders and the charts behind them, so the
    // chart list and CurrentFolder name what is no longer there. The view
    // shows the same folder under its new id, or the root when the folder went.
    if (CurrentFolder == kSearchView) {
        // The hidden chart list is listed again when the user leaves the search view.
        lvwList->clearItems();
        trvFolders->selectNode(kSearchKey);
        return;
    }
    if (CurrentFolder == kDuplicatesView) {
        lvwList->clearItems();
        showDuplicates();
        trvFolders->selectNode(kDuplicatesKey);
        return;
    }
    if (std::find(removedFolders.begin(), removedFolders.end(), CurrentFolder) != removedFolders.end()) {
        const QString root = clsBMSList::KeyFor(0);
        trvFolders->selectNode(root);
        trvFolders_NodeClick(root);
        return;
    }
    CurrentFolder -= qint32(std::count_if(removedFolders.begin(), removedFolders.end(),
                                          [this](qint32 id) { return id < CurrentFolder; }));
    blist->ExpandList(CurrentFolder);
    trvFolders->selectNode(clsBMSList::KeyFor(CurrentFolder));
}

void frmMain::trvFolders_BeforeLabelEdit(const QString& key, bool* cancel) {
    // The root, the search node and the duplicates node keep their names;
    // the view on show must be a folder too, as the user expects to rename
    // what the title shows.
    const bool folderNode =
        key != kSearchKey && key != kDuplicatesKey && !isTableNode(key) && clsBMSList::NumberOfKey(key) >= 1;
    if (!folderNode || CurrentFolder <= 0 || blist->busy()) {
        *cancel = true;
        platform::beep();
    }
}

void frmMain::trvFolders_AfterLabelEdit(const QString& key, const QString& newText, bool* cancel) {
    // The name goes to the folder of the edited node, which need not be the
    // current folder (a moved folder is selected without being opened).
    const qint32 id = clsBMSList::NumberOfKey(key);
    if (key == kSearchKey || key == kDuplicatesKey || id < 1 || id > blist->lDirCount()) {
        *cancel = true;
        return;
    }
    blist->setSDirName(id, newText);
    if (id == CurrentFolder) SetListTitle(newText);
}

void frmMain::makeNewFolder() {
    // In the search and duplicates views there is no folder to make it in.
    const QString parentKey = clsBMSList::KeyFor(CurrentFolder);
    if (CurrentFolder < 0 || !trvFolders->hasNode(parentKey)) {
        platform::beep();
        return;
    }
    // The number proposes a name that the folder's children do not have yet.
    const QString name =
        QString::number(trvFolders->childCount(parentKey)) + QStringLiteral("新しいフォルダ");
    const qint32 id = blist->ListMkDir(name, CurrentFolder);
    // With the folder table full the catalogue gives back the parent itself.
    if (id < 1 || id == CurrentFolder) {
        platform::beep();
        return;
    }
    const QString key = clsBMSList::KeyFor(id);
    trvFolders->addNode(parentKey, key, name, QStringLiteral("CLOSE"), QStringLiteral("OPEN"));
    trvFolders->selectNode(key);
    trvFolders_NodeClick(key);
    trvFolders->startLabelEdit();
}
