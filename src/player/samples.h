#pragma once
// The chart's samples in sound buffers: the sound device, made once per run;
// loading a sample file into the buffer of its number; starting a buffer for a
// note, at the right point even when the note comes late; the queue of samples
// that wait to be loaded while the chart plays; and releasing every buffer.
//
// Without a sound device every call here does nothing and charts play silent.

#include "player/sounddevice.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace modBMPlay {

// The queue never holds more; further entries are dropped.
inline constexpr int kMaxQueue = 255;

struct SoundState {
    std::unique_ptr<modDirectX::SoundDevice> device; // none when there is no usable output
    bool SoundReady = false;                         // InitSound has run, with or without a device
    std::array<bool, 256> SampleBuffer{};            // sample n has a buffer
    std::array<qint32, 256> SampleFrequency{};       // its rate, frames per second
    std::array<int, 256> LoadQueue{};                // sample numbers waiting, oldest first
    int QueueCount = 0;
    // The user has yet to be told that there is no sound device.
    bool noDeviceToTell = false;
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
void LoadSample(int n);
// Starts sample n for a note at tick (the note's time follows from the
// scheduler's time base).
void PlaySample(int n, qint32 tick);
void QueueSample(int n);
void LoadQueuedSample();
void ReleaseSamples();

// Closes the device and forgets every buffer; the next InitSound opens a new one.
void CloseSoundDevice();

} // namespace modBMPlay
