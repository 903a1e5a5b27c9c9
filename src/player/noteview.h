#pragma once
// What the note view shows while a chart plays, worked out from the play
// state, and what a click on it does. The window paints it on a black panel:
// a progress bar that flashes with the notes and a marker at the current time
// along its top, the chart's lanes with the notes falling toward the judge
// line (notetable.h), and the sample load queue along its bottom.

#include <QString>
#include <QStringList>

namespace modBMPlay {

// The note view's width as the window lays it out.
inline constexpr int kNoteViewWidth = 120;
// Clicks above this row seek: on the bar (4 pixels high) or just below it.
inline constexpr int kSeekRows = 6;

struct NoteView {
    bool hasChart = false; // a chart has been read to play; without one the view stays empty
    int markerX = 0;       // the current time on the bar, in pixels from its left
    double nowMs = 0.0;    // the chart's time that the lanes show at the judge line
    // The bar's red and green: full at a scratch note (red) or a key note
    // (green), fading to nothing in 500 ms; its blue is always full.
    int red = 0;
    int green = 0;
    int queueCount = 0;
    QStringList queue; // the queued sample numbers in hexadecimal, oldest first
};

// The view for a bar that many pixels wide.
NoteView noteViewNow(int barWidth = kNoteViewWidth);
// A sample number as the queue listing shows it: upper-case hexadecimal,
// padded to two digits when it has no letter (5 gives 05, 26 gives 1A).
QString queueEntryText(int sampleNumber);

// A mouse-down at (x, y) on a note view barWidth pixels wide: on the bar,
// while a chart plays, it seeks to the tick under the pointer and says so in
// the status line.
void NoteViewMouseDown(int x, int y, int barWidth = kNoteViewWidth);

} // namespace modBMPlay
