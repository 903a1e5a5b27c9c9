#include "player/scheduler.h"

#include "player/chart.h"
#include "player/playerhost.h"
#include "player/samples.h"
#include "support/modgeneral.h"
#include "support/platform.h"
#include "support/rounding.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace modBMPlay {
namespace {

bool isKeyNote(int ch) {
    return ch >= channel::kFirstKey && ch <= channel::kLastKey && ch != channel::kScratch &&
           ch != channel::kFreeZone;
}

// Channels whose samples the lookahead queues.
bool isQueuedSound(int ch) {
    return ch == channel::kBackground || (ch >= channel::kFirstKey && ch <= channel::kLastKey);
}

// Channels whose samples the start of a chart loads; the free zone never sounds.
bool isPreloadedSound(int ch) {
    return isQueuedSound(ch) && ch != channel::kFreeZone;
}

void fire(qsizetype index, double position, qint64 elapsed) {
    Playback& p = playback;
    const PlayEvent event = chart.PlayEvents[size_t(index)];
    const bool inTime = position - event.tick < chart.TicksPerBeat;
    if (event.channel == channel::kBackground) {
        if (inTime) PlaySample(event.value, event.tick, event.amount);
    } else if (event.channel == channel::kTempo) {
        p.changeTempo(event.tick, event.amount);
    } else if (event.channel == channel::kStop) {
        p.stopAt(index, event.tick, event.amount);
    } else if (event.channel == channel::kScratch || isKeyNote(event.channel)) {
        // A note too late to sound still lights the note view.
        if (inTime) PlaySample(event.value, event.tick, event.amount);
        p.FlashTime[event.channel == channel::kScratch ? 1 : 0] = elapsed;
    } else if (event.channel == channel::kBarLine) {
        p.CurrentMeasure = event.measure;
    }
}

// Queues the samples of the notes up to a measure ahead that are not loaded.
void lookahead(double position) {
    Playback& p = playback;
    qsizetype i = std::max<qsizetype>(p.LookaheadEvent, 0);
    const double ahead = position + kLookaheadBeats * chart.TicksPerBeat;
    for (; i < chart.EventCount() && chart.PlayEvents[size_t(i)].tick <= ahead; ++i) {
        const PlayEvent& event = chart.PlayEvents[size_t(i)];
        if (isQueuedSound(event.channel) && chart.SampleLoaded[event.value] == 0) QueueSample(event.value);
    }
    // At the end of the table everything has been looked at: nothing is
    // queued again at every pass.
    p.LookaheadEvent = i;
}

qint64 roundedMs(double ms) {
    // A tempo near zero puts a tick millions of years away; no overflow for it.
    constexpr double kLimit = double(std::numeric_limits<qint64>::max() / 4);
    return qint64(roundHalfEven(std::clamp(ms, -kLimit, kLimit)));
}

void preloadAndStart() {
    Playback& p = playback;
    if (p.Position != 0) return;
    qsizetype first = -1;
    for (qsizetype i = 0; i < chart.EventCount(); ++i) {
        const PlayEvent event = chart.PlayEvents[size_t(i)];
        if (!isPreloadedSound(event.channel)) continue;
        LoadSample(event.value);
        if (first < 0)
            first = i;
        else if (event.tick > chart.PlayEvents[size_t(first)].tick + kLookaheadBeats * chart.TicksPerBeat)
            break;
    }
    const quint64 command = p.Commands;
    platform::doEvents();
    // A play or stop command while the samples loaded has taken over.
    if (p.Commands != command || chart.EventCount() == 0) return;
    if (sound.device) sound.device->startTiming();
    // Playback starts at the first sounding event, skipping a silent lead-in.
    SeekTo(chart.PlayEvents[size_t(std::max<qsizetype>(first, 0))].tick, false);
}

// Draws the note view when kFrameMs have passed since its last frame.
void drawNoteViewWhenDue() {
    Playback& p = playback;
    const qint64 now = platform::tickCount();
    if (p.FrameDrawnAt && now - *p.FrameDrawnAt < kFrameMs) return;
    p.FrameDrawnAt = now;
    host().drawNoteView();
}

} // namespace

