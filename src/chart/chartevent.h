#pragma once
// One timed event of a chart: a tempo change, a stop, the start of a measure,
// or (in the player's table) a note or background sound.

#include <QtGlobal>

// A measure of normal length has 192 ticks (48 to a beat).
inline constexpr int kTicksPerMeasure = 192;

struct ChartEvent {
    static constexpr qint8 kTempoChange = 3;    // the channel of tempo changes
    static constexpr qint8 kExtendedTempo = 8;  // names a #BPMxx or #EXBPMxx; a tempo change once resolved
    static constexpr qint8 kStop = 9;           // names a #STOPxx; a stop once resolved
    static constexpr qint8 kMeasureMarker = -1; // the start of a measure
    // An object whose two characters are not base-36 digits: no definition names it.
    static constexpr quint16 kNoId = 0xFFFF;

    qint32 tick = 0; // measure × 192 + position until the ticks are scaled
    qint16 measure = 0;
    qint8 channel = 0;
    quint8 value = 0; // the object's two characters as a hexadecimal number: a sample, or a channel 03 tempo
    quint16 id = kNoId;  // the same two characters in base 36, as #BPMxx, #STOPxx and #LNOBJ name objects
    double amount = 0.0; // a tempo change's tempo in BPM; a stop's length in 192nds of a 4/4 measure

    // Position inside the measure in 192ths; meaningful while the tick is unscaled.
    int position() const { return tick - measure * kTicksPerMeasure; }
};
