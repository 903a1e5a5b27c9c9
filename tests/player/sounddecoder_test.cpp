// Decoding keysound files: WAV, OGG, FLAC and MP3 through libsndfile, the
// silent lead, surround folded into stereo, MP3s that begin where their sound
// does, and files that are no sound.
#include "archivewriters.h"
#include "player/mp3lengthframe.h"
#include "player/sounddecoder.h"
#include "soundwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

using testsupport::Mp3Bitrate;
using testsupport::SoundFormat;

namespace {

struct FormatCase {
    const char* name;
    SoundFormat format;
    int rate;
    int channels;
};

class DecodeFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormats, GiveTheirRateChannelsAndLength) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FormatCase& c = GetParam();
    const QString file = dir.filePath(QStringLiteral("s"));
    ASSERT_TRUE(testsupport::writeSound(file, c.format, c.rate, c.channels,
                                        testsupport::toneSamples(c.rate, c.channels, 200)));
    const std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, c.rate);
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_EQ(sound->leadFrames, 0);
    EXPECT_EQ(sound->frames(), c.rate / 5);
    // A tone, not silence, came out.
    EXPECT_GT(*std::max_element(sound->samples.cbegin(), sound->samples.cend()), 8000);
}

INSTANTIATE_TEST_SUITE_P(Player, DecodeFormats,
                         ::testing::Values(FormatCase{"WavMono", SoundFormat::Wav, 44100, 1},
                                           FormatCase{"WavStereo", SoundFormat::Wav, 22050, 2},
                                           FormatCase{"OggMono", SoundFormat::Ogg, 32000, 1},
                                           FormatCase{"OggStereo", SoundFormat::Ogg, 44100, 2},
                                           FormatCase{"FlacMono", SoundFormat::Flac, 48000, 1},
                                           FormatCase{"Mp3Mono", SoundFormat::Mp3, 44100, 1},
                                           FormatCase{"Mp3Stereo", SoundFormat::Mp3, 48000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerDecoder, SilentLeadGoesInFrontOfTheSound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("click.wav"));
    ASSERT_TRUE(
        testsupport::writeSound(file, SoundFormat::Wav, 8000, 1, testsupport::clickSamples(8000, 1, 10)));
    const std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file, 0.01);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->leadFrames, 80);
    EXPECT_EQ(sound->frames(), 80 + 80);
    EXPECT_TRUE(
        std::all_of(sound->samples.cbegin(), sound->samples.cbegin() + 80, [](qint16 s) { return s == 0; }));
    EXPECT_NE(sound->samples[80], 0) << "the click begins right after the lead";
}

TEST(PlayerDecoder, SurroundIsFoldedIntoStereo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("quad.wav"));
    // Channels 1000, 2000, 3000, 4000 in every frame.
    std::vector<qint16> samples;
    for (int f = 0; f < 100; ++f)
        samples.insert(samples.end(), {1000, 2000, 3000, 4000});
    ASSERT_TRUE(testsupport::writeSound(file, SoundFormat::Wav, 8000, 4, samples));
    const std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->frames(), 100);
    EXPECT_EQ(sound->samples[0], 2000); // channels 1 and 3
    EXPECT_EQ(sound->samples[1], 3000); // channels 2 and 4
}

// ---- MP3: where the sound begins --------------------------------------------------

// Half a second of silence with one loud frame, the click, a fifth of a
// second in.
struct ClickSound {
    int rate;
    int channels;
    qint64 clickFrame() const { return rate / 5; }
    qint64 frames() const { return rate / 2; }
    std::vector<qint16> samples() const {
        std::vector<qint16> all(std::size_t(frames() * channels), 0);
        for (int c = 0; c < channels; ++c)
            all[std::size_t(clickFrame() * channels + c)] = 30000;
        return all;
    }
};

// The frame of the loudest sample: where the click came out.
qint64 loudestFrame(const modDirectX::DecodedSound& sound) {
    const auto loudest = std::max_element(sound.samples.cbegin(), sound.samples.cend(),
                                          [](qint16 a, qint16 b) { return std::abs(a) < std::abs(b); });
    return qint64(loudest - sound.samples.cbegin()) / sound.channels;
}

// MP3 smears a click over a frame or two either way.
constexpr qint64 kClickToleranceFrames = 3;
// The delay LAME puts in front of the sound; only its length frame tells it.
constexpr qint64 kLameEncoderDelayFrames = 576;

class PlayerMp3 : public ::testing::Test {
protected:
    bool write(const ClickSound& click, Mp3Bitrate bitrate) {
        return testsupport::writeMp3(file, click.rate, click.channels, click.samples(), bitrate);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("click.mp3"));
};

struct Mp3Case {
    const char* name;
    ClickSound sound;
    Mp3Bitrate bitrate;
};

class Mp3Start : public PlayerMp3, public ::testing::WithParamInterface<Mp3Case> {};

