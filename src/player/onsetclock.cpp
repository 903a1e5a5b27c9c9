/*
 * Keeps, over a sliding window, the readings whose clock difference no later reading exceeds, so
 * the front holds the window's highest, and places a sound against that line less the spread.
 */
#include "player/onsetclock.h"

namespace modDirectX {

OnsetClock::OnsetClock(double framesPerMs, double spreadFrames)
    : framesPerMs_(framesPerMs)
    , spreadFrames_(spreadFrames) {}

void OnsetClock::observe(qint64 mixedFrames, qint64 nowMs) {
    const double difference = double(mixedFrames) - framesPerMs_ * double(nowMs);
    // Dropping lower or equal differences keeps the deque falling from front to back.
    while (!highest_.empty() && highest_.back().difference <= difference)
        highest_.pop_back();
    highest_.push_back({nowMs, difference});
    while (highest_.front().ms < nowMs - kWindowMs)
        highest_.pop_front();
}

bool OnsetClock::isStale(qint64 nowMs) const {
    return highest_.empty() || nowMs - highest_.back().ms > kStaleAfterMs;
}

double OnsetClock::framesBehind(qint64 mixedFrames, double dueMs) const {
    return double(mixedFrames) - (framesPerMs_ * dueMs + highest_.front().difference - spreadFrames_);
}

} // namespace modDirectX
