#include "soundwriter.h"

#include <QFile>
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
    case SoundFormat::Wav:
        break;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

// Half of full scale: sounds that overlap do not clip.
constexpr double kAmplitude = 16000.0;
constexpr double kPi = 3.14159265358979323846;

template <typename Shape> std::vector<qint16> shaped(int rate, int channels, int milliseconds, Shape shape) {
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
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = formatCode(format);
    const std::unique_ptr<SNDFILE, SndfileClose> file(
        sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info));
    if (!file) return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    return sf_writef_short(file.get(), samples.data(), frames) == frames;
}

std::vector<qint16> clickSamples(int rate, int channels, int milliseconds) {
    // A 2 kHz square wave falling away within a few milliseconds.
    return shaped(rate, channels, milliseconds, [](double t) {
        const double square = std::fmod(t * 2000.0, 1.0) < 0.5 ? 1.0 : -1.0;
        return square * std::exp(-t / 0.004);
    });
}

std::vector<qint16> toneSamples(int rate, int channels, int milliseconds) {
    return shaped(rate, channels, milliseconds, [](double t) { return std::sin(2.0 * kPi * 440.0 * t); });
}

bool writeToneWav(const QString& path, int rate, int milliseconds) {
    return writeSound(path, SoundFormat::Wav, rate, 1, toneSamples(rate, 1, milliseconds));
}

} // namespace testsupport
