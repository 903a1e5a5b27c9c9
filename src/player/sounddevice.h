#pragma once
// The sound device (modDirectX): what the player needs of a sound output. One
// buffer per sample number, made from a decoded sound or shared with another
// number; stop; play once; release. The one real output is OpenAL Soft (openaldevice.h), with sounds
// decoded by libsndfile (sounddecoder.h); tests put a recording one in its place.
//
// Every call is made with its errors ignored: a call that fails changes
// nothing and the caller goes on.

#include "player/sounddecoder.h"

#include <QtGlobal>
#include <optional>

namespace modDirectX {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Silence the device wants in front of every sound it is given, in
    // seconds: starting a sound part way into it lets a sound begin on the
    // frame of its note although the note is noticed a little late (see play).
    virtual double leadSeconds() const { return 0.0; }

    // Makes the buffer of sample n (0..255) from the sound, replacing any it
    // had; the buffer's playback rate in frames per second, or nothing when
    // the device could not take it (n then has no buffer).
    virtual std::optional<qint32> createBuffer(int n, DecodedSound sound) = 0;
    // Gives sample n the sound of sample `from`, without a copy of it: charts
    // name one file under many numbers. The sound stays as long as any
    // sample holds it. The rate, or nothing when `from` has no buffer.
    virtual std::optional<qint32> shareBuffer(int n, int from) = 0;
    // Stops the buffer; the next play starts it afresh.
    virtual void stop(int n) = 0;
    // Plays the buffer once. With skipFrames > 0 the sound starts that many
    // frames into itself, at once: the note lies far behind. Otherwise the
    // sound is meant to begin at dueMs on the clock seam's time line; the
    // device starts it as close to that as it can. A note that sounds a
    // slice of the sound begins sliceFrames into it, either way.
    virtual void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames = 0) = 0;
    // Stops and drops the buffer.
    virtual void release(int n) = 0;

    // A chart is about to play: the device may compare its own clock with the
    // clock seam now. Called once at the start of playback.
    virtual void startTiming() {}
    // Called at each pass of the scheduler, for the same purpose.
    virtual void keepTime() {}
};

} // namespace modDirectX
