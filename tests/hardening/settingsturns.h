#pragma once
// The two sets of settings that the crash test of "vesk.ini" turns between:
// every value differs, the window's layout in its own section too, so a file
// that holds some of each is neither.

#include "mainwindow/settings.h"
#include "support/globals.h"

#include <QStringList>

inline void setAlternateSettings(bool turn) {
    const QStringList order = turn ? QStringList{QStringLiteral("FILENAME"), QStringLiteral("TITLE")}
                                   : QStringList{QStringLiteral("TITLE"), QStringLiteral("ARTIST"),
                                                 QStringLiteral("GENRE"), QStringLiteral("BPM")};
    ColumnOrder = {};
    for (qsizetype k = 0; k < order.size(); ++k)
        ColumnOrder[std::size_t(k) + 1] = order[k];
    RealtimeLoad = turn;
    ArcRealtimeLoad = !turn;
}

inline WindowSettings alternateWindow(bool turn) {
    return turn ? WindowSettings{QRect(10, 20, 800, 600), true, 200, 120, true}
                : WindowSettings{QRect(-5, 0, 590, 343), false, 144, 100, false};
}
