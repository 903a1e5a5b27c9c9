/*
 * Paints the note view in device pixels. NoteViewGeometry turns a device size, a scale and a lane
 * layout into rectangles for the bar, lanes and readout, a judge row, and a mapping between chart
 * time and rows. The local Painter uses that geometry with the play view and the note table to
 * fill the background black and then draw lanes, bar and tempo lines, the judge line, long notes,
 * notes, tempo labels, the progress bar and the queue readout, in that order. Lane content is
 * clipped to the lanes' band, so notes never cover the bar or the readout. Long-note bodies and
 * lane grounds are the note colour darkened.
 */
#include "mainwindow/noteviewpicture.h"

#include "mainwindow/fonts.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

using modBMPlay::NoteLook;
using modBMPlay::NoteTable;

namespace {

// Sizes in logical pixels.
constexpr int kBarRows = 5;         // the progress bar, rows 0 to 4
constexpr int kMarkerColumns = 8;   // the marker box, from its x to x + 7
constexpr int kLanesTop = 10;       // a little black between the bar and the lanes
constexpr int kBelowJudge = 16;     // notes that have sounded slide out below the judge line
constexpr int kNoteRows = 5;        // a note's height
constexpr int kJudgeRows = 2;       // the judge line's thickness, below the row where notes sound
constexpr double kMaxKeyWidth = 40; // lanes stop widening here and stay centred in a wide pane
// Twelve logical rows: the text height plus three rows of room.
constexpr int kReadoutRows = NoteViewGeometry::kTextPixels + 3;
// A long note's body leaves this share of its lane free on either side.
constexpr double kBodyInset = 0.2;

const QColor kMarkerFill(192, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kSeparatorColour(44, 44, 44);
const QColor kTempoLineColour(0, 90, 90);

// Each channel is truncated toward zero. A white key's 235 times 0.55 gives 129.
QColor scaled(const QColor& colour, double factor) {
    return QColor(int(colour.red() * factor), int(colour.green() * factor), int(colour.blue() * factor));
}

// The font family comes from uifonts, but the size is reset to device pixels, so at scale 2 the
// text is 18 pixels tall and stays sharp.
QFont textFont(const NoteViewGeometry& g) {
    QFont font = uifonts::japanese(NoteViewGeometry::kTextPixels);
    font.setPixelSize(g.px(NoteViewGeometry::kTextPixels));
    return font;
}

class Painter {
public:
    Painter(QPainter& painter, const NoteViewGeometry& geometry, const modBMPlay::NoteView& view,
            const NoteTable& table)
        : p_(painter)
        , g_(geometry)
        , view_(view)
        , table_(table)
        , separator_(geometry.px(1)) {}

    void paint() {
        p_.fillRect(QRect(QPoint(0, 0), g_.size), Qt::black);
        if (!view_.hasChart) return;
        // With an empty table only the lanes' band is skipped; the bar and readout are still
        // drawn.
        if (!table_.empty()) {
            p_.save();
            // Only the height is limited. Tempo labels may run past the lanes sideways but never
            // into the bar or readout.
            p_.setClipRect(QRect(0, g_.lanesArea.top(), g_.size.width(), g_.lanesArea.height()));
            lanes();
            lines();
            notes();
            tempoLabels();
            p_.restore();
        }
        progressBar();
        readout();
    }

private:
    // Rounds the fractional row to the nearest device row.
    int row(double ms) const { return int(std::lround(g_.yAt(ms, view_.nowMs))); }
    // The part of a lane inside its separators.
    QRect inside(int lane) const { return g_.lanes[size_t(lane)].adjusted(separator_, 0, 0, 0); }

    void lanes() {
        for (size_t i = 0; i < g_.lanes.size(); ++i) {
            const QRect lane = g_.lanes[i];
            p_.fillRect(inside(int(i)), laneColour(lookOf(int(i))));
            // Each lane has separators at its left edge and just past its right. Abutting lanes
            // therefore share one separator column.
            p_.fillRect(QRect(lane.left(), lane.top(), separator_, lane.height()), kSeparatorColour);
            p_.fillRect(QRect(lane.right() + 1, lane.top(), separator_, lane.height()), kSeparatorColour);
        }
    }

    // Bar lines and tempo changes across the lanes, the judge line over them.
    void lines() {
        // Rows grow downward while time grows upward, so the row just below the lanes gives the
        // earliest visible time and the top row gives the latest.
        const double from = g_.msAt(g_.lanesArea.bottom() + 1, view_.nowMs);
        const double to = g_.msAt(g_.lanesArea.top(), view_.nowMs);
        const auto across = [this](int y, int rows, const QColor& colour) {
            p_.fillRect(QRect(g_.lanesArea.left(), y, g_.lanesArea.width(), rows), colour);
        };
        for (const double ms : table_.barLinesBetween(from, to))
            across(row(ms), separator_, kBarLineColour);
        for (const NoteTable::Tempo& tempo : table_.temposBetween(from, to))
            across(row(tempo.ms), separator_, kTempoLineColour);
        across(g_.judgeY, g_.px(kJudgeRows), kJudgeLineColour);
    }

    // Long notes first, a body from start to end between a head at either
    // end, and the other notes over them.
    void notes() {
        // Widened downward by one note height, because a head is drawn above its row and a note
        // slightly below the area may still show.
        const double from = g_.msAt(g_.lanesArea.bottom() + 1 + g_.noteHeight, view_.nowMs);
        const double to = g_.msAt(g_.lanesArea.top(), view_.nowMs);
        for (const NoteTable::LongNote& note : table_.longNotesBetween(from, to)) {
            // Skips long notes that end before the window's earliest time.
            if (note.endMs < from) continue;
            const QRect lane = inside(note.lane);
            // In a lane 20 pixels wide the inset is 4, which leaves a body 12 pixels wide.
            const int inset = int(lane.width() * kBodyInset);
            // With judgeY 400, nowMs 1000 and 0.25 pixels per ms, a note from 1000 to 1400 ms has
            // its end at row 300 and its start at row 400, so the body is 100 rows tall.
            const int top = row(note.endMs);
            p_.fillRect(QRect(lane.left() + inset, top, lane.width() - 2 * inset, row(note.startMs) - top),
                        longNoteColour(lookOf(note.lane)));
            head(note.lane, note.endMs);
            head(note.lane, note.startMs);
        }
        for (const NoteTable::Note& note : table_.notesBetween(from, to))
            head(note.lane, note.startMs);
    }

    void head(int lane, double ms) {
        const QRect inner = inside(lane);
        p_.fillRect(QRect(inner.left(), row(ms) - g_.noteHeight, inner.width(), g_.noteHeight),
                    noteColour(lookOf(lane)));
    }

    // The lane index must lie within the layout's lanes; it is not checked.
    NoteLook lookOf(int lane) const { return table_.layout.lanes[size_t(lane)].look; }

    void tempoLabels() {
        const auto tempos = table_.temposBetween(g_.msAt(g_.lanesArea.bottom() + 1, view_.nowMs),
                                                 g_.msAt(g_.lanesArea.top(), view_.nowMs));
        if (tempos.empty()) return;
        p_.setFont(textFont(g_));
        p_.setPen(kTempoColour);
        // Up to six significant digits: 150 shows as 150 and 123.4567 as 123.457.
        for (const NoteTable::Tempo& tempo : tempos)
            p_.drawText(g_.lanesArea.left() + g_.px(2), row(tempo.ms) - g_.px(1),
                        QString::number(tempo.bpm, 'g', 6));
    }

    void progressBar() {
        p_.fillRect(g_.bar, QColor(view_.red, view_.green, 255));
        // markerX is in logical pixels and is scaled to device pixels here; the marker spans the
        // bar's full height.
        const QRect marker(int(std::lround(view_.markerX * g_.scale)), 0, g_.px(kMarkerColumns),
                           g_.bar.height());
        const int outline = g_.px(1);
        p_.fillRect(marker, kGrey);
        // A grey frame one logical pixel wide around the light fill.
        p_.fillRect(marker.adjusted(outline, outline, -outline, -outline), kMarkerFill);
    }

    void readout() {
        QString text =
            QCoreApplication::translate("NoteViewPicture", "[wavLoadQueue] %1").arg(view_.queueCount);
        if (!view_.queue.isEmpty()) text += QStringLiteral("  ") + view_.queue.join(QLatin1Char(' '));
        const QFont font = textFont(g_);
        p_.setFont(font);
        p_.setPen(kGrey);
        // Long queues are cut with an ellipsis at the readout's width.
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, g_.readout.width());
        p_.drawText(g_.readout, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    QPainter& p_;
    const NoteViewGeometry& g_;
    const modBMPlay::NoteView& view_;
    const NoteTable& table_;
    const int separator_;
};

} // namespace

NoteViewGeometry::NoteViewGeometry(QSize devicePixels, qreal deviceScale, const modBMPlay::LaneLayout& layout)
    : size(devicePixels)
    , scale(deviceScale) {
    const int width = size.width();
    const int height = size.height();
    bar = QRect(0, 0, width, px(kBarRows));
    readout = QRect(px(2), height - px(kReadoutRows), width - px(2), px(kReadoutRows));
    const int lanesTop = px(kLanesTop);
    // The max calls keep lanesBottom and judgeY from rising above lanesTop in tiny panes. At
    // height 300 and scale 1, the readout starts at 288, lanesBottom is 286 and judgeY is 270.
    const int lanesBottom = std::max(lanesTop, readout.top() - px(2));
    judgeY = std::max(lanesTop, lanesBottom - px(kBelowJudge));
    noteHeight = px(kNoteRows);
    pixelsPerMs = kPixelsPerMs * scale;

    // Lanes in key widths, each with a separator at its left and one after
    // the last, centred in the width.
    double units = 0;
    for (const modBMPlay::Lane& lane : layout.lanes)
        units += lane.gapBefore + lane.width;
    const int separator = px(1);
    // For 8 units in a 120-pixel pane, key is 119 / 8 = 14.875 and left is 0. At 800 pixels key is
    // capped at 40 and left becomes (799 − 320) / 2 = 239.5.
    const double key = units > 0 ? std::min((width - separator) / units, kMaxKeyWidth * scale) : 0;
    const double left = (width - separator - key * units) / 2;
    double before = 0;
    for (const modBMPlay::Lane& lane : layout.lanes) {
        before += lane.gapBefore;
        // Both edges are rounded from running totals, so neighbouring lanes meet exactly and
        // rounding errors do not accumulate.
        const int x0 = int(std::lround(left + before * key));
        before += lane.width;
        const int x1 = int(std::lround(left + before * key));
        lanes.emplace_back(x0, lanesTop, x1 - x0, lanesBottom - lanesTop);
    }
    // The two-point form includes the last separator on the right and ends at lanesBottom − 1, so
    // the height is lanesBottom − lanesTop.
    lanesArea = lanes.empty() ? QRect(0, lanesTop, width, lanesBottom - lanesTop)
                              : QRect(QPoint(lanes.front().left(), lanesTop),
                                      QPoint(lanes.back().right() + separator, lanesBottom - 1));
}

int NoteViewGeometry::px(double logical) const {
    // At scale 1.25, px(1) is 1 and px(5) is 6; the minimum of one pixel keeps thin lines from
    // vanishing.
    return std::max(1, int(std::lround(logical * scale)));
}

QColor noteColour(NoteLook look) {
    switch (look) {
    case NoteLook::Scratch:
    case NoteLook::PopnRed:
        return QColor(255, 48, 48);
    case NoteLook::WhiteKey:
    case NoteLook::PopnWhite:
    case NoteLook::KeyboardWhite:
        return QColor(235, 235, 235);
    case NoteLook::BlueKey:
    case NoteLook::PopnBlue:
        return QColor(64, 128, 255);
    case NoteLook::PopnYellow:
        return QColor(255, 220, 0);
    case NoteLook::PopnGreen:
        return QColor(0, 210, 60);
    case NoteLook::KeyboardBlack:
        return QColor(150, 96, 255);
    }
    // For any value the switch does not name.
    return Qt::white;
}

QColor longNoteColour(NoteLook look) {
    return scaled(noteColour(look), 0.55);
}

// Lane grounds are nearly black: a white key's 235 becomes 16.
QColor laneColour(NoteLook look) {
    return scaled(noteColour(look), 0.07);
}

void paintNoteView(QPainter& painter, const NoteViewGeometry& geometry, const modBMPlay::NoteView& view,
                   const NoteTable& table) {
    Painter(painter, geometry, view, table).paint();
}
