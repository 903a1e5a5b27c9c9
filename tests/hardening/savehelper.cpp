// Saves, over and over, until it is killed: the crash-consistency tests start
// it, wait for "ready", and kill it at a random moment of a save.
//
//   savehelper list A B TARGET   loads the list files A and B, then saves
//                                them in turn to TARGET through the
//                                catalogue's own save
//   savehelper ini FOLDER        saves the settings to FOLDER/vesk.ini,
//                                turning every setting over at each save
#include "catalogue/bmslist.h"
#include "mainwindow/settings.h"
#include "settingsturns.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void announceReady() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

int saveListsInTurn(const QString& a, const QString& b, const QString& target) {
    clsBMSList first;
    clsBMSList second;
    if (!first.ListLoad(a, true) || !second.ListLoad(b, true)) return 1;
    announceReady();
    for (;;) {
        second.ListSave(target, true);
        first.ListSave(target, true);
    }
}

int saveSettingsInTurn(const QString& folder) {
    platform::seams().programFolder = [folder] { return folder; };
    announceReady();
    for (bool turn = false;; turn = !turn) {
        setAlternateSettings(turn);
        SaveSettings(alternateWindow(turn));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == u"list") return saveListsInTurn(args[2], args[3], args[4]);
    if (args.size() == 3 && args[1] == u"ini") return saveSettingsInTurn(args[2]);
    std::fputs("usage: savehelper list A B TARGET | savehelper ini FOLDER\n", stderr);
    return 2;
}
