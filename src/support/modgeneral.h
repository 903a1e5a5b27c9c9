#pragma once

#include <QString>
#include <QtGlobal>

namespace modGeneral {

// True for an existing plain file (or a link to one) whose size can be read.
// Folders, missing paths and hidden files (names that begin with ".") give false.
bool FileExists(const QString& path);

// Where the archive's own path ends in an archive-form path (archive ">"
// path inside it): the position of that ">", or -1 for a plain path, one that
// names an existing file as a whole. Names on this system may hold ">" too,
// before and after the mark, so the mark is the last ">" whose text before it
// names an existing file; when none does (the archive has gone), the first.
qsizetype ArchiveMark(const QString& path);

// Milliseconds as minutes (at least two digits) ":" seconds (two digits); both
// parts cut toward zero, so a negative time gives negative parts.
QString GetTimeStr(qint32 ms);

// A signed number with at least two digits after its sign ("05", "-05", "100").
QString TwoDigits(qint64 value);

} // namespace modGeneral
