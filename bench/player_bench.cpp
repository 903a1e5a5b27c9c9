// The player's start and its cost while it plays, on OpenAL Soft's null output
// (nothing is heard):
//  - playBMS of a chart whose 255 keysounds (every sample number the format
//    has) hold 30 MB of WAV data, until its first note sounds, with samples
//    loaded before playback (realtime loading off) and while it plays (on);
//  - the share of one core that the play loop's thread takes while a chart
//    plays in the real window, at its first size and filling the screen,
//    drawing the note view at the frame rate and the status line.
// The sound device is opened before timing starts, as it is after the first
// play of a session.
#include "mainwindow/frmmain.h"
#include "mainwindow/picturepanel.h"
#include "player/forwardingdevice.h"
#include "player/openaldevice.h"
#include "player/playbms.h"
#include "player/samples.h"
#include "soundwriter.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int kSamples = 255;
// 255 × 30,000 stereo frames of 16 bits: 30.6 MB.
constexpr int kFramesPerSample = 30000;
constexpr int kRate = 44100;

QTemporaryDir& workFolder() {
    static QTemporaryDir folder;
    return folder;
}

QByteArray hex2(int value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

// 255 keysounds, a measure of 16 sixteenths each from measure 1 on, each note
// a different sample.
QString startChart() {
    static const QString path = [] {
        const QString folder = workFolder().path();
        const std::vector<qint16> sound = testsupport::toneSamples(kRate, 2, kFramesPerSample * 1000 / kRate);
        QByteArray text = "#BPM 150\r\n";
        for (int n = 1; n <= kSamples; ++n) {
            const QString name = QStringLiteral("key%1.wav").arg(n, 3, 10, QLatin1Char('0'));
            testsupport::writeSound(folder + QLatin1Char('/') + name, testsupport::SoundFormat::Wav, kRate, 2,
                                    sound);
            text += "#WAV" + hex2(n) + " " + name.toLatin1() + "\r\n";
        }
        for (int n = 1; n <= kSamples; n += 16) {
            QByteArray slots;
            for (int s = 0; s < 16; ++s)
                slots += hex2(std::min(n + s, kSamples));
            text += "#" + QByteArray::number(1 + n / 16).rightJustified(3, '0') + "11:" + slots + "\r\n";
        }
        const QString chart = folder + QStringLiteral("/start.bms");
        QFile out(chart);
        if (out.open(QIODevice::WriteOnly)) out.write(text);
        return chart;
    }();
    return path;
}

// Sixteenth notes for eight measures at 150 BPM: 12.8 s of playing.
QString steadyChart() {
    static const QString path = [] {
        const QString folder = workFolder().path();
        testsupport::writeSound(folder + QStringLiteral("/tick.wav"), testsupport::SoundFormat::Wav, kRate, 1,
                                testsupport::clickSamples(kRate, 1, 30));
        QByteArray text = "#BPM 150\r\n#WAV01 tick.wav\r\n";
        for (int m = 0; m < 8; ++m)
            text += "#" + QByteArray::number(m).rightJustified(3, '0') +
                    "11:" + QByteArray("01").repeated(16) + "\r\n";
        const QString chart = folder + QStringLiteral("/steady.bms");
        QFile out(chart);
        if (out.open(QIODevice::WriteOnly)) out.write(text);
        return chart;
    }();
    return path;
}

// Notes when the first sound starts.
class FirstNoteDevice : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;

    void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames) override {
        if (!started) {
            started = true;
            if (onFirst) onFirst();
        }
        ForwardingDevice::play(n, skipFrames, dueMs, sliceFrames);
    }

    bool started = false;
    std::function<void()> onFirst;
};

FirstNoteDevice* openDevice() {
    FirstNoteDevice* device = nullptr;
    modBMPlay::CloseSoundDevice();
    modBMPlay::deviceFactory() = [&device]() -> std::unique_ptr<modDirectX::SoundDevice> {
        auto real = modDirectX::openOpenAlDevice();
        if (!real) return nullptr;
        auto made = std::make_unique<FirstNoteDevice>(std::move(real));
        device = made.get();
        return made;
    };
    modBMPlay::InitSound();
    return device;
}

qint64 threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void BM_StartUntilFirstNote(benchmark::State& state) {
    RealtimeLoad = state.range(0) != 0;
    const QString chart = startChart();
    FirstNoteDevice* device = openDevice();
    if (!device) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    for (auto _ : state) {
        device->started = false;
        QElapsedTimer elapsed;
        device->onFirst = [&] {
            state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
            state.counters["samples_loaded"] = double(std::count(modBMPlay::sound.SampleBuffer.cbegin(),
                                                                 modBMPlay::sound.SampleBuffer.cend(), true));
            // The play loop ends at its next pass.
            modBMPlay::StopPlayback();
        };
        elapsed.start();
        modBMPlay::playBMS(chart);
        if (!device->started) state.SkipWithError("no note sounded");
    }
    RealtimeLoad = false;
}

void BM_PlayLoopCpu(benchmark::State& state) {
    frmMain window;
    window.endProcess = [](int) {};
    // At the window's first size, or filling a screen of 1920 by 1080.
    if (state.range(0) != 0) window.resize(1920, 1050);
    window.show();
    FirstNoteDevice* device = openDevice();
    if (!device) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    for (auto _ : state) {
        qint64 cpuAtStart = 0;
        QElapsedTimer wall;
        device->started = false;
        device->onFirst = [&] {
            cpuAtStart = threadCpuNs();
            wall.start();
        };
        modBMPlay::playBMS(steadyChart());
        const double cpu = double(threadCpuNs() - cpuAtStart);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        state.counters["core_percent"] = 100.0 * cpu / double(wall.nsecsElapsed());
    }
    // The pane the note view was drawn in, at the window's first size.
    state.counters["note_view_width"] = window.picBMView->width();
    state.counters["note_view_height"] = window.picBMView->height();
}

BENCHMARK(BM_StartUntilFirstNote)
    ->ArgName("realtime")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLoopCpu)
    ->ArgName("maximised")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Nothing heard, no window on screen.
    qputenv("ALSOFT_CONF", VESK_SOURCE_DIR "/tests/support/alsoft-null.conf");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sTempPath = platform::tempPath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modBMPlay::CloseSoundDevice();
    return 0;
}
