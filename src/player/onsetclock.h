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
// Both clocks advance in steps (whole milliseconds, whole mixing periods). Of
// all readings, the one where the device's clock stands lowest against the
// millisecond clock marks the frame that a sound started at a given
// millisecond begins at, at the earliest; that least difference is kept. It
// may rise slowly, so that a device clock that runs a little fast against the
// system's is followed.

#include <QtGlobal>
#include <limits>

class OnsetClock {
public:
    // framesPerMs: the device's rate in frames per millisecond.
    explicit OnsetClock(double framesPerMs);

    // One reading: the frames the device has mixed, and the clock seam now.
    void observe(qint64 mixedFrames, qint64 nowMs);
    // True when there has been no reading for a while, so that the kept
    // difference no longer says much.
    bool isStale(qint64 nowMs) const;
    // Device frames by which a sound started now (the device having mixed
    // mixedFrames) begins after the frame its note's time maps to; negative
    // when the sound is started before its time. Needs a reading first.
    double framesBehind(qint64 mixedFrames, double dueMs) const;

    // The least difference may rise by this share of the time passed: far
    // more than two clocks drift apart, far less than a period in a second.
    static constexpr double kDriftAllowance = 2e-4;
    // Readings older than this are stale.
    static constexpr qint64 kStaleAfterMs = 1000;

private:
    double framesPerMs_;
    double least_ = std::numeric_limits<double>::infinity();
    qint64 lastMs_ = 0;
    bool observed_ = false;
};
