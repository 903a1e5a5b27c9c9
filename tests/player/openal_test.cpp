// Charts played end to end through OpenAL Soft, on the real clock, with the
// output written to a WAV file (its wave writer) and read back: a real chart
// with its keysounds, and keysounds that exist only as OGG and FLAC.
#include "forwardingdevice.h"
#include "player/openaldevice.h"
#include "player/playbms.h"
#include "player/sounddecoder.h"
#include "playerfixture.h"
#include "recording.h"

#include <QThread>

using namespace modBMPlay;
using playertest::chartText;

namespace {

// Remembers the rate of every buffer made and which samples were started.
class RecordingDevice : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    std::optional<qint32> createBuffer(int n, modDirectX::DecodedSound sound) override {
        const auto rate = ForwardingDevice::createBuffer(n, std::move(sound));
        if (rate) rates[n] = *rate;
        return rate;
    }
    void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames) override {
        played.push_back(n);
        ForwardingDevice::play(n, skipFrames, dueMs, sliceFrames);
    }

    std::map<int, qint32> rates;
    std::vector<int> played;
};

class OpenAlTest : public ::testing::Test {
protected:
    // OpenAL Soft reads its configuration once, at its first use in the
    // process: every test here records into the same file.
    static void SetUpTestSuite() {
        ASSERT_TRUE(configFolder().isValid());
        const QString config = testsupport::waveConfig(configFolder().path(), outputFile());
        ASSERT_FALSE(config.isEmpty());
        qputenv("ALSOFT_CONF", QFile::encodeName(config));
    }

    static QTemporaryDir& configFolder() {
        static QTemporaryDir folder;
        return folder;
    }
    static QString outputFile() { return configFolder().filePath(QStringLiteral("out.wav")); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        playertest::resetPlayer();
        seamsBefore = platform::seams();
        platform::seams().status = [this](const QString& text) { statuses << text; };
        factoryBefore = modBMPlay::deviceFactory();
        modBMPlay::deviceFactory() = [this]() -> std::unique_ptr<modDirectX::SoundDevice> {
            std::unique_ptr<modDirectX::SoundDevice> real = modDirectX::openOpenAlDevice();
            if (!real) return nullptr;
            auto made = std::make_unique<RecordingDevice>(std::move(real));
            device = made.get();
            return made;
        };
    }

    void TearDown() override {
        playertest::resetPlayer();
        modBMPlay::deviceFactory() = factoryBefore;
        platform::seams() = seamsBefore;
    }

    // Closes the device, which completes the file, and reads it back.
    testsupport::Recording recorded() {
        modBMPlay::CloseSoundDevice();
        device = nullptr;
        const std::optional<testsupport::Recording> recording = testsupport::readRecording(outputFile());
        EXPECT_TRUE(recording);
        return recording.value_or(testsupport::Recording{});
    }

    QTemporaryDir dir;
    RecordingDevice* device = nullptr;
    QStringList statuses;
    platform::Seams seamsBefore;
    modBMPlay::DeviceFactory factoryBefore;
};

TEST_F(OpenAlTest, RealChartPlaysWithItsKeysounds) {
    // LF line ends, lower-case headers, an invisible channel that does not sound.
    playBMS(QStringLiteral(VESK_TEST_DATA_DIR "/charts/angolmois/invisible.bms"));
    ASSERT_NE(device, nullptr) << "OpenAL Soft opened its wave writer";
    EXPECT_EQ(device->rates, (std::map<int, qint32>{{0x11, 44100}, {0x12, 44100}, {0x13, 44100}}));
    EXPECT_EQ(device->played, (std::vector<int>{0x11, 0x11}));
    EXPECT_EQ(statuses.last(), QStringLiteral("i-kwo:01 - Play completed"));
    EXPECT_EQ(testsupport::findOnsets(recorded()).size(), 2u);
}

TEST_F(OpenAlTest, KeysoundsThatExistOnlyAsOggAndFlacSound) {
    const int rate = 44100;
    ASSERT_TRUE(testsupport::writeSound(dir.filePath(QStringLiteral("click.ogg")),
                                        testsupport::SoundFormat::Ogg, rate, 1,
                                        testsupport::clickSamples(rate, 1, 40)));
    ASSERT_TRUE(testsupport::writeSound(dir.filePath(QStringLiteral("Snare.flac")),
                                        testsupport::SoundFormat::Flac, rate, 2,
                                        testsupport::clickSamples(rate, 2, 40)));
    const QByteArray text =
        chartText({"#BPM 200", "#WAV01 click.wav", "#WAV02 snare.WAV", "#00011:01020102"});
    const QString file = dir.filePath(QStringLiteral("c.bms"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
    out.close();
    playBMS(file);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->played, (std::vector<int>{1, 2, 1, 2}));
    // Four clicks 300 ms apart in what was heard.
    EXPECT_EQ(testsupport::findOnsets(recorded()).size(), 4u);
}

// A sound whose note was noticed later than the device's silent lead covers
// (the player held up by a busy machine) starts as far into itself as it is
// late, so that what follows in it still sounds on its frame.
TEST_F(OpenAlTest, SoundNoticedPastItsLeadCatchesUpToItsFrame) {
    const int rate = 44100;
    const QString onTime = dir.filePath(QStringLiteral("on-time.wav"));
    const QString late = dir.filePath(QStringLiteral("late.wav"));
    ASSERT_TRUE(testsupport::writeSound(onTime, testsupport::SoundFormat::Wav, rate, 1,
                                        testsupport::clickSamples(rate, 1, 40)));
    // 200 ms of silence, then the click.
    std::vector<qint16> delayed(size_t(rate / 5), 0);
    const std::vector<qint16> click = testsupport::clickSamples(rate, 1, 40);
    delayed.insert(delayed.end(), click.begin(), click.end());
    ASSERT_TRUE(testsupport::writeSound(late, testsupport::SoundFormat::Wav, rate, 1, delayed));

    std::unique_ptr<modDirectX::SoundDevice> real = modDirectX::openOpenAlDevice();
    ASSERT_NE(real, nullptr);
    for (const auto& [n, file] : {std::pair{1, onTime}, std::pair{2, late}}) {
        std::optional<modDirectX::DecodedSound> sound = modDirectX::decodeSound(file, real->leadSeconds());
        ASSERT_TRUE(sound.has_value());
        ASSERT_TRUE(real->createBuffer(n, std::move(*sound)));
    }
    real->startTiming();
    constexpr double kLateMs = 60;
    const double now = double(platform::tickCount());
    real->play(1, 0, now);
    real->play(2, 0, now - kLateMs);
    QThread::msleep(500);
    real.reset();

    const std::optional<testsupport::Recording> recording = testsupport::readRecording(outputFile());
    ASSERT_TRUE(recording);
    const std::vector<qint64> onsets = testsupport::findOnsets(*recording);
    ASSERT_EQ(onsets.size(), 2u);
    // Its note was 60 ms before the first one's: its click sounds 140 ms
    // after the first, not the full 200 (less the lead) of a late start.
    EXPECT_NEAR(double(onsets[1] - onsets[0]) * 1000.0 / recording->rate, 200 - kLateMs, 5.0);
}

} // namespace
