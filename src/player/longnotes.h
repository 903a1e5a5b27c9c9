#pragma once
// Long notes. On channels 51-59 and 61-69 the objects of a channel pair up in
// order, a start and an end; the start sounds as a note of its key (51-59 as
// 11-19, 61-69 as the second player's 21-29, which sound as background), and
// the end is silent. With #LNOBJ xx, an object xx on a key channel ends the
// long note that the note before it began, and is silent too.

#include "player/chart.h"

#include <vector>

namespace modBMPlay {

// Channels whose objects are long-note starts and ends.
bool isLongNoteChannel(int channelNumber);
// The key channel whose long notes a long-note channel holds (51 gives 11).
int keyOfLongNoteChannel(int channelNumber);

// The long-note objects of channels 51-69 paired up: the start of every pair
// (and a last start that has no end) as a note of its key, and every end on
// its long-note channel; each in order per channel.
struct LongNotePairs {
    std::vector<PlayEvent> starts;
    std::vector<PlayEvent> ends;
};
LongNotePairs pairLongNotes(std::vector<PlayEvent> objects);

// Appends the starts to events while events holds fewer than limit.
void addLongNoteStarts(const LongNotePairs& pairs, std::vector<PlayEvent>& events, qsizetype limit);

// True for a key object whose base-36 id is the #LNOBJ id (-1 for none): it
// ends a long note and makes no sound.
bool endsLongNote(const PlayEvent& event, int lnobj);
// The same object as the end of its key's long note: on the long-note channel.
PlayEvent asLongNoteEnd(PlayEvent event);

// Removes the objects that end long notes by #LNOBJ.
void dropLongNoteEnds(std::vector<PlayEvent>& events, int lnobj);

} // namespace modBMPlay
