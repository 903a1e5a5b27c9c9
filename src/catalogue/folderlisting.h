#pragma once
// What a folder walk sees of one folder: its subfolders and its files, each in
// case-insensitive name order, with names that begin with "." hidden. A link
// counts as what it points to, but a link back to the folder or to a folder
// above it is passed over, and so are pipes, devices and sockets; /proc, /sys
// and /dev are never listed. Each folder is known by its device and inode, so
// that a walk can tell a folder it reaches a second time through a link and
// stop there.

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

struct FolderListing {
    FolderIdentity identity;
    QStringList subfolders; // names of the folders inside, links to folders included
    QStringList others;     // names of files, links to files and broken links
};

// Nothing when the path names no folder that can be read.
std::optional<FolderListing> listFolder(const QString& folder);

// The names that match a pattern such as "*.bms", letters compared without
// regard to case, in the order given.
QStringList namesMatching(const QStringList& names, const QString& pattern);

// Case-insensitive name order; names equal but for case keep a fixed order.
void sortNames(QStringList& names);

inline size_t qHash(const FolderIdentity& id, size_t seed = 0) noexcept {
    return ::qHash(id.device, seed) ^ ::qHash(id.inode, seed * 31 + 1);
}
