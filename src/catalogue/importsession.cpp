/*
 * Passes a status text on at most once per interval, always letting the first through.
 */
#include "catalogue/importsession.h"

#include "support/platform.h"

void ThrottledStatus::show(const QString& text) {
    const qint64 now = platform::tickCount();
    if (shownAny_ && now - lastShown_ < kIntervalMs) return;
    shownAny_ = true;
    lastShown_ = now;
    platform::status(text);
}
