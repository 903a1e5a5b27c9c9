#pragma once
// The scheduler's time base and play state: how the millisecond clock maps to
// a chart position in ticks. At B beats per minute a chart advances B ÷ 1250
// ticks per millisecond (60,000 ms ÷ 48 ticks to a beat).

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace modBMPlay {

// Milliseconds per tick at one beat per minute, with 48 ticks to a beat.
inline constexpr double kMsPerBeatTick = 1250.0;

struct Playback {
    qint64 StartTick = 0; // clock reading at which the chart's time was 0 ms
    qint64 ElapsedMs = 0; // clock − StartTick
    double Position = 0;  // chart position in ticks: ElapsedMs × TicksPerMs + TickOffset, held at a stop
    double CurrentBPM = 0;
    double TicksPerMs = 0;
    double MsPerTickAtOneBpm = kMsPerBeatTick;
    // Keeps Position continuous across tempo changes. Kept unrounded, with
    // each change applied at its own tick, so that every note's time follows
    // from its tick exactly, however late the change is noticed.
    double TickOffset = 0;
    // The tick of the last stop reached: the position stays there while the
    // stop lasts, as the stop has moved TickOffset back by its length.
    double HeldAt = -std::numeric_limits<double>::infinity();
    // Stops at indices below this have had their halt. The last event before
    // a seek's target fires once more after the seek; a stop must not halt twice.
    qsizetype StopsBefore = 0;
    qsizetype NextEvent = 0;      // the next event to fire
    qsizetype LookaheadEvent = 0; // where the lookahead goes on
    double CurrentMeasure = 0;    // measure of the last bar line fired
    // ElapsedMs at the last key note (0) and the last scratch note (1).
    std::array<qint64, 2> FlashTime{};
    // The clock when the note view was last drawn; none before the first frame.
    std::optional<qint64> FrameDrawnAt;
    bool StopRequested = false;
    bool Playing = false; // a chart has been started and not stopped
    // Counts the user's play and stop commands. A command given while a
    // chart still loads runs nested inside that chart's start; when it
    // returns, the outer start sees the count changed and stops short.
    quint64 Commands = 0;
    // Until this clock reading the status line tells the notice (no sound
    // device, keysounds left silent) instead of the playing state.
    QString Notice;
    qint64 NoticeUntil = 0;

    // Sets the tempo from the chart's start, for a chart of that many ticks
    // to a beat (48 for BMS; a bmson chart counts its own pulses).
    void startAt(double bpm, int ticksPerBeat = 48);
    // Applies a tempo change at its own tick.
    void changeTempo(qint32 tick, double bpm);
    // Applies the stop at index in the event table, at its own tick: the
    // chart's time halts there for length 192nds of a 4/4 measure at the tempo
    // in force, that is for as long as length ticks would take.
    void stopAt(qsizetype index, qint32 tick, double length);
    // The chart position at a reading of the elapsed milliseconds.
    double positionAt(qint64 elapsed) const {
        return std::max(double(elapsed) * TicksPerMs + TickOffset, HeldAt);
    }
    // Where the clock stands at a tick, in milliseconds.
    double clockAt(qint32 tick) const { return double(StartTick) + (tick - TickOffset) / TicksPerMs; }
};

inline Playback playback;

} // namespace modBMPlay