// Neither the encoder's delay nor the decoder's comes in front of the click,
// nor the padding after the sound, at every MPEG version's rates.
TEST_P(Mp3Start, ClickLandsOnItsFrame) {
    const ClickSound& click = GetParam().sound;
    ASSERT_TRUE(write(click, GetParam().bitrate));
    ASSERT_TRUE(modDirectX::mp3HasLengthFrame(file));
    const std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, click.rate);
    EXPECT_EQ(sound->frames(), click.frames());
    EXPECT_NEAR(double(loudestFrame(*sound)), double(click.clickFrame()), double(kClickToleranceFrames));
}

INSTANTIATE_TEST_SUITE_P(
    Player, Mp3Start,
    ::testing::Values(Mp3Case{"Mpeg1Mono44100", {44100, 1}, Mp3Bitrate::Constant},
                      Mp3Case{"Mpeg1Stereo48000", {48000, 2}, Mp3Bitrate::Constant},
                      Mp3Case{"Mpeg1StereoVariable44100", {44100, 2}, Mp3Bitrate::Variable},
                      Mp3Case{"Mpeg2Mono22050", {22050, 1}, Mp3Bitrate::Constant},
                      Mp3Case{"Mpeg2StereoVariable16000", {16000, 2}, Mp3Bitrate::Variable},
                      Mp3Case{"Mpeg25Mono8000", {8000, 1}, Mp3Bitrate::Constant}),
    [](const auto& info) { return std::string(info.param.name); });

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ID3v2.3 tag holding a title: "ID3", version, flags, the size of what
// follows in four bytes of seven bits, then the title's frame.
QByteArray id3Tag(const QByteArray& title) {
    QByteArray frame = "TIT2";
    const qint32 body = qint32(title.size()) + 1;
    frame += QByteArray(1, char(body >> 24)) + char(body >> 16) + char(body >> 8) + char(body);
    frame += QByteArray(2, '\0') + '\0' + title; // no flags; ISO 8859-1
    QByteArray tag = QByteArray("ID3\x03\x00\x00", 6);
    for (const int shift : {21, 14, 7, 0})
        tag += char((frame.size() >> shift) & 0x7F);
    return tag + frame;
}

TEST_F(PlayerMp3, ClickBehindATitleTagLandsOnItsFrame) {
    const ClickSound click{44100, 2};
    ASSERT_TRUE(write(click, Mp3Bitrate::Constant));
    ASSERT_TRUE(testsupport::writeBytes(file, id3Tag("Kick") + readAll(file)));
    ASSERT_TRUE(modDirectX::mp3HasLengthFrame(file));
    const std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(double(loudestFrame(*sound)), double(click.clickFrame()), double(kClickToleranceFrames));
}

// The bytes of a Layer III frame, from the bitrate and sampling rate in its header.
qsizetype layer3FrameBytes(const QByteArray& header) {
    static constexpr int kMpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int kMpeg1Rates[] = {44100, 48000, 32000};
    const int version = (quint8(header[1]) >> 3) & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    const int bitrateIndex = quint8(header[2]) >> 4;
    const int rateIndex = (quint8(header[2]) >> 2) & 3;
    const int padding = (quint8(header[2]) >> 1) & 1;
    const int rate = kMpeg1Rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    if (version == 3) return 144 * kMpeg1Kbps[bitrateIndex] * 1000 / rate + padding;
    return 72 * kMpeg2Kbps[bitrateIndex] * 1000 / rate + padding;
}

// Without the frame that tells its length, the decoder's own delay is still
// taken off; the encoder's stays, for nothing tells how long it is.
TEST_F(PlayerMp3, WithoutItsLengthFrameOnlyTheEncodersDelayStays) {
    const ClickSound click{44100, 1};
    ASSERT_TRUE(write(click, Mp3Bitrate::Constant));
    const QByteArray mp3 = readAll(file);
    ASSERT_TRUE(modDirectX::mp3HasLengthFrame(file));
    ASSERT_TRUE(testsupport::writeBytes(file, mp3.mid(layer3FrameBytes(mp3))));
    ASSERT_FALSE(modDirectX::mp3HasLengthFrame(file));
    const std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(double(loudestFrame(*sound)), double(click.clickFrame() + kLameEncoderDelayFrames),
                double(kClickToleranceFrames));
}

TEST(PlayerDecoder, FilesThatAreNoSoundGiveNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("text.wav"));
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("RIFF not really a wave file") > 0);
    out.close();
    const QString empty = dir.filePath(QStringLiteral("empty.wav"));
    ASSERT_TRUE(testsupport::writeSound(empty, SoundFormat::Wav, 8000, 1, {}));
    EXPECT_FALSE(modDirectX::decodeSound(text));
    EXPECT_FALSE(modDirectX::decodeSound(empty));
    EXPECT_FALSE(modDirectX::decodeSound(dir.filePath(QStringLiteral("missing.wav"))));
}

} // namespace
