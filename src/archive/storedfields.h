#pragma once
// What the find functions report beyond libarchive's view of a member: the
// packed size and the checksum, read from the archive's own headers. Read as
// functions over bytes (any reader of offsets), every size and count in them
// is untrusted and bounded; a header that does not parse ends the walk, and
// members without stored fields simply report 0.
//
// ZIP: the central directory. LHA: the member headers (CRC-16). RAR 4 and 5:
// the file blocks (CRC-32, method). CAB keeps no packed size or checksum per
// member.

#include "archive/layer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace arc {

struct StoredFields {
    QString path; // ZIP only: the name as libarchive decodes it, "/" between folders
    qint64 originalSize = 0;
    qint64 packedSize = 0;
    quint32 crc = 0;
    QString method; // empty: libarchive's name of the method stands
};

// Bytes at an offset; fewer (or none) past the end.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 length)>;

// A table of contents holds at most 32,767 members (its count is 16-bit).
inline constexpr qsizetype kMaxTableMembers = 32767;

class StoredDirectory {
public:
    static StoredDirectory read(Format format, const ReadAt& readAt, qint64 fileSize);

    // The stored fields of the member libarchive reports next, or null. ZIP
    // members are found by name and size; LHA and RAR members in header order.
    const StoredFields* match(const QString& path, qint64 originalSize);

    qsizetype size() const { return qsizetype(members_.size()); }

private:
    std::vector<StoredFields> members_;
    bool byName_ = false;
    const StoredFields* matchByName(const QString& key, qint64 originalSize);

    std::vector<bool> used_;
    QMultiHash<QString, qsizetype> byPath_; // made on the first member out of order
    qsizetype cursor_ = 0;
};

std::vector<StoredFields> readZipDirectory(const ReadAt& readAt, qint64 fileSize);
std::vector<StoredFields> readLhaHeaders(const ReadAt& readAt, qint64 fileSize);
std::vector<StoredFields> readRar4Blocks(const ReadAt& readAt, qint64 fileSize);
std::vector<StoredFields> readRar5Blocks(const ReadAt& readAt, qint64 fileSize);

} // namespace arc
