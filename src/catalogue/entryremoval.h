#pragma once
// What a removal did to the entry indices of a catalogue. Entry indices close
// up when entries go, so whoever keeps an index into the catalogue (a search
// result keeps the index of the chart it found) follows the removal through
// this: an entry that stays moves down by the number of removed entries below
// it, and one that went has no index any more.

#include <QtGlobal>
#include <vector>

class EntryRemoval {
public:
    // Every entry went: the catalogue was emptied or replaced.
    static EntryRemoval everything();
    // The entries that had these indices went; any order, repeats allowed.
    static EntryRemoval of(std::vector<qint32> removedIndices);

    bool removesEverything() const { return everything_; }
    // The removed indices in ascending order (empty for everything).
    const std::vector<qint32>& removed() const { return removed_; }

    // The index now held by the entry that had oldIndex; 0 when that entry
    // went or oldIndex named no entry (0 and below stay as they are).
    qint32 newIndex(qint32 oldIndex) const;
    // How many of the removed indices are at most oldIndex.
    qint32 removedUpTo(qint32 oldIndex) const;

private:
    std::vector<qint32> removed_;
    bool everything_ = false;
};
