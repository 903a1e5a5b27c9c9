#pragma once
// Playing the finished event table in real time. The scheduler polls: each
// pass reads the millisecond clock, works out the chart position from the
// time base, fires every event that is due, queues the samples of the notes
// just ahead for loading, and ends playback after the last event. The play
// loop runs these passes on the window's thread and lets the window handle
// its messages between them; the window's 10 ms timer runs them too while a
// menu or dialog holds the loop up.

#include "player/chart.h"
#include "player/timebase.h"

#include <QString>

namespace modBMPlay {

// The play loop rests this long between passes.
inline constexpr int kPlayLoopRestMs = 5;
// A note the position has passed by a beat no longer sounds; the lookahead
// queues the samples of notes up to a measure (four beats) ahead.
inline constexpr int kLookaheadBeats = 4;
// How long the status line tells a notice.
inline constexpr qint64 kNoticeMs = 3000;
// The note view is drawn at about a screen's frame rate (60 Hz) while a
// chart plays: the passes come more often, and more frames would show nothing
// new for the time they cost.
inline constexpr qint64 kFrameMs = 16;

void SchedulerStep();
// Plays from the time base that the start seek set until StopRequested.
void PlayLoop();
// Moves playback to the tick. With preload (the start of a chart) the samples
// of the first notes are loaded and playback starts at the first sounding
// event, skipping a silent lead-in; target is then not used.
void SeekTo(qint32 target, bool preload);
// The 10 ms timer: a pass, one queued sample loaded, the note view drawn
// when a frame is due; the timer stops itself once the chart is over.
void SchedulerTimer();
// The 200 ms timer: the playing status line.
void StatusTimer();
QString PlayingStatusText();
// Shows the text in the status line now, and for kNoticeMs in place of the playing state.
void ShowNotice(const QString& text);

} // namespace modBMPlay
