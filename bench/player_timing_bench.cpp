// How exactly notes sound on time: a generated chart of 204 notes (a short
// click each) with tempo changes, one of them inside a measure, and measures
// of other lengths, played through OpenAL Soft with a 64-frame mixing period
// into a WAV file (tests/support/alsoft-wave.conf). The onsets found in the
// recording are compared with the note times worked out here from the chart's
// own numbers, after taking away the constant delay of the output (the median
// difference): what remains is the timing error of each note. A note whose
// onset is not within 20 ms of its time counts as missed.
#include "player/playbms.h"
#include "player/samples.h"
#include "recording.h"
#include "soundwriter.h"
#include "support/globals.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kSlots = 16; // 12 ticks each in a measure of normal length
constexpr int kMeasures = 17;
// Notes on 12 of the 16 sixteenths of every measure.
constexpr char kPattern[] = "01010001010101000101010101010001";

struct TempoChange {
    int measure;
    int slot;
    int bpm;
};
// 150 at the start, 180 from measure 4, 120 from the fifth sixteenth of
// measure 9, 200 from measure 13.
const TempoChange kTempoChanges[] = {{4, 0, 180}, {9, 4, 120}, {13, 0, 200}};
const std::map<int, double> kMeasureLengths = {{6, 0.75}, {10, 1.5}, {11, 0.5}};

double lengthOf(int measure) {
    const auto found = kMeasureLengths.find(measure);
    return found == kMeasureLengths.end() ? 1.0 : found->second;
}

QByteArray hex2(int value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

QByteArray chartText() {
    QByteArray text = "#BPM 150\r\n#WAV01 click.wav\r\n";
    for (const auto& [measure, length] : kMeasureLengths)
        text += "#" + QByteArray::number(measure).rightJustified(3, '0') +
                "02:" + QByteArray::number(length) + "\r\n";
    for (const TempoChange& change : kTempoChanges) {
        QByteArray slots(kSlots * 2, '0');
        slots.replace(change.slot * 2, 2, hex2(change.bpm));
        text += "#" + QByteArray::number(change.measure).rightJustified(3, '0') + "03:" + slots + "\r\n";
    }
    for (int m = 0; m < kMeasures; ++m)
        text += "#" + QByteArray::number(m).rightJustified(3, '0') + "11:" + kPattern + "\r\n";
    return text;
}

// The time of every note in milliseconds from the first, from the chart's
// numbers: ticks with the measure lengths applied, 1250 / BPM ms per tick.
std::vector<double> noteTimes() {
    struct Point {
        double tick;
        int bpm; // 0 for a note
    };
    std::vector<Point> points;
    double measureStart = 0;
    for (int m = 0; m < kMeasures; ++m) {
        const double slotTicks = 192.0 / kSlots * lengthOf(m);
        for (const TempoChange& change : kTempoChanges)
            if (change.measure == m) points.push_back({measureStart + change.slot * slotTicks, change.bpm});
        for (int s = 0; s < kSlots; ++s)
            if (kPattern[2 * s + 1] == '1') points.push_back({measureStart + s * slotTicks, 0});
        measureStart += 192.0 * lengthOf(m);
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.tick < b.tick; });
    std::vector<double> times;
    double tick = 0;
    double ms = 0;
    int bpm = 150;
    for (const Point& p : points) {
        ms += (p.tick - tick) * 1250.0 / bpm;
        tick = p.tick;
        if (p.bpm != 0)
            bpm = p.bpm;
        else
            times.push_back(ms);
    }
    return times;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(share * double(values.size())) - 1));
    return values[at];
}

// Each note paired with the onset nearest its time, once the output's
// constant delay (the median difference) is taken away. A note with no onset
// within kMatchWindowMs is missed: it did not sound, or began too far into
// its click to be heard as a start.
constexpr double kMatchWindowMs = 20.0;

struct Matched {
    std::vector<double> errors; // of the notes that sounded, in milliseconds
    int missed = 0;
};

Matched matchNotes(const std::vector<double>& notes, const std::vector<double>& onsets) {
    Matched matched;
    if (notes.empty() || onsets.empty()) return matched;
    const auto nearest = [&onsets](double ms) {
        return *std::min_element(onsets.begin(), onsets.end(),
                                 [ms](double a, double b) { return std::fabs(a - ms) < std::fabs(b - ms); });
    };
    // The first note starts the chart and sounds with the output's delay.
    const double firstDelay = onsets.front() - notes.front();
    std::vector<double> differences;
    for (double note : notes) {
        const double onset = nearest(note + firstDelay);
        if (std::fabs(onset - note - firstDelay) <= kMatchWindowMs) differences.push_back(onset - note);
    }
    const double delay = percentile(differences, 0.5);
    for (double note : notes) {
        const double error = std::fabs(nearest(note + delay) - note - delay);
        if (error <= kMatchWindowMs)
            matched.errors.push_back(error);
        else
            ++matched.missed;
    }
    return matched;
}

QTemporaryDir& workFolder() {
    static QTemporaryDir folder;
    return folder;
}

