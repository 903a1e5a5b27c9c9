#pragma once

#include <QString>
#include <QtGlobal>

namespace modGeneral {

// True for an existing plain file (or a link to one) whose size can be read.
// Folders, missing paths and hidden files (names that begin with ".") give false.
bool FileExists(const QString& path);

// Milliseconds as minutes (at least two digits) ":" seconds (two digits); both
// parts cut toward zero, so a negative time gives negative parts.
QString GetTimeStr(qint32 ms);

// A signed number with at least two digits after its sign ("05", "-05", "100").
QString TwoDigits(qint64 value);

} // namespace modGeneral
