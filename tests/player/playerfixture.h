#pragma once
// The player on a fake clock with a recording sound device, and charts and
// sound files written into a temporary folder.

#include "player/chart.h"
#include "player/chartreader.h"
#include "player/loader.h"
#include "player/notetable.h"
#include "player/playerhost.h"
#include "player/samples.h"
#include "player/sounddevice.h"
#include "player/timebase.h"
#include "soundwriter.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace playertest {

// Remembers what the player asked of it; plays nothing.
class FakeSoundDevice : public modDirectX::SoundDevice {
public:
    struct Play {
        int n;
        qint64 skipFrames;
        double dueMs;
        qint64 at; // the clock when play was called
        qint64 sliceFrames = 0;
    };

    std::vector<Play> plays;
    std::vector<int> stops;
    std::vector<int> releases;
    std::map<int, qint32> buffers; // sample number -> rate of its buffer
    std::map<int, qint64> frames;  // sample number -> frames of its sound
    std::map<int, int> shares;     // sample number -> the number whose buffer it shares
    int startedTiming = 0;
    std::function<void(const Play&)> onPlay;
    std::function<void()> onCreate;

    std::optional<qint32> createBuffer(int n, modDirectX::DecodedSound sound) override {
        if (onCreate) onCreate();
        buffers[n] = sound.rate;
        frames[n] = sound.frames();
        return sound.rate;
    }
    std::optional<qint32> shareBuffer(int n, int from) override {
        if (!buffers.contains(from)) return std::nullopt;
        shares[n] = from;
        buffers[n] = buffers[from];
        frames[n] = frames[from];
        return buffers[n];
    }
    void stop(int n) override { stops.push_back(n); }
    void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames) override {
        plays.push_back({n, skipFrames, dueMs, platform::tickCount(), sliceFrames});
        if (onPlay) onPlay(plays.back());
    }
    void release(int n) override {
        releases.push_back(n);
        buffers.erase(n);
        shares.erase(n);
    }
    void startTiming() override { ++startedTiming; }

    std::vector<int> playedSamples() const {
        std::vector<int> numbers;
        for (const Play& p : plays)
            numbers.push_back(p.n);
        return numbers;
    }
};

inline QByteArray latin(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The lines, each followed by the line end.
inline QByteArray chartText(std::initializer_list<std::string_view> lines,
                            std::string_view lineEnd = "\r\n") {
    QByteArray text;
    for (std::string_view line : lines)
        text += latin(line) + latin(lineEnd);
    return text;
}

// Reads and finishes the chart as the loader does, without a file; the
// chart's record names fileName as its file.
inline void readFinished(const QByteArray& text, const QString& fileName = QStringLiteral("chart.bms")) {
    modBMPlay::chart = {};
    modBMPlay::chart.CurrentChart.FileName = fileName;
    modBMPlay::chart.Format = chartFormatOf(fileName);
    modBMPlay::readChartText(text, modBMPlay::chart);
    ASSERT_GT(modBMPlay::chart.EventCount(), 0);
    modBMPlay::FinishChart();
}

// Puts the player back as a fresh program has it: no device, no chart, no
// queue, the window-less host.
inline void resetPlayer() {
    modBMPlay::CloseSoundDevice();
    modBMPlay::sound = {};
    modBMPlay::chart = {};
    modBMPlay::noteTable = {};
    modBMPlay::playback = {};
    modBMPlay::resetHost();
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        seamsBefore = platform::seams();
        resetGlobals();
        sTempPath = platform::tempPath();
        platform::seams().tickCount = [this] { return now; };
        platform::seams().status = [this](const QString& text) { statuses << text; };
        resetPlayer();
        modBMPlay::deviceFactory() = [this] {
            auto made = std::make_unique<FakeSoundDevice>();
            device = made.get();
            return made;
        };
        // The play loop's rest moves the fake clock on.
        modBMPlay::host().pause = [this](int ms) { now += ms; };
    }

    void TearDown() override {
        resetPlayer();
        modBMPlay::deviceFactory() = factoryBefore;
        platform::seams() = seamsBefore;
        resetGlobals();
    }

    void resetPlayer() {
        playertest::resetPlayer();
        device = nullptr;
    }

    // Opens the (fake) device, as the first play request does.
    void initSound() {
        modBMPlay::InitSound();
        ASSERT_NE(device, nullptr);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeChart(const QString& name, const QByteArray& text) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text) == text.size()) << qPrintable(file);
        return file;
    }

    // A short tone at the rate, as a WAV file under the name.
    QString writeTone(const QString& name, int rate = 22050) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(testsupport::writeToneWav(file, rate)) << qPrintable(file);
        return file;
    }

    QTemporaryDir dir;
    qint64 now = 100000;
    FakeSoundDevice* device = nullptr;
    QStringList statuses;
    platform::Seams seamsBefore;
    modBMPlay::DeviceFactory factoryBefore = modBMPlay::deviceFactory();
};

} // namespace playertest
