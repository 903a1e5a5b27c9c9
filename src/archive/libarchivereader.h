#pragma once
// libarchive readers restricted to one of the layer formats. Each format gets
// only its own reader modules, so an LHA layer never answers for a ZIP file.
// Self-extracting files: ZIP's reader finds the central directory behind any
// program; LHA, CAB, RAR and 7z archives are read from the start the layer
// found behind it (see archivestart.h).

#include "archive/archivefile.h"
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
    std::unique_ptr<ArchiveFile> file; // declared first, so that it outlives the reader
    ArchiveReader reader;              // null when the file did not open
    qint32 error = 0;                  // CannotOpenArchive or NotThisFormat when null
};

// Opens a file as an archive of `format`, member names read as code page 932
// unless the archive marks them UTF-8.
OpenedArchive openArchiveFile(Format format, const QString& path);

// True when the format that libarchive recognised belongs to `format`.
bool isOwnFormat(Format format, struct archive* reader);

// The member's path as stored, decoded; folders end with "/".
QString memberPath(struct archive_entry* entry);
// A name the layer decoded from the archive's own header, in the same form.
QString memberPath(struct archive_entry* entry, QString decodedName);

} // namespace arc
