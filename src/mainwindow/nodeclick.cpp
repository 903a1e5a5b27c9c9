// Choosing a node of the folder tree: the root and the folders show their
// charts in the chart list, the search node shows the search panel and the
// results of the last search.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/listcontrol.h"
#include "controls/treecontrol.h"

#include <QGroupBox>

void frmMain::trvFolders_NodeClick(const QString& key) {
    if (key.isEmpty() || !trvFolders->hasNode(key)) return;
    const QString tag = trvFolders->nodeTag(key);
    const bool search = tag == QLatin1String("sresult");
    if (tag == QLatin1String("root")) {
        SetListTitle(QStringLiteral("BMS Listのルート"));
        CurrentFolder = 0;
        blist->ExpandList(0);
    } else if (search) {
        SetListTitle(QStringLiteral("リストの検索"));
        CurrentFolder = kSearchView;
    } else {
        // A folder is listed only when it is not the one on show already.
        const qint32 id = clsBMSList::NumberOfKey(key);
        if (id == CurrentFolder) return;
        SetListTitle(trvFolders->nodeText(key));
        CurrentFolder = id;
        blist->ExpandList(id);
    }
    frSearch->setVisible(search);
    lvwList->setVisible(!search);
    lvwSResult->setVisible(search);
    blist->SaveListHeaderPos();
    Layout();
}
