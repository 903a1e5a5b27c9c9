#pragma once
// What the note view shows while a chart plays, worked out from the play
// state, and what a click on it does. The window paints it (a 120-pixel-wide
// black panel): a progress bar that flashes with the notes, a marker at the
// current time, a notice, and the sample load queue.

#include <QString>
#include <QStringList>
#include <optional>

namespace modBMPlay {

// The progress bar spans this many pixels; the marker's place is on this scale.
inline constexpr int kNoteViewWidth = 120;
// Clicks above this row seek: on the bar (4 pixels high) or just below it.
inline constexpr int kSeekRows = 6;

struct NoteView {
    int markerX = 0; // the current time on the 120-pixel scale
    // The bar's red and green: full at a scratch note (red) or a key note
    // (green), fading to nothing in 500 ms; its blue is always full.
    int red = 0;
    int green = 0;
    int queueCount = 0;
    QStringList queue; // the queued sample numbers in hexadecimal, oldest first
};

NoteView noteViewNow();
// A sample number as the queue listing shows it: upper-case hexadecimal,
// padded to two digits when it has no letter (5 gives 05, 26 gives 1A).
QString queueEntryText(int sampleNumber);
// The fixed notice shown in the view, for a note display that does not exist.
QString noteViewNotice();

// A mouse-down on the note view at (x, y): on the bar, while a chart plays,
// it seeks to the tick under the pointer and says so in the status line.
void NoteViewMouseDown(int x, int y);

} // namespace modBMPlay
