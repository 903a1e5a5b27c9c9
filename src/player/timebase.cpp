#include "player/timebase.h"

namespace modBMPlay {

void Playback::startAt(double bpm, int ticksPerBeat) {
    MsPerTickAtOneBpm = 60000.0 / ticksPerBeat;
    CurrentBPM = bpm;
    TicksPerMs = bpm / MsPerTickAtOneBpm;
    TickOffset = 0;
    HeldAt = -std::numeric_limits<double>::infinity();
    StopsBefore = 0;
}

void Playback::changeTempo(qint32 tick, double bpm) {
    // A change to a tempo that does not advance would stop the chart for good.
    if (!(bpm > 0)) return;
    TickOffset -= (bpm - CurrentBPM) / MsPerTickAtOneBpm * ((tick - TickOffset) / TicksPerMs);
    CurrentBPM = bpm;
    TicksPerMs = bpm / MsPerTickAtOneBpm;
}

void Playback::stopAt(qsizetype index, qint32 tick, double length) {
    if (index < StopsBefore) return;
    StopsBefore = index + 1;
    TickOffset -= length;
    HeldAt = tick;
}

} // namespace modBMPlay
