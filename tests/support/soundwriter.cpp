/*
 * Writes sound files for tests through libsndfile, as WAV or FLAC in 16-bit PCM, as Ogg Vorbis or
 * as MP3, and makes the click and tone samples to fill them. Samples are interleaved 16-bit
 * values. writeSound sends MP3 on to writeMp3 at a constant bitrate and opens every other format
 * directly. Each open file sits in a SndfileHandle, which calls sf_close when it goes out of scope
 * and so finishes the file on every return path.
 */
#include "soundwriter.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <memory>
#include <sndfile.h>

namespace testsupport {
namespace {

struct SndfileClose {
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};

int formatCode(SoundFormat format) {
    switch (format) {
    case SoundFormat::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case SoundFormat::Wav:
        break;
    }
    // Wav, and any value not listed, gives 16-bit PCM WAV.
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

using SndfileHandle = std::unique_ptr<SNDFILE, SndfileClose>;

SndfileHandle openForWriting(const QString& path, SoundFormat format, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = formatCode(format);
    // Yields an empty handle when libsndfile cannot open the file with these settings, and every
    // caller checks for it.
    return SndfileHandle(sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info));
}

// Half of full scale: sounds that overlap do not clip.
constexpr double kAmplitude = 16000.0;
constexpr double kPi = 3.14159265358979323846;

template <typename Shape> std::vector<qint16> shaped(int rate, int channels, int milliseconds, Shape shape) {
    // Frames are cut down to whole ones: 44100 Hz for 10 ms gives 441 frames, and every channel
    // gets the same sample.
    const int frames = rate * milliseconds / 1000;
    std::vector<qint16> samples;
    samples.reserve(size_t(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back(qint16(std::lround(kAmplitude * shape(double(f) / rate))));
    return samples;
}

} // namespace

bool writeSound(const QString& path, SoundFormat format, int rate, int channels,
                const std::vector<qint16>& samples) {
    if (format == SoundFormat::Mp3) return writeMp3(path, rate, channels, samples, Mp3Bitrate::Constant);
    const SndfileHandle file = openForWriting(path, format, rate, channels);
    if (!file) return false;
    // Success means every frame was written. Samples past the last whole frame are left out.
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    return sf_writef_short(file.get(), samples.data(), frames) == frames;
}

bool writeMp3(const QString& path, int rate, int channels, const std::vector<qint16>& samples,
              Mp3Bitrate bitrate) {
    const SndfileHandle file = openForWriting(path, SoundFormat::Mp3, rate, channels);
    if (!file) return false;
    int mode = bitrate == Mp3Bitrate::Variable ? SF_BITRATE_MODE_VARIABLE : SF_BITRATE_MODE_CONSTANT;
    // What setting the mode returns differs between versions; asking is sure.
    sf_command(file.get(), SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    // The mode read back decides success, and a mismatch returns false before any sample is
    // written.
    if (sf_command(file.get(), SFC_GET_BITRATE_MODE, nullptr, 0) != mode) return false;
    // A middling bitrate: at the lowest, a frame has no room for LAME's Info frame.
    double compression = 0.5;
    if (sf_command(file.get(), SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression) != SF_TRUE)
        return false;
    // libsndfile 1.2's MP3 encoder takes 16-bit stereo samples as half as many
    // bytes; its floating-point path is whole.
    std::vector<float> scaled(samples.size());
    // Scales the samples to floats from -1.0 up to just under 1.0 for the float write.
    std::transform(samples.cbegin(), samples.cend(), scaled.begin(),
                   [](qint16 sample) { return float(sample) / 32768.0f; });
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    return sf_writef_float(file.get(), scaled.data(), frames) == frames;
}

std::vector<qint16> clickSamples(int rate, int channels, int milliseconds) {
    // A 2 kHz square wave falling away within a few milliseconds.
    return shaped(rate, channels, milliseconds, [](double t) {
        // The first half of each 0.5 ms period is +1. The exponential, with a 4 ms time constant,
        // leaves about 5% of the level after 12 ms.
        const double square = std::fmod(t * 2000.0, 1.0) < 0.5 ? 1.0 : -1.0;
        return square * std::exp(-t / 0.004);
    });
}

std::vector<qint16> toneSamples(int rate, int channels, int milliseconds) {
    // A 440 Hz sine at the shared amplitude.
    return shaped(rate, channels, milliseconds, [](double t) { return std::sin(2.0 * kPi * 440.0 * t); });
}

bool writeToneWav(const QString& path, int rate, int milliseconds) {
    return writeSound(path, SoundFormat::Wav, rate, 1, toneSamples(rate, 1, milliseconds));
}

} // namespace testsupport
