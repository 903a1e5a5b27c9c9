// Loading samples and starting them for notes: the late-start skip in frames,
// loading on the spot, the load queue, an archiver that cannot take a job,
// and playing without a sound device.
#include "archive/carcunzip.h"
#include "archive/fakelayer.h"
#include "player/loader.h"
#include "player/scheduler.h"
#include "player/sounddecoder.h"
#include "playerfixture.h"

using namespace modBMPlay;
using playertest::chartText;

namespace {

// Each test here starts with the fake device open, because initSound asserts that the factory made
// one, so the tests can read device without checking for null.
class SamplesTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        initSound();
    }

    // A chart at 150 BPM whose sample 1 (a 22,050 Hz tone) sounds at tick 192,
    // 1600 ms after the start; the clock stands at the start.
    void prepareNoteAt192() {
        writeTone(QStringLiteral("tone.wav"), 22050);
        ASSERT_TRUE(PrepareChart(
            writeChart(QStringLiteral("c.bms"), chartText({"#BPM 150", "#WAV01 tone.wav", "#00111:01"}))));
        // Seeking to tick 0 fixes playback.StartTick, and the note's due time is StartTick + 1600,
        // since a measure of 192 ticks lasts four beats of 400 ms at 150 BPM.
        SeekTo(0, false);
    }
};

// One row of the late-start table: how far the clock stands past the note's due time, and the
// frames of the sound expected to be skipped.
struct LateCase {
    const char* name;
    qint64 lateMs;
    qint64 skipFrames;
};

class LateStart : public SamplesTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateStart, SkipsIntoTheSoundOnlyBeyondATenthOfASecond) {
    prepareNoteAt192();
    // A negative lateMs leaves the clock short of the due time, as in the Early case.
    now = playback.StartTick + 1600 + GetParam().lateMs;
    PlaySample(1, 192);
    ASSERT_EQ(device->plays.size(), 1u);
    EXPECT_EQ(device->plays[0].skipFrames, GetParam().skipFrames);
    // However late the call comes, dueMs stays the note's own time and is not moved to the clock.
    EXPECT_DOUBLE_EQ(device->plays[0].dueMs, double(playback.StartTick + 1600));
    EXPECT_EQ(device->stops, (std::vector<int>{1})) << "stopped first, so that it starts afresh";
}

