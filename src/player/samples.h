#pragma once
// The chart's samples in sound buffers: the sound device, made once per run;
// finding the file (or archive member) a sample names and loading it into the
// buffer of its number; starting a buffer for a note, at the right point even
// when the note comes late; the queue of samples that wait to be loaded while
// the chart plays; and releasing every buffer.
//
// Without a sound device every call here does nothing and charts play silent.

#include "player/sounddevice.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace modBMPlay {

// The queue never holds more; further entries are dropped.
inline constexpr int kMaxQueue = 255;
// The decoded sound of one chart's samples, all together. A chart's keysounds
// take tens of megabytes and a long background track a hundred; a chart
// whose sounds would pass this is no chart to play whole, and the samples
// beyond it stay silent rather than take the machine's memory.
inline constexpr qint64 kMaxDecodedBytes = qint64(1) << 30;

struct SoundState {
    std::unique_ptr<modDirectX::SoundDevice> device; // none when there is no usable output
    bool SoundReady = false;                         // InitSound has run, with or without a device
    std::array<bool, 256> SampleBuffer{};            // sample n has a buffer
    std::array<qint32, 256> SampleFrequency{};       // its rate, frames per second
    std::array<int, 256> LoadQueue{};                // sample numbers waiting, oldest first
    int QueueCount = 0;
    // The user has yet to be told that there is no sound device.
    bool noDeviceToTell = false;
    // Of the chart that plays: the sample number whose buffer holds each
    // sound file's decoded sound (by file, or archive ">" member), so a file
    // named under many numbers is decoded once; the files that did not
    // decode (true: their sound would have passed kMaxDecodedBytes); the
    // bytes decoded so far, and the samples left silent for that bound.
    QHash<QString, int> loadedFrom;
    QHash<QString, bool> unloadable;
    qint64 DecodedBytes = 0;
    int SilencedByMemory = 0;
};

inline SoundState sound;

// Makes the sound device; the real one opens OpenAL Soft's default output.
// Tests put their own here.
using DeviceFactory = std::function<std::unique_ptr<modDirectX::SoundDevice>()>;
DeviceFactory& deviceFactory();

// What the status line says when there is no sound device.
QString noDeviceText();

void InitSound();
void CreateSoundDevice();
// Takes the samples that the chart's names designate out of its archive, in
// one pass, to be loaded from there. Nothing for a chart on disk.
void ExtractArchiveSamples();
void LoadSample(int n);
// Starts sample n for a note at tick (the note's time follows from the
// scheduler's time base). A note that sounds a slice of a longer sound
// (bmson's continued notes) starts sliceMs into it.
void PlaySample(int n, qint32 tick, double sliceMs = 0);
void QueueSample(int n);
void LoadQueuedSample();
void ReleaseSamples();

// Closes the device and forgets every buffer; the next InitSound opens a new one.
void CloseSoundDevice();

} // namespace modBMPlay
