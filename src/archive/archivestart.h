#pragma once
// Where an archive begins inside a file. Plain archives begin at their first
// byte; a self-extracting file is a Windows program ("MZ") with the archive
// appended, and the program's size depends on the archiver and its options
// (60 to 300 KB for the usual modules, more with icons and installers).
// libarchive looks behind such a program only within a small window (LHA
// 20 KiB, CAB 128 KiB, RAR from 64 to 128 KiB, 7z from 156 to 384 KiB), so
// the layer finds the start itself, as the archivers' own tools do, and hands
// libarchive the file from there on.
//
// A candidate counts only when the header found there holds together (RAR's
// main header checksum, the fixed fields of a cabinet, an LHA header's
// checksum or extension chain, the checksum of 7z's start header): the
// programs themselves hold the marks they search for.

#include "archive/layer.h"
#include "archive/readat.h"

namespace arc {

// RAR's own tool searches the first 1 MiB at least; the largest stubs met in
// practice (installers with resources) stay well below 4 MiB, and searching
// 4 MiB costs a few milliseconds on a file that holds no archive.
inline constexpr qint64 kMaxSfxStubBytes = 4 * 1024 * 1024;

// The offset of the first header of a `format` archive (ZIP: always 0, as its
// reader finds the central directory from the end). A file that does not
// begin with "MZ", or whose first kMaxSfxStubBytes hold no archive, gives 0,
// so that libarchive decides on the file as it stands.
qint64 findArchiveStart(Format format, const ReadAt& readAt, qint64 fileSize);

} // namespace arc
