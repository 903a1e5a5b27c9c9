#pragma once
// Sound fixtures written with libsndfile: keysounds as WAV, OGG Vorbis, FLAC or
// MP3 (with LAME's Info frame, as libsndfile writes it to a file), and the
// click that timing measurements look for in a recording.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace testsupport {

enum class SoundFormat { Wav, Ogg, Flac, Mp3 };

// Writes interleaved 16-bit samples; false when that fails. MP3s are at a
// constant bitrate.
bool writeSound(const QString& path, SoundFormat format, int rate, int channels,
                const std::vector<qint16>& samples);

// An MP3 at a constant or a variable bitrate, of middling quality.
enum class Mp3Bitrate { Constant, Variable };
bool writeMp3(const QString& path, int rate, int channels, const std::vector<qint16>& samples,
              Mp3Bitrate bitrate);

// A click: full attack on its first frame, then a fast decay to silence,
// so that its start is easy to find in a recording.
std::vector<qint16> clickSamples(int rate, int channels, int milliseconds);

// A steady tone, for sounds whose content does not matter.
std::vector<qint16> toneSamples(int rate, int channels, int milliseconds);

// Writes a WAV tone of the rate and length.
bool writeToneWav(const QString& path, int rate = 22050, int milliseconds = 50);

} // namespace testsupport
