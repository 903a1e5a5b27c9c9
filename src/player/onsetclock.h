#pragma once
// Where a sound started now lands against the time of its note.
//
// The scheduler notices a note a few milliseconds after its time (it polls),
// and the mixer starts a sound only at the beginning of its next period. The
// device knows how many frames it has mixed; this class maps the scheduler's
// millisecond clock onto those frames, so that the device can tell, for a
// sound it starts now, how many frames behind its note it will begin, and
// start that far into a silent lead put in front of every sound. Sounds then
// begin on the frame of their notes, all delayed by the same lead.
//
// Both clocks advance in steps (whole milliseconds, whole mixing periods), and
// a mixer that gets too little of the processor falls behind for a while. Of
// the readings of the last few seconds, the one where the device's clock
// stands highest against the millisecond clock shows the mixer caught up; a
// sound started at any moment begins no earlier than a mixer's step (the
// spread given) below that line, unless the mixer has fallen behind. Only
// recent readings count, so that a device clock that runs a little fast or
// slow against the system's is followed.

#include <QtGlobal>
#include <deque>

namespace modDirectX {

class OnsetClock {
public:
    // framesPerMs: the device's rate in frames per millisecond; spreadFrames:
    // how far below its highest the mixer's clock stands when it keeps up
    // (its steps, and the millisecond of the clock seam's readings).
    OnsetClock(double framesPerMs, double spreadFrames);

    // One reading: the frames the device has mixed, and the clock seam now.
    void observe(qint64 mixedFrames, qint64 nowMs);
    // True when there has been no reading for a while, so that the readings
    // no longer say much.
    bool isStale(qint64 nowMs) const;
    // Device frames by which a sound started now (the device having mixed
    // mixedFrames) begins after the frame its note's time maps to; negative
    // when the sound is started before its time. Needs a reading first.
    double framesBehind(qint64 mixedFrames, double dueMs) const;

    // Readings older than this no longer count: hundreds of readings, enough
    // to meet the highest difference closely, over a span in which two
    // clocks drift apart by a few microseconds at most.
    static constexpr qint64 kWindowMs = 2000;
    // With no reading for this long, the readings are stale.
    static constexpr qint64 kStaleAfterMs = 1000;

private:
    struct Reading {
        qint64 ms;
        double difference; // mixed frames - framesPerMs × ms
    };

    double framesPerMs_;
    double spreadFrames_;
    // The readings of the window that a later, higher reading has not made
    // useless: their differences fall from the front, the front is the greatest.
    std::deque<Reading> highest_;
};

} // namespace modDirectX
