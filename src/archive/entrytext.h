#pragma once
// The ten texts a wrapper keeps per archive member, and how each is made from
// the find functions' member record.

#include "archive/layer.h"

#include <QString>

struct ArcEntry {
    QString Filename;
    QString filepath;
    QString FileOriginal;
    QString FilePacked;
    QString FileRatio;
    QString FileDate;
    QString FILETIME;
    QString FileAttr;
    QString FileType;
    QString FileCRC;
};

namespace arc {

struct SplitName {
    QString name;   // Filename: after the last "/" or "\"
    QString folder; // filepath: the folder with "\" between parts, then "/"
};

// A member path split into its name and folder. A path with neither "/" nor
// "\" is the name whole, colons included, and has no folder.
SplitName splitMemberPath(const QString& path);

// Digits grouped in threes with ","; 0 gives an empty text.
QString groupedNumber(qint64 value);

// Tenths of a percent as "52.3%".
QString ratioText(quint16 tenths);

// Years since 1900, the separator, month and day with two digits each.
QString dosDateText(quint16 dosDate, QChar separator);

// "hh:mm:ss".
QString dosTimeText(quint16 dosTime);

// The checksum in upper-case hexadecimal, its last four digits.
QString crcText(quint32 crc);

// The texts of one member; the date separator is the wrapper's.
ArcEntry entryFromMember(const MemberInfo& member, QChar dateSeparator);

} // namespace arc