void SchedulerStep() {
    Playback& p = playback;
    if (sound.device) sound.device->keepTime();
    const qint64 elapsed = platform::tickCount() - p.StartTick;
    p.ElapsedMs = elapsed;
    p.Position = p.positionAt(elapsed);
    double position = p.Position;
    // Each event is taken off the table before it is handled, so a pass that
    // runs nested inside this one (a timer while a sample loads) goes on with
    // the next event: none fires twice, none is skipped.
    while (p.NextEvent < chart.EventCount() && position >= chart.PlayEvents[size_t(p.NextEvent)].tick) {
        const qsizetype index = p.NextEvent++;
        const int fired = chart.PlayEvents[size_t(index)].channel;
        fire(index, position, elapsed);
        // The events after a tempo change or a stop are due by the new time
        // base, also when a nested pass applied it.
        position = p.positionAt(elapsed);
        if (fired == channel::kTempo || fired == channel::kStop) p.Position = position;
    }
    lookahead(position);
    if (p.NextEvent >= chart.EventCount()) p.StopRequested = true;
}

void PlayLoop() {
    Playback& p = playback;
    p.StopRequested = false;
    p.Playing = true;
    host().startTimers();
    p.FlashTime = {p.ElapsedMs, p.ElapsedMs};
    if (sound.noDeviceToTell) {
        sound.noDeviceToTell = false;
        ShowNotice(noDeviceText());
    }
    while (!p.StopRequested) {
        SchedulerStep();
        drawNoteViewWhenDue();
        platform::doEvents();
        host().pause(kPlayLoopRestMs);
    }
    host().stopSchedulerTimer();
    host().stopStatusTimer();
    platform::status(QCoreApplication::translate("modBMPlay", "i-kwo:01 - Play completed"));
}

void SeekTo(qint32 target, bool preload) {
    if (preload) {
        preloadAndStart();
        return;
    }
    if (target < 0 || target > chart.LastTick) return;
    Playback& p = playback;
    p.startAt(chart.CurrentChart.BPM, chart.TicksPerBeat);
    p.NextEvent = 0;
    qsizetype i = 0;
    for (; i < chart.EventCount() && chart.PlayEvents[size_t(i)].tick < target; ++i) {
        const PlayEvent& event = chart.PlayEvents[size_t(i)];
        if (event.channel == channel::kTempo)
            p.changeTempo(event.tick, event.amount);
        else if (event.channel == channel::kStop)
            p.stopAt(i, event.tick, event.amount);
    }
    // The last event before the target fires at the next pass: a bar line
    // sets the measure shown, a note sounds if it lies less than a beat back;
    // a tempo change or a stop applied above changes nothing.
    if (i > 0) p.NextEvent = i - 1;
    p.LookaheadEvent = p.NextEvent;
    const qint64 now = platform::tickCount();
    p.StartTick = now - roundedMs((target - p.TickOffset) / p.TicksPerMs);
    p.Position = target;
    p.ElapsedMs = now - p.StartTick;
    p.FlashTime = {0, 0};
}

void SchedulerTimer() {
    SchedulerStep();
    drawNoteViewWhenDue();
    if (sound.QueueCount > 0) LoadQueuedSample();
    if (playback.StopRequested || !playback.Playing) host().stopSchedulerTimer();
}

void StatusTimer() {
    platform::status(platform::tickCount() < playback.NoticeUntil ? playback.Notice : PlayingStatusText());
}

void ShowNotice(const QString& text) {
    playback.Notice = text;
    playback.NoticeUntil = platform::tickCount() + kNoticeMs;
    platform::status(text);
}

QString PlayingStatusText() {
    const Playback& p = playback;
    const auto time = [](qint64 ms) {
        return modGeneral::GetTimeStr(qint32(
            std::clamp<qint64>(ms, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
    };
    // The tempo is a single-precision value: shown with its fraction when it has one.
    return QCoreApplication::translate("modBMPlay",
                                       "i-kwo:01 Playing - <%1/%2> [%3/%4] (BPM: %5) [numQueue: %6]")
        .arg(QString::number(p.CurrentMeasure), QString::number(chart.MaxMeasure), time(p.ElapsedMs),
             time(chart.TotalMs), QString::number(double(float(p.CurrentBPM)), 'g', 7),
             QString::number(sound.QueueCount));
}

} // namespace modBMPlay
