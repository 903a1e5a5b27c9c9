// Choosing a node of the folder tree: the root and the folders list their
// charts in the chart list, the search node shows the search view with the
// results of the last search, the duplicates node the duplicates view, a
// level of a difficulty table its charts.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"

#include <QGroupBox>

void frmMain::showChartList() {
    frSearch->hide();
    lvwList->show();
    lvwSResult->hide();
    lvwDuplicates->hide();
    lvwTable->hide();
}

void frmMain::trvFolders_NodeClick(const QString& key) {
    if (key.isEmpty() || !blist) return;
    const QString tag = trvFolders->nodeTag(key);
    if (tag == QLatin1String("root")) {
        // The root is listed on every click.
        SetListTitle(tr("BMS Listのルート"));
        CurrentFolder = 0;
        blist->ExpandList(0);
        showChartList();
    } else if (tag == QLatin1String("sresult")) {
        SetListTitle(tr("リストの検索"));
        CurrentFolder = kSearchView;
        frSearch->show();
        lvwList->hide();
        lvwDuplicates->hide();
        lvwTable->hide();
        lvwSResult->show();
    } else if (tag == QLatin1String("duplicates")) {
        // Listed afresh on every click, from the catalogue as it is then.
        SetListTitle(tr("重複"));
        CurrentFolder = kDuplicatesView;
        showDuplicates();
    } else if (isTableNode(key)) {
        tableNodeClick(key);
    } else {
        // A folder already on show keeps its list as it is.
        const qint32 id = clsBMSList::NumberOfKey(key);
        if (id == CurrentFolder) return;
        SetListTitle(trvFolders->nodeText(key));
        CurrentFolder = id;
        blist->ExpandList(id);
        showChartList();
    }
    blist->SaveListHeaderPos();
    Layout();
}
