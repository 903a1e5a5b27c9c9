// How the program starts and ends: both sequences run in a fixed order, since
// each step relies on the one before (the column order must be read before the
// lists lay out their columns; the list is saved before the column order and
// the settings that describe it).
#include "mainwindow/frmmain.h"

#include "archive/modarcglobal.h"
#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"
#include "mainwindow/settings.h"
#include "support/globals.h"

namespace {

// An empty catalogue that shows itself in the list.
std::unique_ptr<clsBMSList> emptyCatalogueIn(ListControl* list) {
    auto catalogue = std::make_unique<clsBMSList>();
    catalogue->setOListView(list);
    catalogue->ListClear();
    return catalogue;
}

} // namespace

QString frmMain::defaultListPath() {
    return platform::programFolder() + QStringLiteral("/default.vsk");
}

void frmMain::startUp() {
    SetListTitle(tr("vesk level 0"));
    StackHeight = 100;
    const WindowSettings layout = LoadSettings();
    // Before the tree is built: its table nodes come from the kept tables.
    openTableShelf();
    listNew();
    sTempPath = platform::tempPath();
    // Before the window shows, so that it appears once, where it was left.
    restoreLayout(layout);
    show();
    // Said once: every archive the user tries afterwards simply yields nothing.
    if (sTempPath.isEmpty())
        platform::messageBox(tr("No private temporary folder could be made, so charts inside "
                                "archives cannot be read or played until vesk is started again."),
                             QString(), platform::MsgIcon::Exclamation);
    // Not ignoring errors: a missing or damaged default list is reported.
    blist->ListLoad(defaultListPath(), false);
}

void frmMain::listNew() {
    blist = std::make_unique<clsBMSList>();
    // The table nodes follow the fixed nodes whenever the tree is built.
    blist->setTreeBuiltHandler([this] { addTableNodes(); });
    blist->setOTreeView(trvFolders);
    blist->setOListView(lvwList);
    blist->ListClear();
    blist->setEntriesRemovedHandler([this](const EntryRemoval& removal) { blist_EntriesRemoved(removal); });
    watchImportProgress(*blist);
    btemp = emptyCatalogueIn(lvwTemp);
    watchImportProgress(*btemp);
    bsresult = emptyCatalogueIn(lvwSResult);
    bduplicates = emptyCatalogueIn(lvwDuplicates);
    btable = emptyCatalogueIn(lvwTable);
}

void frmMain::shutDown() {
    // Every way of closing ends here; the first one does the work. A window
    // that never started has nothing to save.
    if (shutDownDone_ || !blist) return;
    shutDownDone_ = true;
    blist->ListSaveAtExit(defaultListPath());
    modArcGlobal::CleanScratchFolder();
    blist->SaveListHeaderPos();
    SaveSettings(keptLayout());
    endProcess(0);
}
