#pragma once
// The list file as bytes, without any file: a 20-byte header, the 128-byte
// reserved area, the folder and entry counts, then every folder record and
// every entry record from slot 0 on. Numbers are little-endian; texts are a
// 16-bit byte count followed by that many bytes of code page 932 (or EF BB BF
// and UTF-8 for a text that code page cannot hold). Texts keep whatever bytes
// they hold, characters or not, so a file read whole writes back the same texts
// byte for byte.
//
// The catalogue, the converter and the fuzzer all go through these functions.

#include "catalogue/tables.h"

#include <QByteArray>
#include <QByteArrayView>

namespace listfile {

inline constexpr char kHeaderText[] = "vesklist0002";
inline constexpr qsizetype kHeaderSize = 20;
inline constexpr qsizetype kListInfoOffset = 20;
inline constexpr qsizetype kCountsOffset = kListInfoOffset + CatalogueTables::kListInfoSize;
inline constexpr qsizetype kTablesOffset = kCountsOffset + 8;
// The fixed parts of the records: a folder is an empty name and its parent,
// an entry its numbers and six empty texts.
inline constexpr qsizetype kMinDirRecord = 4;
inline constexpr qsizetype kMinEntryRecord = 54;
// A text's byte count is 16 bits wide.
inline constexpr qsizetype kMaxTextBytes = 65535;
// Folder ids travel as 16-bit values (parents, the import's folder), so a
// file claiming more folders than they can address is not one we wrote.
inline constexpr qint32 kMaxFolders = 32767;
// A catalogue of a million charts takes about 250 MB; a file four times that
// is not a list file, and reading it whole would only exhaust memory.
inline constexpr qint64 kMaxFileBytes = qint64(1024) * 1024 * 1024;

// The header as written: "vesklist0002" left-aligned in 20 spaces.
QByteArray headerBytes();

// The header as the reader compares it: the first 20 bytes (fewer when the
// data is shorter) with every NUL removed and leading and trailing spaces
// trimmed.
QByteArray normalizedHeader(QByteArrayView bytes);

// True when the normalized header is exactly "vesklist0002".
bool headerMatches(QByteArrayView bytes);

// The whole file for these tables. A table without slots is written as its
// blank slot 0 alone; slot 0 is always written blank, and the reserved words
// of entries as 0. Texts longer than 65535 encoded bytes are cut at a
// character boundary.
QByteArray toBytes(const CatalogueTables& tables);

struct Decoded {
    // Everything that could be read whole; both tables always hold their
    // blank slot 0.
    CatalogueTables tables;
    // True when the counts, the records and the length of the data agree.
    bool complete = false;
};

// Reads the tables from offset 20 on; the header is not examined. Never reads
// past the data and never reserves more records than the remaining bytes can
// hold, whatever the counts say.
Decoded fromBytes(QByteArrayView bytes);

} // namespace listfile
