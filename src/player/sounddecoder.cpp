#include "player/sounddecoder.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <memory>
#include <sndfile.h>

namespace modDirectX {

namespace {

// Keysounds last seconds and a chart's background track a few minutes; the
// decoder stops here, so that a file whose header claims hours (or never
// ends) cannot take the machine's memory.
constexpr qint64 kMaxSoundSeconds = 10 * 60;
// Rates beyond this are no audio anyone ships, and keep the limit above small.
constexpr int kMaxRate = 384000;
// Surround files are folded into stereo; more channels than this are no keysound.
constexpr int kMaxChannels = 8;
// Frames decoded per read.
constexpr sf_count_t kChunkFrames = 16384;

struct SndfileClose {
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileClose>;

// Left gets the even channels, right the odd ones, each averaged.
void foldIntoStereo(const qint16* in, sf_count_t frames, int channels, std::vector<qint16>& out) {
    const int leftCount = (channels + 1) / 2;
    const int rightCount = channels / 2;
    for (sf_count_t f = 0; f < frames; ++f) {
        const qint16* frame = in + f * channels;
        int left = 0;
        int right = 0;
        for (int c = 0; c < channels; ++c)
            (c % 2 == 0 ? left : right) += frame[c];
        out.push_back(qint16(left / leftCount));
        out.push_back(qint16(right / rightCount));
    }
}

} // namespace

std::optional<DecodedSound> decodeSound(const QString& path, double leadSeconds, qint64 maxBytes,
                                        bool* tooLarge) {
    SF_INFO info{};
    const SndfileHandle file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file || info.samplerate <= 0 || info.samplerate > kMaxRate || info.channels <= 0 ||
        info.channels > kMaxChannels)
        return std::nullopt;
    // Samples beyond full scale (floating-point files) are clipped, not wrapped.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

    DecodedSound sound;
    sound.rate = info.samplerate;
    sound.channels = std::min(info.channels, 2);
    sound.leadFrames = std::max<qint64>(0, qint64(std::ceil(leadSeconds * info.samplerate)));
    const qint64 maxFrames = kMaxSoundSeconds * info.samplerate;
    const qint64 claimed = std::clamp<qint64>(info.frames, 0, maxFrames);
    const qint64 maxSamples = maxBytes / qint64(sizeof(qint16));
    const auto beyondBound = [&](qint64 samples) {
        if (samples <= maxSamples) return false;
        if (tooLarge) *tooLarge = true;
        return true;
    };
    // Most files say how long they are: one that would not fit is not decoded at all.
    if (beyondBound((sound.leadFrames + claimed) * sound.channels)) return std::nullopt;
    sound.samples.reserve(size_t((sound.leadFrames + claimed) * sound.channels));
    sound.samples.assign(size_t(sound.leadFrames * sound.channels), 0);

    std::vector<qint16> chunk(size_t(kChunkFrames * info.channels));
    for (qint64 decoded = 0; decoded < maxFrames;) {
        const sf_count_t want = std::min<sf_count_t>(kChunkFrames, maxFrames - decoded);
        const sf_count_t got = sf_readf_short(file.get(), chunk.data(), want);
        if (got <= 0) break;
        if (info.channels <= 2)
            sound.samples.insert(sound.samples.end(), chunk.data(), chunk.data() + got * info.channels);
        else
            foldIntoStereo(chunk.data(), got, info.channels, sound.samples);
        decoded += got;
        if (beyondBound(qint64(sound.samples.size()))) return std::nullopt;
    }
    if (sound.frames() == sound.leadFrames) return std::nullopt;
    return sound;
}

} // namespace modDirectX
