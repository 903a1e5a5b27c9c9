#include "player/loader.h"

#include "archive/modarcglobal.h"
#include "player/chart.h"
#include "player/chartreader.h"
#include "player/samples.h"
#include "player/scratchextract.h"
#include "player/timebase.h"
#include "support/globals.h"
#include "support/modgeneral.h"
#include "support/platform.h"

#include <QFile>
#include <cmath>

namespace modBMPlay {
namespace {

// Charts in circulation are at most a few megabytes; a bigger file is not
// read, so that one stray file cannot take the machine's memory.
constexpr qint64 kMaxChartBytes = 64 * 1024 * 1024;

struct ChartFile {
    QString path;         // the file to read
    QString samplePrefix; // what goes in front of its sample names
};

// Where the chart of an archive form lies once extracted, extracting it when
// it is not there yet. Nothing when the archive has no wrapper.
std::optional<ChartFile> extractedChart(const ArchiveForm& form) {
    const QString scratch = modArcGlobal::ScratchFolder();
    const QString key = form.archive + QLatin1Char('>') + form.innerFolder;
    const ChartFile copy{scratch + form.name, scratch};
    // A copy in the scratch folder is this chart's only when that folder holds
    // this archive extracted whole: another archive may hold a chart of the
    // same name, and a chart extracted alone has its samples still packed.
    if (LastExtracted == key && modGeneral::FileExists(copy.path)) return copy;

    modArcGlobal::CleanScratchFolder();
    LastExtracted.clear();
    modArcGlobal::DetectArchiver(form.archive);
    if (!oArc) {
        platform::status(QStringLiteral("Can't detect archive type."));
        return std::nullopt;
    }
    chart.archive = oArc;
    if (RealtimeLoad && ArcRealtimeLoad) {
        // Only the chart now; its samples one at a time as they are needed.
        extractMember(*chart.archive, form.archive, form.innerFolder + form.name);
        return ChartFile{copy.path, key};
    }
    platform::status(QStringLiteral("Extracting Archive..."));
    if (extractWholeArchive(*chart.archive, form.archive)) LastExtracted = key;
    return copy;
}

std::optional<ChartFile> locateChart(const QString& path) {
    if (const auto form = splitArchiveForm(path)) return extractedChart(*form);
    return ChartFile{path, path.first(path.lastIndexOf(QLatin1Char('/')) + 1)};
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxChartBytes) return {};
    return file.readAll();
}

bool isUsableTempo(float bpm) {
    return std::isfinite(bpm) && bpm > 0.0f;
}

} // namespace

bool PrepareChart(const QString& path) {
    ResetChart();
    ReadChart(path);
    if (chart.EventCount() == 0) return false;
    FinishChart();
    return true;
}

void ResetChart() {
    ReleaseSamples();
    chart = Chart{};
    // The play flags stay: a chart that plays around this one (a request
    // made while it loaded) must still see its stop request.
    playback.Position = 0;
    playback.ElapsedMs = 0;
    playback.TickOffset = 0;
    playback.NextEvent = 0;
    playback.LookaheadEvent = 0;
    playback.CurrentMeasure = 0;
}

void ReadChart(const QString& path) {
    const std::optional<ChartFile> source = locateChart(path);
    if (!source || !modGeneral::FileExists(source->path)) return;
    platform::status(QStringLiteral("Loading..."));
    const QByteArray bytes = readWhole(source->path);
    chart.CurrentChart.FileName = path;
    chart.SamplePrefix = source->samplePrefix;
    readChartText(bytes, chart, [](int n) {
        // Loaded now unless loaded while playing; tried once either way, so
        // that a sample that fails is not tried again at each of its notes.
        if (RealtimeLoad) return;
        LoadSample(n);
        chart.SampleLoaded[size_t(n)] = kSampleDone;
    });
}

void FinishChart() {
    // Bar lines through the measure after the one after the last data: the
    // chart plays one whole measure beyond its last data.
    const qint32 lastData = chart.MaxMeasure;
    chart.MaxMeasure = lastData + 2;
    addMeasureMarkers(chart.PlayEvents, chart.MeasureLength, chart.MaxMeasure);
    SortEvents();
    scaleTicks(chart.PlayEvents, chart.MeasureLength);
    for (PlayEvent& event : chart.PlayEvents)
        if (event.channel >= channel::kFirstOtherPlayer && event.channel <= channel::kLastOtherPlayer)
            event.channel = channel::kBackground;

    // A chart without a usable #BPM plays at the customary default rather
    // than dividing by zero.
    if (!isUsableTempo(chart.CurrentChart.BPM)) chart.CurrentChart.BPM = kDefaultBPM;
    chart.LastTick = chart.PlayEvents.back().tick;
    chart.TotalMs = ChartLengthMs();
    chart.CurrentChart.Length = chart.TotalMs;
    playback.startAt(chart.CurrentChart.BPM);
}

void SortEvents() {
    sortEventTable(chart.PlayEvents);
}

qint32 ChartLengthMs() {
    return tempoLength(chart.PlayEvents, chart.CurrentChart.BPM).value_or(0);
}

} // namespace modBMPlay
