// Loading samples into buffers and starting them for notes.
#include "player/samples.h"
#include "archive/carc.h"
#include "archive/modarcglobal.h"
#include "player/chart.h"
#include "player/openaldevice.h"
#include "player/scratchextract.h"
#include "player/timebase.h"
#include "support/errors.h"
#include "support/platform.h"
#include "support/rounding.h"

#include <QFile>

namespace modBMPlay {
namespace {

// A note further behind than this starts part way into its sound, in time
// with the chart; a nearer one starts from its beginning.
constexpr double kSkipBeyondSeconds = 0.1;

bool isSampleNumber(int n) {
    return n >= 0 && n < kSampleCount;
}

// The archiver is busy with an extraction (or cannot say): the sample waits.
bool archiverBusy(cArc& wrapper) {
    try {
        return wrapper.Running();
    } catch (const VeskError&) {
        return true;
    }
}

// The file a plain sample name designates. The chart's own names follow the
// sample prefix; in the scratch folder an archive lies extracted without its
// folders, so only the last part of a name counts there.
QString plainSampleFile(const QString& sampleName) {
    const QString& prefix = chart.SamplePrefix;
    if (!prefix.isEmpty() && sampleName.startsWith(prefix)) {
        const QString written = sampleName.sliced(prefix.size());
        return prefix == modArcGlobal::ScratchFolder() ? chart.keysounds.inFlatFolder(prefix, written)
                                                       : chart.keysounds.inFolder(prefix, written);
    }
    const qsizetype slash = sampleName.lastIndexOf(QLatin1Char('/')) + 1;
    return chart.keysounds.inFolder(sampleName.first(slash), sampleName.sliced(slash));
}

} // namespace

DeviceFactory& deviceFactory() {
    static DeviceFactory factory = modDirectX::openOpenAlDevice;
    return factory;
}

QString noDeviceText() {
    return QStringLiteral("No sound device was found: charts play without sound.");
}

void InitSound() {
    CreateSoundDevice();
    sound.SoundReady = true;
}

void CreateSoundDevice() {
    sound.device = deviceFactory() ? deviceFactory()() : nullptr;
    sound.noDeviceToTell = !sound.device;
}

void LoadSample(int n) {
    if (!isSampleNumber(n) || sound.SampleBuffer[size_t(n)] || !sound.device) return;
    const QString& sampleName = chart.SampleName[size_t(n)];
    QString file;
    bool extracted = false;
    if (const auto form = splitArchiveForm(sampleName)) {
        if (!chart.archive || archiverBusy(*chart.archive)) {
            QueueSample(n);
            return;
        }
        const QString member =
            chart.keysounds.inArchive(*chart.archive, form->archive, QString(), form->inner);
        if (member.isEmpty() || !extractMember(*chart.archive, form->archive, member)) return;
        file = modArcGlobal::ScratchFolder() + member.sliced(member.lastIndexOf(QLatin1Char('/')) + 1);
        extracted = true;
    } else {
        file = plainSampleFile(sampleName);
    }
    if (file.isEmpty()) return;

    std::optional<modDirectX::DecodedSound> decoded =
        modDirectX::decodeSound(file, sound.device->leadSeconds());
    // A sample taken out of its archive is needed only until it is decoded.
    if (extracted) QFile::remove(file);
    if (!decoded) return;
    const std::optional<qint32> rate = sound.device->createBuffer(n, std::move(*decoded));
    if (!rate) return;
    sound.SampleBuffer[size_t(n)] = true;
    sound.SampleFrequency[size_t(n)] = *rate;
    chart.SampleLoaded[size_t(n)] = kSampleDone;
}

void PlaySample(int n, qint32 tick) {
    if (!isSampleNumber(n)) return;
    const qint64 called = platform::tickCount();
    if (!sound.SampleBuffer[size_t(n)]) {
        // Loaded before, or given up: it stays silent.
        if (chart.SampleLoaded[size_t(n)] != 0) return;
        LoadSample(n);
        if (!sound.SampleBuffer[size_t(n)]) return;
    }
    const Playback& time = playback;
    const double rate = sound.SampleFrequency[size_t(n)];
    const qint64 now = platform::tickCount();
    // How far into the sound the note's time lies now, in frames (a note at
    // tick 0 counts only the time this call took, chiefly loading).
    double skip;
    if (tick != 0) {
        const double lateSeconds =
            (now - time.StartTick) / 1000.0 - (tick - time.TickOffset) / time.TicksPerMs / 1000.0;
        skip = roundHalfEven(lateSeconds * rate);
    } else {
        skip = roundHalfEven(double(now - called) * rate / 1000.0);
    }
    // The skip is in frames of the sound, whatever its channels and sample width.
    const qint64 skipFrames = skip > rate * kSkipBeyondSeconds ? qint64(skip) : 0;
    sound.device->stop(n);
    sound.device->play(n, skipFrames, time.clockAt(tick));
}

void QueueSample(int n) {
    if (sound.QueueCount >= kMaxQueue) return;
    sound.LoadQueue[size_t(sound.QueueCount++)] = n;
}

void LoadQueuedSample() {
    if (sound.QueueCount <= 0) return;
    LoadSample(sound.LoadQueue[0]);
    // A sample that LoadSample put back (the archiver was busy) moves to the end.
    --sound.QueueCount;
    for (int i = 0; i < sound.QueueCount; ++i)
        sound.LoadQueue[size_t(i)] = sound.LoadQueue[size_t(i) + 1];
}

void ReleaseSamples() {
    for (int n = 0; n < kSampleCount; ++n) {
        if (sound.device && sound.SampleBuffer[size_t(n)]) {
            sound.device->stop(n);
            sound.device->release(n);
        }
        sound.SampleBuffer[size_t(n)] = false;
        sound.SampleFrequency[size_t(n)] = 0;
    }
}

void CloseSoundDevice() {
    ReleaseSamples();
    sound.device.reset();
    sound.SoundReady = false;
    sound.noDeviceToTell = false;
}

} // namespace modBMPlay
