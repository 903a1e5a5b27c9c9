#pragma once
// Decoding a keysound file (WAV, OGG Vorbis, FLAC and whatever else libsndfile
// reads) into 16-bit samples for the sound device. Mono and stereo stay as
// they are; more channels are folded into stereo.

#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <vector>

namespace modDirectX {

struct DecodedSound {
    qint32 rate = 0;             // frames per second
    int channels = 0;            // 1 or 2
    qint64 leadFrames = 0;       // silent frames put in front of the sound
    std::vector<qint16> samples; // interleaved, the silent lead included

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
};

// The sound of the file with leadSeconds of silence in front of it; nothing
// when the file does not decode, or when its samples (the lead included)
// would take more than maxBytes, which then sets *tooLarge.
std::optional<DecodedSound> decodeSound(const QString& path, double leadSeconds = 0.0,
                                        qint64 maxBytes = std::numeric_limits<qint64>::max(),
                                        bool* tooLarge = nullptr);

} // namespace modDirectX
