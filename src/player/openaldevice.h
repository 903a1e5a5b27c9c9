#pragma once
// The sound output on OpenAL Soft: the system's default device, one buffer and
// one source per sample number. The only place that speaks to OpenAL.

#include "player/sounddevice.h"

#include <memory>

namespace modDirectX {

// Opens the default output device; null when there is none or it fails.
std::unique_ptr<SoundDevice> openOpenAlDevice();

} // namespace modDirectX