QString recordingFile() {
    return workFolder().filePath(QStringLiteral("recording.wav"));
}

// Plays the chart into the recording and reports how far each expected note
// lies from its onset.
void measureOnsets(benchmark::State& state, const QString& chart, const std::vector<double>& expected) {
    for (auto _ : state) {
        modBMPlay::playBMS(chart);
        // Closing the device completes the recording.
        modBMPlay::CloseSoundDevice();
        const std::optional<testsupport::Recording> recording = testsupport::readRecording(recordingFile());
        if (!recording) {
            state.SkipWithError("no recording");
            break;
        }
        const std::vector<qint64> onsets = testsupport::findOnsets(*recording);
        std::vector<double> onsetMs;
        for (qint64 onset : onsets)
            onsetMs.push_back(double(onset) * 1000.0 / recording->rate);
        const Matched matched = matchNotes(expected, onsetMs);
        state.counters["notes"] = double(expected.size());
        state.counters["onsets"] = double(onsets.size());
        state.counters["missed"] = double(matched.missed);
        if (matched.errors.empty()) {
            state.SkipWithError("no note found in the recording");
            break;
        }
        state.counters["median_error_ms"] = percentile(matched.errors, 0.5);
        state.counters["p99_error_ms"] = percentile(matched.errors, 0.99);
        state.counters["max_error_ms"] = percentile(matched.errors, 1.0);
    }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

void BM_NoteOnsetError(benchmark::State& state) {
    const QString chart = workFolder().filePath(QStringLiteral("timing.bms"));
    if (!writeFile(chart, chartText())) state.SkipWithError("chart not written");
    if (!testsupport::writeSound(workFolder().filePath(QStringLiteral("click.wav")),
                                 testsupport::SoundFormat::Wav, kRate, 1,
                                 testsupport::clickSamples(kRate, 1, 30)))
        state.SkipWithError("click not written");
    measureOnsets(state, chart, noteTimes());
}

BENCHMARK(BM_NoteOnsetError)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A bmson chart of sliced sounds: one sound channel whose file is a train of
// clicks, and a note at each click after the first that takes the sound up
// where the previous note left it. Every note restarts the sound at its slice,
// which begins with its click: the click sounds on the note. Eighths at 150
// BPM (200 ms) for 48 notes, then at 180 (166.7 ms) for 48 more, and a stop of
// a beat at 180 (333.3 ms) after note 72, which the sound sits out; the chart
// ends a measure after its last note, so that the last click is heard.
constexpr int kSliceNotes = 96;

// The times of the notes from the first, in milliseconds.
std::vector<double> sliceTimes() {
    std::vector<double> times;
    double ms = 0;
    for (int i = 0; i < kSliceNotes; ++i) {
        times.push_back(ms);
        ms += i < 48 ? 200.0 : 60000.0 / 180 / 2;
        if (i == 72) ms += 60000.0 / 180;
    }
    return times;
}

QByteArray sliceChart() {
    QByteArray notes;
    for (int i = 0; i < kSliceNotes; ++i)
        notes += QByteArray(i ? "," : "") + R"({"x":)" + QByteArray::number(1 + i % 7) + R"(,"y":)" +
                 QByteArray::number(i * 120) + R"(,"c":)" + (i ? "true" : "false") + "}";
    return R"({"version":"1.0.0","info":{"title":"slices","init_bpm":150,"resolution":240},)"
           R"("lines":[{"y":12480}],"bpm_events":[{"y":5760,"bpm":180}],"stop_events":[{"y":8640,"duration":240}],)"
           R"("sound_channels":[{"name":"train.wav","notes":[)" +
           notes + "]}]}";
}

// The click train: a click at each note's slice. The stop halts the chart but
// not the sound, so the clicks after it lie that much later in the file.
std::vector<qint16> clickTrain(const std::vector<double>& times) {
    const std::vector<qint16> click = testsupport::clickSamples(kRate, 1, 30);
    std::vector<qint16> train(size_t((times.back() + 500) * kRate / 1000), 0);
    for (double ms : times) {
        const size_t at = size_t(std::llround(ms * kRate / 1000));
        for (size_t i = 0; i < click.size() && at + i < train.size(); ++i)
            train[at + i] = click[i];
    }
    return train;
}

void BM_BmsonSliceOnsetError(benchmark::State& state) {
    const QString chart = workFolder().filePath(QStringLiteral("slices.bmson"));
    if (!writeFile(chart, sliceChart())) state.SkipWithError("chart not written");
    const std::vector<double> expected = sliceTimes();
    if (!testsupport::writeSound(workFolder().filePath(QStringLiteral("train.wav")),
                                 testsupport::SoundFormat::Wav, kRate, 1, clickTrain(expected)))
        state.SkipWithError("click train not written");
    measureOnsets(state, chart, expected);
}

BENCHMARK(BM_BmsonSliceOnsetError)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // OpenAL Soft reads its configuration at its first use: record to a file.
    const QString config = testsupport::waveConfig(workFolder().path(), recordingFile());
    if (config.isEmpty()) return 1;
    qputenv("ALSOFT_CONF", QFile::encodeName(config));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
