#pragma once
// The note view's picture, from the play state and the chart's note table
// alone, so that it can be drawn into any image at any chosen time. It is
// painted in device pixels: on a screen scaled ×2 every line stays one
// logical pixel made of whole device pixels, and text is set at the device's
// resolution instead of being enlarged.
//
// From the top: the progress bar with its marker; the lanes side by side,
// centred, with bar lines, tempo changes and the notes falling toward the
// judge line near the bottom, positions proportional to time; and the load
// queue, small and grey, along the bottom.

#include "player/notetable.h"
#include "player/noteview.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <vector>

class QPainter;

// Where everything goes on a note view of a given size, in device pixels.
class NoteViewGeometry {
public:
    // The lanes scroll at this speed: a second of the chart is 250 pixels,
    // so a pane of the default height shows about one and a half seconds
    // ahead and a maximised one several.
    static constexpr double kPixelsPerMs = 0.25;
    // Text along the bottom and beside tempo changes, in logical pixels.
    static constexpr int kTextPixels = 9;

    // devicePixels: the picture's size; scale: device pixels per logical pixel.
    NoteViewGeometry(QSize devicePixels, qreal scale, const modBMPlay::LaneLayout& layout);

    QSize size;
    qreal scale = 1.0;
    QRect bar;                // the progress bar along the top
    QRect lanesArea;          // from the first lane's left to the last's right, top to bottom of the lanes
    std::vector<QRect> lanes; // each lane, left to right, as tall as lanesArea
    int judgeY = 0;           // the row at which a note's bottom edge stands when it sounds
    int noteHeight = 0;
    QRect readout; // the line of the load queue
    double pixelsPerMs = kPixelsPerMs;

    // A size in logical pixels in device pixels: at least one.
    int px(double logical) const;
    // The row of a note's bottom edge at the chart's time ms, when nowMs is at the judge line.
    double yAt(double ms, double nowMs) const { return judgeY - (ms - nowMs) * pixelsPerMs; }
    double msAt(double y, double nowMs) const { return nowMs + (judgeY - y) / pixelsPerMs; }
};

// The colours of a lane's notes, of long-note bodies in it, and of its ground.
QColor noteColour(modBMPlay::NoteLook look);
QColor longNoteColour(modBMPlay::NoteLook look);
QColor laneColour(modBMPlay::NoteLook look);
// Bar lines, the judge line, and tempo labels.
inline const QColor kBarLineColour(72, 72, 72);
inline const QColor kJudgeLineColour(255, 120, 0);
inline const QColor kTempoColour(0, 190, 190);

// Paints the whole picture over whatever the painter's device held.
void paintNoteView(QPainter& painter, const NoteViewGeometry& geometry, const modBMPlay::NoteView& view,
                   const modBMPlay::NoteTable& table);
