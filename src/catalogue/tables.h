#pragma once
// The content of a catalogue as the list file holds it: the reserved area and
// the two tables with their blank slot 0. Shared by the catalogue, the list-file
// reader and writer, and the converter.

#include "support/records.h"

#include <QByteArray>
#include <vector>

struct CatalogueTables {
    static constexpr int kListInfoSize = 128;

    QByteArray listInfo = QByteArray(kListInfoSize, '\0'); // reserved area, kept as bytes
    std::vector<DirData> dirs;                             // empty, or slot 0 (blank) and the folders 1..n
    std::vector<BMSData> entries;                          // empty, or slot 0 (blank) and the entries 1..n

    qint32 dirCount() const { return dirs.empty() ? 0 : qint32(dirs.size() - 1); }
    qint32 entryCount() const { return entries.empty() ? 0 : qint32(entries.size() - 1); }

    friend bool operator==(const CatalogueTables&, const CatalogueTables&) = default;
};

// For every folder id 0..dirCount, the ids of the folders directly inside it in
// ascending order. A folder whose parent names no folder, or itself, is in no
// list. Folder ids may be in any order along a branch: a folder moved under a
// folder made after it has a lower id than its parent.
std::vector<std::vector<qint32>> subfolderLists(const CatalogueTables& tables);

// The folder `top` and every folder below it, each parent before its children
// and siblings in ascending id order; empty when top names no folder.
std::vector<qint32> folderSubtree(const std::vector<std::vector<qint32>>& subfolders, qint32 top);

// Gives every folder and entry that points at no folder a place in the root,
// so that nothing read from a damaged file is out of the user's reach: a
// folder whose parent is missing or that sits in a loop goes to the root
// with the folders below it, an entry whose folder is missing to the root.
// True when anything had to be moved.
bool reattachStrays(CatalogueTables& tables);
