// Finding charts anywhere in the catalogue by a word in their title, artist
// or genre. The search lets the window run after every match, so the user
// can act meanwhile: a removal from the catalogue is followed (the find
// cursor and the results collected so far are renumbered), a new search
// replaces this one, and a catalogue replaced by New or Open ends it.
#include "mainwindow/frmmain.h"

#include "catalogue/bmslist.h"
#include "controls/treecontrol.h"
#include "support/globals.h"

#include <QLineEdit>

namespace {

const QString kSearchNode = QStringLiteral("sresult");

bool onlyBlanks(const QString& word) {
    for (QChar c : word)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

} // namespace

void frmMain::cmdSearch_Click() {
    // Passed exactly as typed, blanks included; only an empty or all-blank word
    // is no search, and the results of the last one stay.
    const QString word = txtSearchWord->text();
    if (onlyBlanks(word)) return;

    const quint64 number = ++searchNumber_;
    searchCollecting_ = true;
    bsresult->ListClear();
    platform::status(QStringLiteral("検索しています..."));
    for (qint32 i = blist->listFindFirst(word); i != 0; i = blist->listFindNext()) {
        blist->GetlBMSsData(i);
        tBMSData.SourceIndex = i;
        bsresult->ListAddtData(0);
        // The next match is looked for after the window has run, so that it
        // comes from the catalogue as it is then.
        platform::doEvents();
        if (searchNumber_ != number) return;
    }
    searchCollecting_ = false;
    platform::status(QStringLiteral("検索完了."));
    bsresult->ExpandList(0);
}

void frmMain::openSearchView() {
    // As a click on the search node: chosen in the tree, the view shown.
    trvFolders->selectNode(kSearchNode);
    trvFolders_NodeClick(kSearchNode);
    // The last word stays, selected, so that typing replaces it.
    txtSearchWord->setFocus(Qt::ShortcutFocusReason);
    txtSearchWord->selectAll();
}
