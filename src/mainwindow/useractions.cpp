// Where the user's actions on the tree, the lists, the search panel and the
// toolbar reach the window's handlers.
#include "mainwindow/frmmain.h"

#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/toolbarcontrol.h"
#include "controls/treecontrol.h"

#include "catalogue/bmslist.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

void frmMain::connectUserActions() {
    createPopupMenus();

    connect(trvFolders, &TreeControl::keyDown, this, &frmMain::trvFolders_KeyDown);
    connect(trvFolders, &TreeControl::mouseUp, this,
            [this](int button, int, int x, int y) { trvFolders_MouseUp(button, x, y); });
    connect(trvFolders, &TreeControl::beforeLabelEdit, this, &frmMain::trvFolders_BeforeLabelEdit);
    connect(trvFolders, &TreeControl::afterLabelEdit, this, &frmMain::trvFolders_AfterLabelEdit);

    connect(lvwList, &ListControl::keyDown, this, &frmMain::lvwList_KeyDown);
    connect(lvwList, &ListControl::mouseUp, this,
            [this](int button, int, int x, int y) { popUpAt(*mList, *lvwList, button, x, y); });
    connect(lvwTemp, &ListControl::keyDown, this, &frmMain::lvwTemp_KeyDown);
    connect(lvwTemp, &ListControl::mouseUp, this,
            [this](int button, int, int x, int y) { popUpAt(*mStack, *lvwTemp, button, x, y); });
    connect(lvwSResult, &ListControl::keyDown, this, &frmMain::lvwSResult_KeyDown);
    connect(lvwDuplicates, &ListControl::keyDown, this, &frmMain::lvwDuplicates_KeyDown);
    // The duplicates are charts of the catalogue: the chart list's menu serves them.
    connect(lvwDuplicates, &ListControl::mouseUp, this,
            [this](int button, int, int x, int y) { popUpAt(*mList, *lvwDuplicates, button, x, y); });
    connect(lvwTable, &ListControl::mouseUp, this,
            [this](int button, int, int x, int y) { popUpAt(*mList, *lvwTable, button, x, y); });
    connect(lvwTable, &ListControl::keyDown, this, [this](int keyCode, int shift) {
        if (keyCode == inputcodes::kKeyA && shift == inputcodes::kCtrl) btable->ListSelectAll();
    });

    connect(cmdSearch, &QPushButton::clicked, this, &frmMain::cmdSearch_Click);
    // The search button is the window's default: Enter in the word box searches.
    connect(txtSearchWord, &QLineEdit::returnPressed, cmdSearch, &QPushButton::click);

    connect(tlbMain, &ToolBarControl::buttonClick, this, &frmMain::tlbMain_ButtonClick);

    // Esc stops a rescan; it is a key of the window only while one runs, so
    // that it keeps its meaning everywhere else (an edit of a folder's name).
    StopRescanKey = new QAction(this);
    StopRescanKey->setShortcut(Qt::Key_Escape);
    StopRescanKey->setShortcutContext(Qt::WindowShortcut);
    StopRescanKey->setEnabled(false);
    addAction(StopRescanKey);
    connect(StopRescanKey, &QAction::triggered, this, [this] {
        if (blist) blist->StopRescan();
    });

    // Wherever the focus is in the window, Ctrl+F goes to the search.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, &frmMain::openSearchView);
}