// Each case reports under its name field, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(Player, LateStart,
                         ::testing::Values(
                             // 0.25 s × 22,050 = 5512.5 frames, halves to even.
                             LateCase{"QuarterSecondLate", 250, 5512},
                             // 1764 frames are within a tenth of a second: from the start.
                             LateCase{"EightyMsLate", 80, 0}, LateCase{"OnTime", 0, 0},
                             LateCase{"Early", -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SamplesTest, NoteAtTickZeroSkipsTheTimeItsLoadTook) {
    // With RealtimeLoad set, PrepareChart leaves sample 1 unloaded, as the assertion below checks,
    // so PlaySample has to load it itself.
    RealtimeLoad = true;
    writeTone(QStringLiteral("tone.wav"), 22050);
    ASSERT_TRUE(
        PrepareChart(writeChart(QStringLiteral("c.bms"), chartText({"#WAV01 tone.wav", "#00011:01"}))));
    SeekTo(0, false);
    ASSERT_EQ(chart.SampleLoaded[1], 0);
    // The sample loads on the spot, and that takes 250 ms.
    device->onCreate = [this] { now += 250; };
    PlaySample(1, 0);
    ASSERT_EQ(device->plays.size(), 1u);
    // The 250 ms spent in createBuffer count as lateness: 250 × 22,050 gives the same 5512 frames
    // as the quarter-second case.
    EXPECT_EQ(device->plays[0].skipFrames, 5512);
    EXPECT_EQ(chart.SampleLoaded[1], kSampleDone);
}

TEST_F(SamplesTest, TwoNotesOfOneSampleRestartIt) {
    prepareNoteAt192();
    now = playback.StartTick + 1600;
    PlaySample(1, 192);
    PlaySample(1, 192);
    // Each of the two notes stops sample 1 before it plays again, so the second start replaces the
    // first and does not add to it.
    EXPECT_EQ(device->stops, (std::vector<int>{1, 1}));
    EXPECT_EQ(device->plays.size(), 2u);
}

TEST_F(SamplesTest, SampleThatFailedBeforePlayingIsNotTriedAgain) {
    ASSERT_TRUE(PrepareChart(
        writeChart(QStringLiteral("c.bms"), chartText({"#BPM 150", "#WAV01 missing.wav", "#00111:01"}))));
    // The file is missing when the chart is read, so the sample is marked done and not left at 0.
    EXPECT_EQ(chart.SampleLoaded[1], kSampleDone) << "given up when the chart was read";
    writeTone(QStringLiteral("missing.wav"));
    // Writing the file afterwards changes nothing: a sample marked done gets no buffer and no
    // play.
    PlaySample(1, 192);
    EXPECT_TRUE(device->plays.empty());
    EXPECT_TRUE(device->buffers.empty());
}

TEST_F(SamplesTest, FullQueueDropsNewEntries) {
    for (int i = 0; i < kMaxQueue; ++i)
        QueueSample(i);
    EXPECT_EQ(sound.QueueCount, 255);
    // A full queue drops the new entry and keeps the old ones, so the last slot still holds 254.
    QueueSample(7);
    EXPECT_EQ(sound.QueueCount, 255);
    EXPECT_EQ(sound.LoadQueue[254], 254);
}

TEST_F(SamplesTest, QueueLoadsOldestFirst) {
    writeTone(QStringLiteral("a.wav"));
    writeTone(QStringLiteral("b.wav"));
    RealtimeLoad = true;
    ASSERT_TRUE(PrepareChart(
        writeChart(QStringLiteral("c.bms"), chartText({"#WAV01 a.wav", "#WAV02 b.wav", "#00011:0102"}))));
    QueueSample(2);
    QueueSample(1);
    // One call loads only the queue's head, sample 2, and moves sample 1 up to the front.
    LoadQueuedSample();
    EXPECT_EQ(sound.QueueCount, 1);
    EXPECT_EQ(sound.LoadQueue[0], 1);
    EXPECT_EQ(chart.SampleLoaded[2], kSampleDone);
    EXPECT_EQ(chart.SampleLoaded[1], 0);
}

TEST_F(SamplesTest, SampleWaitsAtTheEndOfTheQueueWhileTheArchiverCannotBeAsked) {
    RealtimeLoad = true;
    auto layer = std::make_shared<archivetest::FakeLayer>();
    layer->unreachable = true;
    // The archiver layer cannot be reached, so a sample named inside the zip cannot be fetched.
    chart.archive = std::make_shared<cArcUnzip>(layer);
    chart.SampleName[3] = QStringLiteral("/nowhere/pack.zip>song/kick.wav");
    QueueSample(3);
    QueueSample(9);
    // The failing job goes behind sample 9 instead of being dropped, and sample 9 is not tried in
    // the same call; the count stays at 2.
    LoadQueuedSample();
    ASSERT_EQ(sound.QueueCount, 2);
    EXPECT_EQ(sound.LoadQueue[0], 9);
    EXPECT_EQ(sound.LoadQueue[1], 3);
    EXPECT_EQ(chart.SampleLoaded[3], 0);
}

TEST_F(SamplesTest, ReleaseSamplesStopsAndDropsEveryBuffer) {
    prepareNoteAt192();
    ASSERT_EQ(device->buffers.size(), 1u);
    // Each buffer is handed to device->release, and the player's own record of sample 1 is cleared
    // as well.
    ReleaseSamples();
    EXPECT_TRUE(device->buffers.empty());
    EXPECT_EQ(device->releases, (std::vector<int>{1}));
    EXPECT_FALSE(sound.SampleBuffer[1]);
}

// Charts name one file under many numbers (every slot of a drum kit, one
// long loop): it is decoded once and its sound shared.
TEST_F(SamplesTest, OneFileUnderManyNumbersIsDecodedOnceAndShared) {
    // An 11,025 Hz rate sets the shared buffers apart from the 22,050 Hz default tones.
    writeTone(QStringLiteral("song/loop.wav"), 11025);
    int decoded = 0;
    device->onCreate = [&decoded] { ++decoded; };
    // Another letter case, another extension and a leading ".\" all resolve to the one loop.wav.
    ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("song/c.bms"),
                                        chartText({"#WAV01 loop.wav", "#WAV02 LOOP.WAV", "#WAV03 loop.ogg",
                                                   "#WAV04 .\\loop.wav", "#00111:01020304"}))));
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 11025}, {2, 11025}, {3, 11025}, {4, 11025}}));
    EXPECT_EQ(device->shares, (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}}));
    // The shared numbers also take the rate of buffer 1 as their own frequency.
    for (int n : {1, 2, 3, 4})
        EXPECT_EQ(sound.SampleFrequency[size_t(n)], 11025) << n;
}

