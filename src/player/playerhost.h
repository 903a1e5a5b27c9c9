#pragma once
// What the player needs of the window it plays in: its two timers, the note
// view, and a pause of the play loop. The defaults do without a window (no
// timers, no drawing, a real pause); the main window installs its own, and
// tests may install theirs.

#include <functional>

namespace modBMPlay {

struct PlayerHost {
    // Starts the 10 ms timer (SchedulerTimer) and the 200 ms timer (StatusTimer).
    std::function<void()> startTimers;
    std::function<void()> stopSchedulerTimer;
    std::function<void()> stopStatusTimer;
    // Draws the note view from the play state (noteview.h, notetable.h);
    // called at about a screen's frame rate while a chart plays.
    std::function<void()> drawNoteView;
    // Lets the play loop rest between its passes.
    std::function<void(int milliseconds)> pause;
};

PlayerHost& host();
// Puts back the window-less defaults.
void resetHost();

} // namespace modBMPlay
