// Rescan from the window: the file menu's item for the whole catalogue and
// the tree's for a folder and its subfolders. The rescan lets the window run
// meanwhile; Esc and the toolbar's Stop end it, and the handlers that would
// renumber or replace folders wait, as for an import.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "mainwindow/progressdisplay.h"

#include <QAction>

void frmMain::rescanFolder(qint32 folder) {
    if (!blist || blist->busy()) {
        platform::beep();
        return;
    }
    StopRescanKey->setEnabled(true);
    importProgress->begin(ProgressDisplay::Job::Rescan);
    blist->Rescan(folder);
    importProgress->end();
    StopRescanKey->setEnabled(false);
    // Gone charts show grey, and read charts their new values.
    relistShownView();
}
