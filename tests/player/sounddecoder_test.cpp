// Decoding keysound files: WAV, OGG and FLAC through libsndfile, the silent
// lead, surround folded into stereo, and files that are no sound.
#include "player/sounddecoder.h"
#include "soundwriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
                                           FormatCase{"FlacMono", SoundFormat::Flac, 48000, 1}),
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
