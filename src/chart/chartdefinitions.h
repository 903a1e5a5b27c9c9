#pragma once
// Tempo changes and stops. Channel 03 holds a tempo as two hexadecimal digits
// (1..255). Channel 08 names a tempo defined by #BPMxx or #EXBPMxx, channel 09
// a stop defined by #STOPxx, where xx is two base-36 digits and the value a
// decimal number: tempos above 255 and fractional ones, and pauses in the
// chart's time. The header scan and the player read them alike, so that the
// length shown is the length played.

#include "chart/chartevent.h"
#include "chart/charttext.h"

#include <vector>

class TimingDefinitions {
public:
    // Takes a #BPMxx (value from column 7), #EXBPMxx (column 9) or #STOPxx
    // (column 8) line; a value that is no number is ignored. The two kinds of
    // tempo share one table, and the last definition of an id wins. Any other
    // line is left alone, so #BPM 150 is still the starting tempo.
    void readHeader(const char* begin, const char* end, charttext::Encoding encoding);

    // Gives the references on channels 08 and 09 what they name: a tempo
    // reference becomes a tempo change, a stop reference a stop of that length.
    // A reference to nothing, or to a value that is not above 0 (or that lies
    // beyond the bounds below), is dropped. Every other event keeps its place.
    void resolve(std::vector<ChartEvent>& events) const;

private:
    // One slot per base-36 id, NaN where nothing is defined. Made at the first
    // definition, so that a chart without any pays nothing.
    std::vector<double> tempos_;
    std::vector<double> stops_;
};

// Appends the events of a channel 03, 08 or 09 line (tempo changes, and
// references to tempos and stops) while the table holds fewer than limit; any
// other channel adds nothing.
void addTimingObjects(const charttext::ChannelLine& line, const char* end, charttext::Encoding encoding,
                      std::vector<ChartEvent>& events, qsizetype limit);
