/*
 * Reads chart text into the player's chart. readChartText splits the bytes into lines in the
 * chart's encoding and hands each to ChartText::line: lines beginning with a digit are channel
 * lines, all others header lines. Header lines also feed the tempo and stop definitions. Channel
 * lines add notes and timing objects to PlayEvents, and long-note channel objects to a list of
 * their own. finish must follow the last line, because definitions, #LNOBJ and long-note pairs can
 * only be settled once the whole chart has been read.
 */
#include "player/chartreader.h"

#include "chart/chartdefinitions.h"
#include "chart/chartrandom.h"
#include "chart/charttext.h"
#include "player/longnotes.h"

#include <algorithm>

namespace modBMPlay {
namespace {

using namespace charttext;

// Channels whose objects are notes or background sounds.
bool isNoteChannel(int channelNumber) {
    // Channel 01 and the key channels of either player, scratch and free zone included.
    return channelNumber == channel::kBackground || channel::isKey(channelNumber);
}

class ChartText {
public:
    ChartText(Chart& chart, Encoding encoding)
        : chart_(chart)
        , encoding_(encoding) {}

    void line(const char* b, const char* e) {
        // An empty line, or one not beginning with a digit, is taken as a header line.
        if (b < e && isDigit(*b))
            channelLine(b, e);
        else
            headerLine(b, e);
    }

    // What needs the whole chart: the tempos and stops that channels 08 and
    // 09 name, and the long notes.
    void finish() {
        // Channel 08 and 09 objects become tempos and stops first, from the definitions of the
        // whole chart.
        definitions_.resolve(chart_.PlayEvents);
        const LongNotePairs longNotes = pairLongNotes(std::move(longNoteObjects_));
        // The note view's copy is taken while PlayEvents still holds the #LNOBJ ends that the next
        // step removes.
        keepLaneObjects(longNotes);
        dropLongNoteEnds(chart_.PlayEvents, lnobj_);
        // Long-note starts go into the event table last and stop once it reaches kMaxEvents.
        addLongNoteStarts(longNotes, chart_.PlayEvents, kMaxEvents);
    }

private:
    QString text(QByteArrayView bytes) const { return nameText(bytes, encoding_); }
    QByteArrayView valueFrom(const char* b, const char* e, int position) const {
        return charttext::valueFrom(b, e, position, encoding_);
    }

