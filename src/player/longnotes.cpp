#include "player/longnotes.h"

#include <algorithm>

namespace modBMPlay {
namespace {

// 51 becomes 11, 61 becomes 21.
constexpr int kLongNoteOffset = 40;

} // namespace

bool isLongNoteChannel(int ch) {
    return channel::isKey(ch - kLongNoteOffset);
}

void addLongNoteStarts(std::vector<PlayEvent> objects, std::vector<PlayEvent>& events, qsizetype limit) {
    // In order per channel: by tick, and in file order on one tick.
    std::stable_sort(objects.begin(), objects.end(), [](const PlayEvent& a, const PlayEvent& b) {
        return a.channel != b.channel ? a.channel < b.channel : a.tick < b.tick;
    });
    bool start = true;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0 && objects[i].channel != objects[i - 1].channel) start = true;
        if (start && qsizetype(events.size()) < limit) {
            PlayEvent note = objects[i];
            note.channel = qint8(note.channel - kLongNoteOffset);
            events.push_back(note);
        }
        start = !start;
    }
}

void dropLongNoteEnds(std::vector<PlayEvent>& events, int lnobj) {
    std::erase_if(events, [lnobj](const PlayEvent& event) {
        return channel::isKey(event.channel) && event.id == lnobj;
    });
}

} // namespace modBMPlay
