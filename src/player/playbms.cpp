#include "player/playbms.h"

#include "player/chart.h"
#include "player/loader.h"
#include "player/notetable.h"
#include "player/playerhost.h"
#include "player/samples.h"
#include "player/scheduler.h"
#include "support/platform.h"

namespace modBMPlay {

void playBMS(const QString& Filename) {
    const quint64 command = ++playback.Commands;
    if (!sound.SoundReady) InitSound();
    // A chart that plays stops first; its loop ends when this request returns.
    playback.Playing = false;
    playback.StopRequested = true;
    host().stopSchedulerTimer();
    platform::doEvents();
    // A command given meanwhile has taken over.
    if (playback.Commands != command) return;
    ReleaseSamples();
    noteTable = {};
    if (!PrepareChart(Filename)) return;
    noteTable = buildNoteTable(chart);
    SeekTo(0, true);
    if (playback.Commands != command) return;
    PlayLoop();
    // What was taken out of the archive for this play and not loaded is
    // needed no more.
    chart.extracted.clear();
}

void StopPlayback() {
    ++playback.Commands;
    playback.StopRequested = true;
    playback.Playing = false;
    host().stopSchedulerTimer();
    ReleaseSamples();
    chart.extracted.clear();
}

} // namespace modBMPlay
