// Loading samples into buffers and starting them for notes.
#include "player/samples.h"
#include "archive/carc.h"
#include "archive/memberselection.h"
#include "archive/modarcglobal.h"
#include "player/chart.h"
#include "player/openaldevice.h"
#include "player/scheduler.h"
#include "player/scratchextract.h"
#include "player/timebase.h"
#include "support/errors.h"
#include "support/platform.h"
#include "support/rounding.h"

#include <QCoreApplication>
#include <QDir>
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

// The source that sample n's name designates.
std::optional<SampleSource> sourceOf(int n) {
    return findSample(chart.keysounds, chart.archive.get(), chart.SamplePrefix, chart.SampleName[size_t(n)]);
}

void tellExtractionBound() {
    if (!chart.extraction.reached()) return;
    ShowNotice(
        QCoreApplication::translate(
            "modBMPlay", "The chart's archive expands beyond %1 MB: keysounds past that are left silent.")
            .arg(arc::kMaxExtractBytes >> 20));
}

void tellSilencedByMemory() {
    ShowNotice(
        QCoreApplication::translate(
            "modBMPlay", "%1 keysounds are left silent: the chart's sounds would take more than %2 MB.")
            .arg(sound.SilencedByMemory)
            .arg(kMaxDecodedBytes >> 20));
}

// The file of an archive member to decode: taken out before play, or now on
// its own. takenOutAlone tells the caller to delete it.
QString memberFile(const SampleSource& source, bool& takenOutAlone) {
    takenOutAlone = false;
    if (QString file = chart.extracted.fileOf(source.path); !file.isEmpty()) return file;
    const arc::ExtractionBudgetScope drawOn(chart.extraction);
    const bool called = extractMember(*chart.archive, source.archive, source.path);
    tellExtractionBound();
    if (!called) return {};
    takenOutAlone = true;
    return modArcGlobal::ScratchFolder() + arc::bareMemberName(source.path).toString();
}

// Decodes the source into the buffer of n; true when n has a buffer.
bool decodeInto(int n, const SampleSource& source) {
    bool takenOutAlone = false;
    const QString file = source.archive.isEmpty() ? source.path : memberFile(source, takenOutAlone);
    if (file.isEmpty()) return false;
    bool tooLarge = false;
    std::optional<modDirectX::DecodedSound> decoded = modDirectX::decodeSound(
        file, sound.device->leadSeconds(), kMaxDecodedBytes - sound.DecodedBytes, &tooLarge);
    // A sample taken out of its archive is needed only until it is decoded.
    if (takenOutAlone)
        QFile::remove(file);
    else if (!source.archive.isEmpty())
        chart.extracted.discard(source.path);
    if (!decoded) {
        sound.unloadable.insert(source.key(), tooLarge);
        return false;
    }
    const qint64 bytes = qint64(decoded->samples.size() * sizeof(qint16));
    const std::optional<qint32> rate = sound.device->createBuffer(n, std::move(*decoded));
    if (!rate) return false;
    sound.DecodedBytes += bytes;
    sound.SampleFrequency[size_t(n)] = *rate;
    return true;
}

} // namespace

void ExtractArchiveSamples() {
    if (!chart.archive) return;
    QString archive;
    QStringList members;
    for (int n = 0; n < kSampleCount; ++n) {
        if (const std::optional<SampleSource> source = sourceOf(n);
            source && !source->archive.isEmpty() && !members.contains(source->path)) {
            archive = source->archive;
            members.append(source->path);
        }
    }
    if (members.isEmpty()) return;
    platform::status(QCoreApplication::translate("modBMPlay", "Extracting Archive..."));
    const arc::ExtractionBudgetScope drawOn(chart.extraction);
    chart.extracted.extract(*chart.archive, archive, members);
    tellExtractionBound();
}

DeviceFactory& deviceFactory() {
    static DeviceFactory factory = modDirectX::openOpenAlDevice;
    return factory;
}

QString noDeviceText() {
    return QCoreApplication::translate("modBMPlay", "No sound device was found: charts play without sound.");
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
    if (splitArchiveForm(chart.SampleName[size_t(n)]) && (!chart.archive || archiverBusy(*chart.archive))) {
        QueueSample(n);
        return;
    }
    const std::optional<SampleSource> source = sourceOf(n);
    if (!source) return;
    const QString key = source->key();
    bool loaded = false;
    if (const auto holder = sound.loadedFrom.constFind(key); holder != sound.loadedFrom.cend()) {
        const std::optional<qint32> rate = sound.device->shareBuffer(n, *holder);
        if (rate) sound.SampleFrequency[size_t(n)] = *rate;
        loaded = rate.has_value();
    } else if (!sound.unloadable.contains(key)) {
        loaded = decodeInto(n, *source);
        if (loaded) sound.loadedFrom.insert(key, n);
    }
    if (!loaded) {
        if (sound.unloadable.value(key)) {
            ++sound.SilencedByMemory;
            tellSilencedByMemory();
        }
        return;
    }
    sound.SampleBuffer[size_t(n)] = true;
    chart.SampleLoaded[size_t(n)] = kSampleDone;
}

void PlaySample(int n, qint32 tick, double sliceMs) {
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
    const qint64 sliceFrames = std::max<qint64>(0, qint64(roundHalfEven(sliceMs * rate / 1000.0)));
    sound.device->stop(n);
    sound.device->play(n, skipFrames, time.clockAt(tick), sliceFrames);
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
    sound.loadedFrom.clear();
    sound.unloadable.clear();
    sound.DecodedBytes = 0;
    sound.SilencedByMemory = 0;
}

void CloseSoundDevice() {
    ReleaseSamples();
    sound.device.reset();
    sound.SoundReady = false;
    sound.noDeviceToTell = false;
}

} // namespace modBMPlay
