#pragma once
// The little state that the subsystems share. Kept in one place so that anyone
// can find it; tests reset it in their fixtures.

#include "support/records.h"

#include <QString>
#include <array>
#include <memory>

class cArc;

// The exchange record through which the window and a catalogue pass one entry.
inline BMSData tBMSData;

// The archiver wrapper for the archive at hand, chosen by DetectArchiver.
inline std::shared_ptr<cArc> oArc;

// The private temporary folder, ending in "/"; set once at start-up.
inline QString sTempPath;

// Player settings, edited in the options dialog and kept in vesk.ini.
inline bool RealtimeLoad = false;
inline bool ArcRealtimeLoad = false;

// Slot p (1..12) holds the key of the chart-list column shown at display
// position p; slot 0 is never used.
inline std::array<QString, 13> ColumnOrder;

// The order the user chose for a list by clicking a column header: the key of
// the column and the direction; no key is the catalogue's own order. It
// changes only what the list shows, never the catalogue.
struct ListSort {
    QString column;
    bool descending = false;

    friend bool operator==(const ListSort&, const ListSort&) = default;
};

// The sorts of the chart list and of the search results, kept in vesk.ini.
inline ListSort ChartListSort;
inline ListSort ResultListSort;

inline void resetGlobals() {
    tBMSData = BMSData{};
    oArc.reset();
    sTempPath.clear();
    RealtimeLoad = false;
    ArcRealtimeLoad = false;
    ColumnOrder = {};
    ChartListSort = {};
    ResultListSort = {};
}
