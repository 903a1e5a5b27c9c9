#pragma once
// Sound fixtures written with libsndfile: keysounds as WAV, OGG Vorbis or FLAC,
// and the click that timing measurements look for in a recording.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace testsupport {

enum class SoundFormat { Wav, Ogg, Flac };

// Writes interleaved 16-bit samples; false when that fails.
bool writeSound(const QString& path, SoundFormat format, int rate, int channels,
                const std::vector<qint16>& samples);

// A click: full attack on its first frame, then a fast decay to silence,
// so that its start is easy to find in a recording.
std::vector<qint16> clickSamples(int rate, int channels, int milliseconds);

// A steady tone, for sounds whose content does not matter.
std::vector<qint16> toneSamples(int rate, int channels, int milliseconds);

// Writes a WAV tone of the rate and length.
bool writeToneWav(const QString& path, int rate = 22050, int milliseconds = 50);

} // namespace testsupport
