#pragma once
// Which entries are charts inside archives, to show them in blue. An entry's
// file name in archive form holds ">", but on Linux a plain file's name may
// hold ">" too: a path that names an existing file as a whole is a plain path.
// Telling them apart asks the file system, so it is done once per entry, in
// batches, when entries are first shown, and kept beside the entries. A batch
// lists each folder that could hold such a name once instead of asking about
// every file.

#include "catalogue/tables.h"

#include <vector>

class EntryRemoval;

class ChartPlaces {
public:
    // Reading a folder stops after this many names: such a folder is asked
    // about file by file instead, so no folder costs more than this to read.
    static constexpr int kMaxNamesListed = 100000;

    // Decides every listed entry (indices of the tables) not decided yet.
    void decide(const CatalogueTables& tables, const std::vector<qint32>& entries);
    // True for an entry decided to be a chart inside an archive.
    bool inArchive(qint32 entry) const;

    // Keeping step with the entry table.
    void clear() { state_ = {}; }
    void entryChanged(qint32 entry);
    void swapped(qint32 a, qint32 b);
    void removed(const EntryRemoval& removal);

private:
    enum : quint8 { Undecided, Plain, Archive };
    quint8 state(qint32 entry) const;
    void set(qint32 entry, quint8 value);

    // Indexed like the entry table; entries past its end are undecided.
    std::vector<quint8> state_;
};
