#pragma once
// The state of a running rescan (rescan.cpp): the entries it is to read
// again, kept on their entries when others are removed meanwhile, and whether
// the user asked it to stop.

#include "catalogue/importsession.h"

#include <vector>

struct RescanSession {
    // Entry indices in catalogue order; 0 for an entry removed since.
    std::vector<qint32> targets;
    ThrottledStatus status;
    qint64 lastEvents = 0; // when the window last processed its messages
    bool stopRequested = false;
};