    void headerLine(const char* b, const char* e) {
        BMSData& header = chart_.CurrentChart;
        definitions_.readHeader(b, e, encoding_);
        if (startsWithWord(b, e, "WAV")) {
            const char* number = skipChars(b, e, 3, encoding_);
            // At most two hex digits are read, giving at most 255, within the 256 entries of
            // SampleName.
            const int n = leadingHexDigits(number, skipChars(number, e, 2, encoding_));
            chart_.SampleName[size_t(n)] = chart_.SamplePrefix + text(valueFrom(b, e, 7));
            chart_.SampleLoaded[size_t(n)] = 0;
        } else if (startsWithWord(b, e, "TIT")) {
            header.Title = text(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "ART")) {
            header.Artist = text(valueFrom(b, e, 8));
        } else if (startsWithWord(b, e, "GEN")) {
            header.Genre = text(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "BPM")) {
            // A BPM that does not read as a number leaves the earlier value in place.
            if (const std::optional<float> bpm = toSingle(headerNumber(valueFrom(b, e, 5))))
                header.BPM = *bpm;
        } else if (startsWithWord(b, e, "RAN")) {
            // A #RANDOM line lands here too; its value is no number and changes nothing.
            assignWhole(headerNumber(valueFrom(b, e, 6)), header.Rank);
        } else if (startsWithWord(b, e, "TOT")) {
            assignWhole(headerNumber(valueFrom(b, e, 7)), header.Total);
        } else if (startsWithWord(b, e, "VOL")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), header.VolWav);
        } else if (startsWithWord(b, e, "MID")) {
            header.Midi = chart_.SamplePrefix + text(valueFrom(b, e, 10));
        } else if (startsWithWord(b, e, "PLAYER")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), header.Player);
        } else if (startsWithWord(b, e, "PLAYLE")) {
            assignWhole(headerNumber(valueFrom(b, e, 11)), header.PlayLevel);
        } else if (isWord(b, e, "LNOBJ")) {
            // The last one counts, as with every other header value.
            const QByteArrayView id = valueFrom(b, e, 7);
            // A value that is not a valid base-36 pair gives a negative number and leaves lnobj_
            // as it was.
            if (const int n = base36Pair(id.data(), id.data() + id.size()); n >= 0) lnobj_ = n;
        }
    }

    void channelLine(const char* b, const char* e) {
        const ChannelLine line = splitChannelLine(b, e, encoding_);
        // Every channel line raises MaxMeasure to its measure, whatever its channel.
        chart_.MaxMeasure = std::max(chart_.MaxMeasure, line.measure);
        if (line.channel == channel::kMeasureLength) {
            // Only a length that reads as a number is stored; anything else leaves the measure's
            // entry at 0.
            if (const std::optional<float> length = toSingle(leadingNumber(line.data, e)))
                chart_.MeasureLength[size_t(line.measure)] = *length;
        } else if (isNoteChannel(line.channel)) {
            addObjects(line, e, chart_.PlayEvents);
        } else if (isLongNoteChannel(line.channel)) {
            // Long-note objects wait aside until finish pairs them.
            addObjects(line, e, longNoteObjects_);
        } else {
            // Tempo changes and stops; any other channel adds nothing.
            addTimingObjects(line, e, encoding_, chart_.PlayEvents, kMaxEvents);
        }
    }

    void addObjects(const ChannelLine& line, const char* e, std::vector<PlayEvent>& into) {
        forEachObject(line.data, e, encoding_, [&](const Object& object) {
            // Both lists count against the limit, so their sum never reaches kMaxEvents; objects
            // beyond it are dropped.
            if (chart_.EventCount() + qsizetype(longNoteObjects_.size()) >= kMaxEvents) return;
            // Example: position 96 in measure 3 gives tick 3 × 192 + 96 = 672.
            PlayEvent event{line.measure * kTicksPerMeasure + object.position, qint16(line.measure),
                            qint8(line.channel), quint8(object.hex)};
            // id is set only for an object that reads as a base-36 pair; it then names the object
            // for #LNOBJ matching and the definitions.
            if (object.base36 >= 0) event.id = quint16(object.base36);
            into.push_back(event);
        });
    }

    // The note view's copy of the notes: the objects of the key channels with
    // the long-note ends still in, and the long notes of channels 51-69. The
    // read objects of both kinds stay below kMaxEvents together, so does this.
    void keepLaneObjects(const LongNotePairs& longNotes) {
        // Appends to LaneObjects: key objects first, #LNOBJ ends marked as long-note ends, then
        // the paired starts and ends of the long-note channels.
        std::vector<PlayEvent>& objects = chart_.LaneObjects;
        for (const PlayEvent& event : chart_.PlayEvents)
            if (channel::isKey(event.channel))
                objects.push_back(endsLongNote(event, lnobj_) ? asLongNoteEnd(event) : event);
        objects.insert(objects.end(), longNotes.starts.cbegin(), longNotes.starts.cend());
        objects.insert(objects.end(), longNotes.ends.cbegin(), longNotes.ends.cend());
    }

    Chart& chart_;
    const Encoding encoding_;
    TimingDefinitions definitions_;
    std::vector<PlayEvent> longNoteObjects_;
    int lnobj_ = -1; // base-36 id of #LNOBJ; -1 for none
};

} // namespace

void readChartText(QByteArrayView bytes, Chart& into) {
    const ChartBytes chart = chartBytes(bytes);
    ChartText reader(into, chart.encoding);
    forEachTakenLine(chart.text, chart.encoding,
                     [&reader](const char* b, const char* e) { reader.line(b, e); });
    // Runs once, after every line has been read.
    reader.finish();
}

} // namespace modBMPlay
