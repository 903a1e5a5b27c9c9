#include "chart/chartdefinitions.h"

#include <limits>

namespace {

using namespace charttext;

// Two base-36 digits.
constexpr int kIdCount = 36 * 36;

// Tempos and stops beyond these bounds are ignored. Within them every time
// that the length and the player work out stays finite however a chart
// combines them: a tick lasts at most 1.25e9 ms, so scaled ticks (below 2^31)
// and a few million stops of at most 1e9 ticks stay below about 1e25 ms. A
// tempo of 1e-300 next to one of 1e300 overflows to infinity instead, and the
// chart's position would never reach its next event.
constexpr double kMinTempo = 1e-6; // BPM
constexpr double kMaxTempo = 1e9;  // BPM
constexpr double kMaxStop = 1e9;   // 192nds of a measure

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Reads "<word>xx value": the id right after the word, the value from its column.
void define(std::vector<double>& table, const char* begin, const char* end, qsizetype wordLength,
            int valueColumn, Encoding encoding) {
    const char* id = skipChars(begin, end, wordLength, encoding);
    const int n = base36Pair(id, skipChars(id, end, 2, encoding));
    if (n < 0) return;
    const std::optional<double> value = headerNumber(valueFrom(begin, end, valueColumn, encoding));
    if (!value) return;
    if (table.empty()) table.assign(kIdCount, kUndefined);
    table[size_t(n)] = *value;
}

// The value that an id names in the table; NaN when it names nothing.
double named(const std::vector<double>& table, quint16 id) {
    return id < table.size() ? table[id] : kUndefined;
}

} // namespace

void TimingDefinitions::readHeader(const char* begin, const char* end, Encoding encoding) {
    if (startsWithWord(begin, end, "BPM"))
        define(tempos_, begin, end, 3, 7, encoding);
    else if (startsWithWord(begin, end, "EXBPM"))
        define(tempos_, begin, end, 5, 9, encoding);
    else if (startsWithWord(begin, end, "STOP"))
        define(stops_, begin, end, 4, 8, encoding);
}

void TimingDefinitions::resolve(std::vector<ChartEvent>& events) const {
    auto kept = events.begin();
    for (ChartEvent& event : events) {
        // Comparisons with NaN fail, so what is not defined is dropped too.
        if (event.channel == ChartEvent::kExtendedTempo) {
            const double tempo = named(tempos_, event.id);
            if (!(tempo >= kMinTempo && tempo <= kMaxTempo)) continue;
            event.channel = ChartEvent::kTempoChange;
            event.amount = tempo;
        } else if (event.channel == ChartEvent::kStop) {
            const double length = named(stops_, event.id);
            if (!(length > 0.0 && length <= kMaxStop)) continue;
            event.amount = length;
        }
        *kept++ = event;
    }
    events.erase(kept, events.end());
}

void addTimingObjects(const ChannelLine& line, const char* end, Encoding encoding,
                      std::vector<ChartEvent>& events, qsizetype limit) {
    const int channel = line.channel;
    if (channel != ChartEvent::kTempoChange && channel != ChartEvent::kExtendedTempo &&
        channel != ChartEvent::kStop)
        return;
    const int measure = line.measure;
    forEachObject(line.data, end, encoding, [&](const Object& object) {
        if (qsizetype(events.size()) >= limit) return;
        // A reference whose characters are no base-36 id names nothing.
        if (channel != ChartEvent::kTempoChange && object.base36 < 0) return;
        ChartEvent event{measure * kTicksPerMeasure + object.position, qint16(measure), qint8(channel),
                         quint8(object.hex)};
        if (object.base36 >= 0) event.id = quint16(object.base36);
        if (channel == ChartEvent::kTempoChange) event.amount = object.hex;
        events.push_back(event);
    });
}
