#include "player/onsetclock.h"

#include <algorithm>

OnsetClock::OnsetClock(double framesPerMs)
    : framesPerMs_(framesPerMs) {}

void OnsetClock::observe(qint64 mixedFrames, qint64 nowMs) {
    const double difference = double(mixedFrames) - framesPerMs_ * double(nowMs);
    if (observed_) {
        const double allowed = kDriftAllowance * framesPerMs_ * double(std::max<qint64>(0, nowMs - lastMs_));
        least_ = std::min(difference, least_ + allowed);
    } else {
        least_ = difference;
    }
    observed_ = true;
    lastMs_ = nowMs;
}

bool OnsetClock::isStale(qint64 nowMs) const {
    return !observed_ || nowMs - lastMs_ > kStaleAfterMs;
}

double OnsetClock::framesBehind(qint64 mixedFrames, double dueMs) const {
    return double(mixedFrames) - (framesPerMs_ * dueMs + least_);
}
