/*
 * Turns the shared playback, chart and sound state into one NoteView snapshot for the window to
 * paint, and turns a click on the progress bar into a seek; noteViewNow reads the elapsed time,
 * the flash times and the load queue, while NoteViewMouseDown maps a pixel to a tick.
 */
#include "player/noteview.h"

#include "player/chart.h"
#include "player/samples.h"
#include "player/scheduler.h"
#include "support/platform.h"
#include "support/rounding.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace modBMPlay {
namespace {

// Brightness falls by this much per millisecond after a note: 256 to 0 in 500 ms.
constexpr double kFadePerMs = 0.512;

// A linear fade, rounded half-even and clamped: at 0 ms 256 clamps to 255, at 100 ms 256 − 51.2 =
// 204.8 gives 205, and from 500 ms on it stays 0.
int flashLevel(qint64 sinceMs) {
    return int(std::clamp(roundHalfEven(256.0 - kFadePerMs * double(sinceMs)), 0.0, 255.0));
}

} // namespace

NoteView noteViewNow(int barWidth) {
    const Playback& p = playback;
    NoteView view;
    view.hasChart = chart.LastTick > 0;
    view.nowMs = double(p.ElapsedMs);
    // Skipped when the total is zero; for example 30000 of 60000 ms on 120 pixels gives 60.
    if (chart.TotalMs > 0)
        view.markerX =
            int(std::clamp<qint64>(p.ElapsedMs * barWidth / chart.TotalMs, std::numeric_limits<qint16>::min(),
                                   std::numeric_limits<qint16>::max()));
    view.red = flashLevel(p.ElapsedMs - p.FlashTime[1]);
    view.green = flashLevel(p.ElapsedMs - p.FlashTime[0]);
    view.queueCount = sound.QueueCount;
    for (int i = 0; i < view.queueCount; ++i)
        view.queue << queueEntryText(sound.LoadQueue[size_t(i)]);
    return view;
}

QString queueEntryText(int sampleNumber) {
    const QString hex = QString::number(sampleNumber, 16).toUpper();
    const bool digitsOnly = std::all_of(hex.cbegin(), hex.cend(), [](QChar c) { return c.isDigit(); });
    return digitsOnly ? hex.rightJustified(2, QLatin1Char('0')) : hex;
}

void NoteViewMouseDown(int x, int y, int barWidth) {
    if (y >= kSeekRows || !playback.Playing || barWidth <= 0) return;
    const double target = double(x) / barWidth * chart.LastTick;
    platform::status(QCoreApplication::translate("modBMPlay", "Seeking... -> ") +
                     QString::number(target, 'g', 15));
    SeekTo(qint32(roundHalfEven(target)), false);
}

} // namespace modBMPlay
