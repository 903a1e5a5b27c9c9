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

// Appends the start of every pair (and of a last start that has no end) to
// events as a note of its key, while events holds fewer than limit.
void addLongNoteStarts(std::vector<PlayEvent> objects, std::vector<PlayEvent>& events, qsizetype limit);

// Removes the key objects whose base-36 id is the #LNOBJ id: they end a long
// note and make no sound.
void dropLongNoteEnds(std::vector<PlayEvent>& events, int lnobj);

} // namespace modBMPlay