// Past the bound on decoded sound, samples stay silent and the status line
// says how many; a file that fits still loads.
TEST_F(SamplesTest, SamplesBeyondTheDecodedMemoryBoundStaySilentAndAreCounted) {
    RealtimeLoad = true;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        writeTone(QString::fromLatin1(name), 22050);
    const std::optional<modDirectX::DecodedSound> one =
        modDirectX::decodeSound(path(QStringLiteral("a.wav")));
    ASSERT_TRUE(one.has_value());
    // The tones are all the same length, so this size stands for each sound's cost against the
    // bound.
    const qint64 oneBytes = qint64(one->samples.size() * sizeof(qint16));
    ASSERT_TRUE(PrepareChart(writeChart(
        QStringLiteral("c.bms"),
        chartText({"#WAV01 a.wav", "#WAV02 b.wav", "#WAV03 c.wav", "#WAV04 b.wav", "#00111:01020304"}))));
    // Room for one more sound and a half.
    sound.DecodedBytes = kMaxDecodedBytes - oneBytes * 3 / 2;
    for (int n : {1, 2, 3, 4})
        LoadSample(n);
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 22050}}));
    EXPECT_EQ(sound.SilencedByMemory, 3);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.last().startsWith(QStringLiteral("3 keysounds are left silent")))
        << qPrintable(statuses.last());
    ReleaseSamples();
    EXPECT_EQ(sound.DecodedBytes, 0) << "the next chart has the whole bound";
}

class NoDeviceTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // An empty pointer from the factory means no device can be opened.
        modBMPlay::deviceFactory() = [] { return std::unique_ptr<modDirectX::SoundDevice>(); };
    }
};

TEST_F(NoDeviceTest, ChartsPlaySilentAndTheUserIsToldOnce) {
    writeTone(QStringLiteral("a.wav"));
    const QString file =
        writeChart(QStringLiteral("c.bms"), chartText({"#BPM 150", "#WAV01 a.wav", "#00011:01"}));
    InitSound();
    // The player still counts as ready without a device, so play requests go on and play silently.
    EXPECT_TRUE(sound.SoundReady);
    EXPECT_EQ(sound.device, nullptr);
    ASSERT_TRUE(PrepareChart(file));
    EXPECT_FALSE(sound.SampleBuffer[1]);
    SeekTo(0, true);
    PlayLoop();
    EXPECT_EQ(statuses.count(noDeviceText()), 1);
    EXPECT_EQ(statuses.last(), QStringLiteral("i-kwo:01 - Play completed"));
    EXPECT_GE(playback.ElapsedMs, 2 * 1600) << "the position advanced all the same";

    // A second chart in the same session, with no reset of the player in between.
    ASSERT_TRUE(PrepareChart(file));
    SeekTo(0, true);
    PlayLoop();
    EXPECT_EQ(statuses.count(noDeviceText()), 1) << "told once only";
}

} // namespace
