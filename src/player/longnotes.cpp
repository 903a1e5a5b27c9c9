/*
 * Pairs the objects of long-note channels into starts and ends, and handles #LNOBJ ends. It moves
 * channels by 40 between a long-note channel and its key.
 */
#include "player/longnotes.h"

#include <algorithm>

namespace modBMPlay {
namespace {

// 51 becomes 11, 61 becomes 21.
constexpr int kLongNoteOffset = 40;

} // namespace

// A channel counts as a long-note channel when it maps, 40 lower, onto a key channel.
bool isLongNoteChannel(int ch) {
    return channel::isKey(keyOfLongNoteChannel(ch));
}

int keyOfLongNoteChannel(int ch) {
    return ch - kLongNoteOffset;
}

// The stable sort keeps file order on equal ticks. Objects then alternate start, end within each
// channel. Channel 51 at ticks 0, 96 and 192 gives a start at 0 (as channel 11), an end at 96, and
// a start at 192 with no end.
LongNotePairs pairLongNotes(std::vector<PlayEvent> objects) {
    // In order per channel: by tick, and in file order on one tick.
    std::stable_sort(objects.begin(), objects.end(), [](const PlayEvent& a, const PlayEvent& b) {
        return a.channel != b.channel ? a.channel < b.channel : a.tick < b.tick;
    });
    LongNotePairs pairs;
    bool start = true;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0 && objects[i].channel != objects[i - 1].channel) start = true;
        if (start) {
            PlayEvent note = objects[i];
            note.channel = qint8(keyOfLongNoteChannel(note.channel));
            pairs.starts.push_back(note);
        } else {
            pairs.ends.push_back(objects[i]);
        }
        start = !start;
    }
    return pairs;
}

void addLongNoteStarts(const LongNotePairs& pairs, std::vector<PlayEvent>& events, qsizetype limit) {
    for (const PlayEvent& note : pairs.starts) {
        // Starts beyond the limit are dropped.
        if (qsizetype(events.size()) >= limit) return;
        events.push_back(note);
    }
}

bool endsLongNote(const PlayEvent& event, int lnobj) {
    // An lnobj of -1 means none, so no object matches.
    return lnobj >= 0 && channel::isKey(event.channel) && event.id == lnobj;
}

PlayEvent asLongNoteEnd(PlayEvent event) {
    event.channel = qint8(event.channel + kLongNoteOffset);
    return event;
}

void dropLongNoteEnds(std::vector<PlayEvent>& events, int lnobj) {
    std::erase_if(events, [lnobj](const PlayEvent& event) { return endsLongNote(event, lnobj); });
}

} // namespace modBMPlay
