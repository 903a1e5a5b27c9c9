#pragma once
// libarchive readers restricted to one of the layer formats. Each format gets
// only its own reader modules, so an LHA layer never answers for a ZIP file;
// self-extracting files are found by the modules that look past an MZ stub
// (ZIP through its central directory, LHA, CAB and RAR by scanning the stub).

#include "archive/layer.h"

#include <QString>
#include <memory>

struct archive;
struct archive_entry;

namespace arc {

struct ArchiveReadFree {
    void operator()(struct archive* reader) const noexcept;
};
using ArchiveReader = std::unique_ptr<struct archive, ArchiveReadFree>;

struct OpenedArchive {
    ArchiveReader reader; // null when the file did not open
    qint32 error = 0;     // CannotOpenArchive or NotThisFormat when null
};

// Opens a file as an archive of `format`, member names read as code page 932
// unless the archive marks them UTF-8.
OpenedArchive openArchiveFile(Format format, const QString& path);

// The same over bytes in memory, which must outlive the reader.
ArchiveReader openArchiveMemory(Format format, const void* data, std::size_t size);

// True when the format that libarchive recognised belongs to `format`.
bool isOwnFormat(Format format, struct archive* reader);

// The member's path as stored, decoded; folders end with "/".
QString memberPath(struct archive_entry* entry);

} // namespace arc
