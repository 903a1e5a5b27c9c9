#pragma once
// Filling the find functions' member record from what libarchive reports, with
// the stored sizes and checksum that libarchive does not report taken from the
// archive's own headers where the format keeps them.

#include "archive/layer.h"
#include "archive/storedfields.h"

#include <ctime>

struct archive;
struct archive_entry;

namespace arc {

// `path` is the member's path as the layer settled it (see memberPath).
MemberInfo describeMember(struct archive* reader, struct archive_entry* entry, const QString& path,
                          const StoredFields* stored);

// Local time in the MS-DOS packing; times outside 1980..2107 are pinned to its ends.
void packDosTime(std::time_t time, quint16& dosDate, quint16& dosTime);

// Packed size in tenths of a percent of the original, 0 for an empty member.
quint16 ratioOf(qint64 packedSize, qint64 originalSize);

} // namespace arc
