#pragma once
// Charts in the bmson format: UTF-8 JSON holding an "info" object, the bar
// lines, tempo changes and stops, and sound channels whose notes sound a
// channel's file, from its start or, for a note with "c" set, from where the
// previous note of the channel left it. Positions are pulses, "resolution" of
// them to a quarter note.
//
// The reader takes what it can: a member of the wrong type, a number out of
// its range or a note without a place is passed over, and the rest is read.

#include "support/records.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace bmson {

// Pulses to a quarter note when the file gives none, or none above zero.
inline constexpr qint64 kDefaultResolution = 240;
// No chart places notes closer than a thousandth of a beat, and with no more
// pulses to the beat a chart of hours stays within 32-bit positions.
inline constexpr qint64 kMaxResolution = 1000;
// Positions and lengths beyond this lie days into a chart; such objects are passed over.
inline constexpr qint64 kMaxPulse = (qint64(1) << 31) - 1;

struct Note {
    int x = 0;      // lane: 0 (or none) is background
    qint64 y = 0;   // pulse
    qint64 l = 0;   // length in pulses: a long note when above 0
    bool c = false; // continues the channel's sound from where the previous note left it
};

struct SoundChannel {
    QString name;            // the sound file, named as the chart names it
    std::vector<Note> notes; // in pulse order
};

struct TempoChange {
    qint64 y = 0;
    double bpm = 0;
};

struct Stop {
    qint64 y = 0;
    qint64 duration = 0; // pulses, at the tempo of its place
};

struct Info {
    QString title, subtitle, artist, genre, modeHint, chartName, eyecatchImage;
    double level = 0;
    double initBpm = 0;
    double judgeRank = 100;
    double total = 100;
    qint64 resolution = kDefaultResolution;
};

struct Document {
    Info info;
    std::vector<qint64> lines;             // bar lines, in pulse order
    std::vector<TempoChange> tempoChanges; // in pulse order
    std::vector<Stop> stops;               // in pulse order
    std::vector<SoundChannel> soundChannels;
};

// What the bytes hold; nothing when they are no JSON object.
std::optional<Document> read(QByteArrayView bytes);

// The time of a pulse in milliseconds from the start, at the initial tempo
// (130 when it gives none that can be used) and the tempo changes; a stop
// adds its time to every pulse after its own, so that the notes on a stop's
// pulse sound before the chart halts.
class Timeline {
public:
    explicit Timeline(const Document& chart);
    double msAt(qint64 pulse) const;
    double initialTempo() const { return initialTempo_; }

private:
    // One pulse where the tempo changes or the chart stops.
    struct Point {
        qint64 y;
        double ms;     // the time at y, stops on y not counted
        double bpm;    // the tempo from y on
        double stopMs; // the stops on y
    };
    double msPerPulseAt(double bpm) const { return 60000.0 / (bpm * double(resolution_)); }

    qint64 resolution_;
    double initialTempo_;
    std::vector<Point> points_;
};

// The play length in whole milliseconds: up to the later of the last bar line
// and the end of the last note; 0 when it does not fit.
qint32 playLength(const Document& chart, const Timeline& timeline);

// The rank whose judge window is nearest the chart's "judge_rank", a
// percentage of the normal window (see the .cpp for the windows).
quint8 rankOf(double judgeRank);

// The entry's values from a chart: title, artist and the rest, the way of
// playing, the counts and the play length.
void describe(const Document& chart, BMSData& entry);

// The header scan: the entry's values from a bmson file; a file that is no
// JSON object leaves the entry as it was.
inline void scan(QByteArrayView bytes, BMSData& entry) {
    if (const std::optional<Document> chart = read(bytes)) describe(*chart, entry);
}

} // namespace bmson
