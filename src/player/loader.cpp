#include "player/loader.h"

#include "archive/extractionbudget.h"
#include "archive/modarcglobal.h"
#include "chart/charttext.h"
#include "player/bmsonreader.h"
#include "player/chart.h"
#include "player/chartreader.h"
#include "player/samples.h"
#include "player/scratchextract.h"
#include "player/timebase.h"
#include "support/globals.h"
#include "support/modgeneral.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>

namespace modBMPlay {
namespace {

struct ChartFile {
    QString path;         // the file to read
    QString samplePrefix; // what goes in front of its sample names
    bool extracted = false;
};

// The chart of an archive form, taken out of its archive alone into the
// scratch folder; its samples are named inside the archive, in the chart's
// own folder there. Nothing when the archive has no wrapper.
std::optional<ChartFile> extractedChart(const ArchiveForm& form) {
    modArcGlobal::CleanScratchFolder();
    modArcGlobal::DetectArchiver(form.archive);
    if (!oArc) {
        platform::status(QCoreApplication::translate("modBMPlay", "Can't detect archive type."));
        return std::nullopt;
    }
    chart.archive = oArc;
    {
        // A chart beyond the size that is read is not worth taking out.
        arc::ExtractionBudget chartOnly(arc::kMaxExtractBytes, charttext::kMaxChartBytes);
        const arc::ExtractionBudgetScope drawOn(chartOnly);
        extractMember(*chart.archive, form.archive, form.inner);
    }
    return ChartFile{modArcGlobal::ScratchFolder() + form.name,
                     form.archive + QLatin1Char('>') + form.innerFolder, true};
}

std::optional<ChartFile> locateChart(const QString& path) {
    if (const auto form = splitArchiveForm(path)) return extractedChart(*form);
    return ChartFile{path, path.first(path.lastIndexOf(QLatin1Char('/')) + 1)};
}

} // namespace

QByteArray readChartFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > charttext::kMaxChartBytes) return {};
    return file.readAll();
}

void readChartBytes(QByteArrayView bytes, ChartFormat format, Chart& into) {
    into.Format = format;
    if (format == ChartFormat::Bmson)
        readBmson(bytes, into);
    else
        readChartText(bytes, into);
}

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
    platform::status(QCoreApplication::translate("modBMPlay", "Loading..."));
    const QByteArray bytes = readChartFile(source->path);
    // The copy taken out of an archive is read now and needed no more.
    if (source->extracted) QFile::remove(source->path);
    chart.CurrentChart.FileName = path;
    chart.SamplePrefix = source->samplePrefix;
    readChartBytes(bytes, chartFormatOf(path), chart);

    // An archive's samples come out before play, together, unless both
    // settings take them out one at a time as they are needed. Loaded now
    // unless loaded while playing; tried once either way, so that a sample
    // that fails is not tried again at each of its notes.
    if (!(RealtimeLoad && ArcRealtimeLoad)) ExtractArchiveSamples();
    if (RealtimeLoad) return;
    for (int n = 0; n < kSampleCount; ++n) {
        if (chart.SampleName[size_t(n)].isEmpty()) continue;
        LoadSample(n);
        chart.SampleLoaded[size_t(n)] = kSampleDone;
    }
}

void FinishChart() {
    const bool bmson = chart.Format == ChartFormat::Bmson;
    if (bmson) {
        // Its bar lines, its length and its ticks are the chart's own.
        SortEvents();
    } else {
        // Bar lines through the measure after the one after the last data:
        // the chart plays one whole measure beyond its last data.
        const qint32 lastData = chart.MaxMeasure;
        chart.MaxMeasure = lastData + 2;
        addMeasureMarkers(chart.PlayEvents, chart.MeasureLength, chart.MaxMeasure);
        SortEvents();
        scaleTicks(chart.PlayEvents, chart.MeasureLength);
    }
    for (PlayEvent& event : chart.PlayEvents)
        if (event.channel >= channel::kFirstOtherPlayer && event.channel <= channel::kLastOtherPlayer)
            event.channel = channel::kBackground;

    // A chart without a usable #BPM plays at the customary default rather
    // than dividing by zero.
    chart.CurrentChart.BPM = playedTempo(chart.CurrentChart.BPM);
    chart.LastTick = chart.PlayEvents.back().tick;
    if (!bmson) {
        chart.TotalMs = ChartLengthMs();
        chart.CurrentChart.Length = chart.TotalMs;
    }
    playback.startAt(chart.CurrentChart.BPM, chart.TicksPerBeat);
}

void SortEvents() {
    sortEventTable(chart.PlayEvents);
}

qint32 ChartLengthMs() {
    return tempoLength(chart.PlayEvents, chart.CurrentChart.BPM).value_or(0);
}

} // namespace modBMPlay
