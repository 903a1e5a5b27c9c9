#pragma once
// The companion file of a list file, as bytes: the per-entry values that the
// list file's layout has no room for (the chart's md5 and sha256, the date of
// the archive they were read from, and whether a rescan found the file gone),
// so that the list file stays exactly as older copies of vesk and the
// converter read it. It lies beside the list file under the list file's name
// followed by ".ids", and is saved and loaded with it.
//
// The layout: "vesk-ids", the layout number and the record count (32 bits
// each), then one record per entry that has any such value, in entry order:
//
//   entry index      32 bits
//   FileDate         64 bits, the entry's own, bit for bit
//   ArchiveDate      64 bits
//   flags            16 bits: 1 the digests are known, 2 the file is gone
//   md5, sha256      16 and 32 bytes, only when the digests are known
//   file name        a 16-bit count of UTF-16 code units, then the units
//
// Numbers are little-endian. The file name is kept as the entry holds it, unit
// for unit, so that a name holding bytes that are no character matches only
// itself. An entry takes a record's values only when its file name and file
// date are the record's: a list file changed without its companion (by an
// older copy of vesk, or the converter) leaves the values of its changed
// entries unknown, never wrong.

#include "catalogue/tables.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace identityfile {

inline constexpr char kMagic[] = "vesk-ids"; // written without its NUL
inline constexpr quint32 kLayout = 1;
inline constexpr qsizetype kHeaderSize = 16;
// A record without digests: index, two dates, flags and an empty name.
inline constexpr qsizetype kMinRecord = 24;
// A list file holds at most 65535 bytes of a text, so no file name of an
// entry that was ever saved has more code units than that.
inline constexpr qsizetype kMaxNameUnits = 65535;
// A million charts with long paths come to a few hundred megabytes; a file
// beyond this is not one vesk wrote, and reading it would only take memory.
inline constexpr qint64 kMaxFileBytes = qint64(1024) * 1024 * 1024;

// Where the companion of a list file lies.
QString pathFor(const QString& listFile);

// True when some entry has a value worth a record.
bool anyValues(const CatalogueTables& tables);

QByteArray toBytes(const CatalogueTables& tables);

// Gives every entry the values of the record with its file name and file
// date (the record of its own index first, then any other); entries without
// one get none, and records of one name and date that disagree give nothing.
// How many entries got values; nothing, with the tables untouched, for bytes
// that are not a whole companion file: another header, a count that does not
// agree with the length, a flag vesk does not write, a name that runs past
// the end, bytes left over. Memory beyond the tables' own is bounded by the
// number of entries, whatever the file claims.
std::optional<qint32> apply(QByteArrayView bytes, CatalogueTables& tables);

} // namespace identityfile
