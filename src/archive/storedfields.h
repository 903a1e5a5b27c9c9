#pragma once
// What the find functions report beyond libarchive's view of a member: the
// packed size and the checksum, read from the archive's own headers, and for
// RAR 4 the name itself. Read as functions over bytes (any reader of offsets,
// from the archive's first byte), every size and count in them is untrusted
// and bounded; a header that does not parse ends the walk, and members without
// stored fields simply report 0.
//
// ZIP: the central directory. LHA: the member headers (CRC-16). RAR 4 and 5:
// the file blocks (CRC-32, method; RAR 4 also the name, see rar4name.h). CAB
// keeps no packed size or checksum per member. 7z packs members together and
// keeps their checksums in a header that is itself compressed as a rule:
// reading them would mean decoding that header a second time after libarchive,
// for texts nothing uses, so 7z members report none either.

#include "archive/layer.h"
#include "archive/readat.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace arc {

struct StoredFields {
    QString path; // ZIP only: the name as libarchive decodes it, "/" between folders
    qint64 originalSize = 0;
    qint64 packedSize = 0;
    quint32 crc = 0;
    QString method;     // empty: libarchive's name of the method stands
    QString name;       // RAR 4 only: the member's true name, "/" between folders
    qint64 offset = -1; // RAR 4 only: where the file block begins
};

// A table of contents holds at most 32,767 members (its count is 16-bit).
inline constexpr qsizetype kMaxTableMembers = 32767;

class StoredDirectory {
public:
    static StoredDirectory read(Format format, const ReadAt& readAt, qint64 fileSize);

    // The stored fields of the member libarchive reports next, or null. ZIP
    // members are found by name and size; RAR 4 members by where libarchive
    // began to read their header (`headerPosition`, from the archive's first
    // byte), since their names may be libarchive's wrong ones; LHA and RAR 5
    // members in header order.
    const StoredFields* match(const QString& path, qint64 originalSize, qint64 headerPosition);

    qsizetype size() const { return qsizetype(members_.size()); }

private:
    std::vector<StoredFields> members_;
    bool byName_ = false;
    bool byPosition_ = false;
    const StoredFields* matchByName(const QString& key, qint64 originalSize);
    const StoredFields* matchByPosition(qint64 headerPosition, qint64 originalSize);

    std::vector<bool> used_;
    QMultiHash<QString, qsizetype> byPath_; // made on the first member out of order
    qsizetype cursor_ = 0;
};

std::vector<StoredFields> readZipDirectory(const ReadAt& readAt, qint64 fileSize);
std::vector<StoredFields> readLhaHeaders(const ReadAt& readAt, qint64 fileSize);
std::vector<StoredFields> readRar4Blocks(const ReadAt& readAt, qint64 fileSize);
std::vector<StoredFields> readRar5Blocks(const ReadAt& readAt, qint64 fileSize);

} // namespace arc
