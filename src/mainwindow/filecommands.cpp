// The commands on the whole catalogue, from the toolbar and the file menu.
// There is one list file: every command works on default.vsk in the program's
// folder, the file that start-up loads and shutdown saves.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/treecontrol.h"
#include "mainwindow/frmoption.h"

void frmMain::tlbMain_ButtonClick(const QString& key) {
    // Play and Stop belong to the player, which handles their clicks itself;
    // Stop also stops a rescan.
    if (key == QLatin1String("NEW"))
        newList();
    else if (key == QLatin1String("LOAD"))
        openList();
    else if (key == QLatin1String("SAVE"))
        saveList();
    else if (key == QLatin1String("OPTION"))
        showOptions();
    else if (key == QLatin1String("PLAYSTOP"))
        if (blist) blist->StopRescan(); // the player stops its own play
}

void frmMain::newList() {
    // A running import files charts into folders of the catalogue it began
    // with, and a rescan reads its entries; neither must see it vanish.
    if (blist->busy()) {
        platform::beep();
        return;
    }
    // Nothing is asked and nothing saved: the list file keeps its content
    // until the next save.
    blist->ListClear();
    showRootAfterReplacement();
}

void frmMain::openList() {
    if (blist->busy()) {
        platform::beep();
        return;
    }
    // Unsaved changes are dropped without asking; a missing or damaged file is reported.
    blist->ListLoad(defaultListPath(), false);
    showRootAfterReplacement();
}

void frmMain::showRootAfterReplacement() {
    // The folder on show may not exist in the new catalogue, and a drop onto
    // the chart list files charts into the folder on show, so the view
    // returns to the root. The search view stays: it names no folder; the
    // duplicates view and a table's level show those of the new catalogue.
    if (CurrentFolder == kSearchView) return;
    if (CurrentFolder == kTableView) {
        relistTableLevel();
        return;
    }
    if (CurrentFolder == kDuplicatesView) {
        showDuplicates();
        return;
    }
    const QString root = clsBMSList::KeyFor(0);
    trvFolders->selectNode(root);
    trvFolders_NodeClick(root);
}

void frmMain::saveList() {
    blist->ListSave(defaultListPath(), false);
}

void frmMain::showOptions() {
    frmOption options(this);
    options.exec();
}
