/*
 * Turns bmson bytes into the player's chart: a document that fails to parse leaves the chart
 * untouched, otherwise BmsonTables fills it in one pass. It writes the header, then the timing
 * events (bar lines, tempo changes, stops), then one event per note of each sound channel, then a
 * closing bar line. On the way it collects bar-line times, tempos and lane notes, which become the
 * note view's table last. readTiming must run before readNotes: the closing bar line takes its
 * measure number from measure_, which the bar lines count, and its tick from lastPulse_, which
 * both passes raise.
 */
#include "player/bmsonreader.h"

#include "chart/bmson.h"
#include "player/chartreader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modBMPlay {
namespace {

// The sample numbers of the event table; a chart of more sound channels
// sounds its first ones.
constexpr int kFirstSample = 1;

class BmsonTables {
public:
    // The chart's tick rate is the document's resolution, capped at bmson::kMaxResolution.
    BmsonTables(const bmson::Document& document, Chart& chart)
        : document_(document)
        , chart_(chart)
        , timeline_(document)
        , layout_(layoutForModeHint(document.info.modeHint))
        , ticksPerBeat_(int(std::min(document.info.resolution, bmson::kMaxResolution))) {}

    void read() {
        bmson::describe(document_, chart_.CurrentChart);
        chart_.TicksPerBeat = ticksPerBeat_;
        chart_.TotalMs = chart_.CurrentChart.Length;
        readTiming();
        readNotes();
        // The chart plays to its length: to the later of its last bar line
        // and the end of its last note.
        add({tickOf(lastPulse_), qint16(std::min<qsizetype>(measure_, std::numeric_limits<qint16>::max())),
             channel::kBarLine, 0});
        chart_.BmsonNotes = noteTableOf(layout_, std::move(notes_), std::move(barLines_), std::move(tempos_));
    }

private:
    // Rescales a pulse from the document's resolution to ticksPerBeat_, multiplying in 64 bits
    // before dividing. Within the cap the two rates are equal and the tick equals the pulse; at
    // twice the cap, pulse 100 gives tick 50.
    qint32 tickOf(qint64 pulse) const { return qint32(pulse * ticksPerBeat_ / document_.info.resolution); }

    // Once the table holds kMaxEvents no event is added and false is returned; only readNotes acts
    // on the refusal.
    bool add(const PlayEvent& event) {
        if (chart_.EventCount() >= kMaxEvents) return false;
        chart_.PlayEvents.push_back(event);
        return true;
    }

    void readTiming() {
        for (qint64 line : document_.lines) {
            // Each bar line takes the next measure number, held at the qint16 maximum for any
            // lines beyond it.
            add({tickOf(line), qint16(std::min<qsizetype>(measure_++, std::numeric_limits<qint16>::max())),
                 channel::kBarLine, 0});
            barLines_.push_back(timeline_.msAt(line));
            lastPulse_ = std::max(lastPulse_, line);
        }
        // MaxMeasure is the number of bar lines read.
        chart_.MaxMeasure = qint32(std::min<qsizetype>(measure_, std::numeric_limits<qint32>::max()));
        for (const bmson::TempoChange& change : document_.tempoChanges) {
            PlayEvent tempo{tickOf(change.y), 0, channel::kTempo, 0};
            tempo.amount = change.bpm;
            add(tempo);
            tempos_.push_back({timeline_.msAt(change.y), change.bpm});
        }
        for (const bmson::Stop& stop : document_.stops) {
            PlayEvent halt{tickOf(stop.y), 0, channel::kStop, 0};
            // The stop's length in pulses is rescaled as tickOf does, but in floating point, so
            // fractions of a tick survive.
            halt.amount = double(stop.duration) * ticksPerBeat_ / double(document_.info.resolution);
            add(halt);
        }
    }

    void readNotes() {
        // Sample numbers start at 1, so channel i sounds sample i + 1 and at most kSampleCount - 1
        // channels fit; later ones are not read.
        const qsizetype channels =
            std::min<qsizetype>(qsizetype(document_.soundChannels.size()), kSampleCount - 1);
        for (qsizetype i = 0; i < channels; ++i) {
            const bmson::SoundChannel& sound = document_.soundChannels[size_t(i)];
            const int n = kFirstSample + int(i);
            chart_.SampleName[size_t(n)] = chart_.SamplePrefix + sound.name;
            chart_.SampleLoaded[size_t(n)] = 0;
            double sliceMs = 0;
            double previousMs = 0;
            for (const bmson::Note& note : sound.notes) {
                const double ms = timeline_.msAt(note.y);
                // A continued note takes up the sound where the channel's
                // previous note left it, however long ago that was.
                sliceMs = note.c ? sliceMs + (ms - previousMs) : 0;
                previousMs = ms;
                // A note at x 0 or below, or at an x the layout gives no channel, sounds as
                // background.
                const std::optional<int> key = note.x > 0 ? layout_.channelOfKey(note.x) : std::nullopt;
                PlayEvent event{tickOf(note.y), 0, qint8(key.value_or(channel::kBackground)), quint8(n)};
                event.amount = sliceMs;
                // A full table ends the reading of this channel and every later one.
                if (!add(event)) return;
                // The chart's end counts a long note's tail (y + l), not just its start.
                lastPulse_ = std::max(lastPulse_, note.y + note.l);
                if (key) place(note, *key, ms);
            }
        }
    }

    // Only notes on a lane of the layout reach the note view; one of length above 0 carries its
    // end time as well.
    void place(const bmson::Note& note, int channel, double ms) {
        const int lane = layout_.laneOf(channel);
        if (lane < 0) return;
        notes_.push_back(
            {ms, note.l > 0 ? std::optional(timeline_.msAt(note.y + note.l)) : std::nullopt, lane});
    }

    const bmson::Document& document_;
    Chart& chart_;
    const bmson::Timeline timeline_;
    const LaneLayout layout_;
    const int ticksPerBeat_;
    qsizetype measure_ = 0;
    qint64 lastPulse_ = 0;
    std::vector<TimedNote> notes_;
    std::vector<double> barLines_;
    std::vector<NoteTable::Tempo> tempos_;
};

} // namespace

void readBmson(QByteArrayView bytes, Chart& into) {
    if (const std::optional<bmson::Document> document = bmson::read(bytes))
        BmsonTables(*document, into).read();
}

} // namespace modBMPlay
