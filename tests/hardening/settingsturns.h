#pragma once
// The two sets of settings that the crash test of "vesk.ini" turns between:
// every value differs, so a file that holds some of each is neither.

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
