/*
 * Keeps the single PlayerHost the player calls, built on first use with window-less defaults whose
 * timer and drawing calls do nothing and whose pause sleeps the calling thread; resetHost puts
 * those defaults back.
 */
#include "player/playerhost.h"

#include <QThread>

namespace modBMPlay {
namespace {

PlayerHost windowless() {
    PlayerHost h;
    h.startTimers = [] {};
    h.stopSchedulerTimer = [] {};
    h.stopStatusTimer = [] {};
    h.drawNoteView = [] {};
    h.pause = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
    return h;
}

} // namespace

// Built on the first call, so a window or test installs its own calls by assigning through the
// returned reference.
PlayerHost& host() {
    static PlayerHost installed = windowless();
    return installed;
}

void resetHost() {
    host() = windowless();
}

} // namespace modBMPlay
