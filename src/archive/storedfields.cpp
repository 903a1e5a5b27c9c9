#include "archive/storedfields.h"

#include "archive/headerbytes.h"
#include "archive/memberselection.h"
#include "archive/rar4name.h"
#include "support/cp932.h"

#include <cstring>
#include <optional>

namespace arc {
namespace {

// A ZIP comment is at most 65,535 bytes, so the end record lies in the last 64 KiB + 22.
constexpr qint64 kZipEndSearchBytes = 65535 + 22;
// A central directory for 32,767 members with 512-byte names and generous extra
// fields stays far below this; a larger one is not worth reading for checksums.
constexpr qint64 kMaxZipDirectoryBytes = 64 * 1024 * 1024;
// An LHA or RAR header is read whole; none of the layouts comes near this.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;
// Besides its file blocks a RAR archive holds a main block, an end block and at
// most a service block or two per file; a walk longer than this is garbage.
constexpr qsizetype kMaxRarBlocks = 3 * kMaxTableMembers + 16;

// Both names come from the same stored bytes, so only separators can differ.
QString normalizedKey(const QString& path) {
    // Most names hold no backslash; those share the text rather than copy it.
    QString key = path.contains(QLatin1Char('\\')) ? normalizedMemberPath(path) : path;
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

// --- ZIP -------------------------------------------------------------------

struct ZipEnd {
    qint64 directoryStart = 0;
    qint64 directorySize = 0;
};

bool findZipEnd(const ReadAt& readAt, qint64 fileSize, ZipEnd& end) {
    const qint64 tailStart = std::max<qint64>(0, fileSize - kZipEndSearchBytes);
    const QByteArray tail = readAt(tailStart, fileSize - tailStart);
    for (qsizetype i = tail.size() - 22; i >= 0; --i) {
        if (std::memcmp(tail.constData() + i, "PK\5\6", 4) != 0) continue;
        const qint64 endAt = tailStart + i;
        qint64 size = le32(tail, i + 12);
        qint64 recordAt = endAt; // the directory lies right before this record
        if (size == 0xFFFFFFFF && i >= 20 && std::memcmp(tail.constData() + i - 20, "PK\6\7", 4) == 0) {
            const qint64 zip64EndAt = qint64(le64(tail, i - 20 + 8));
            const QByteArray zip64End = readAt(zip64EndAt, 56);
            if (zip64End.size() < 56 || std::memcmp(zip64End.constData(), "PK\6\6", 4) != 0) return false;
            size = qint64(le64(zip64End, 40));
            recordAt = zip64EndAt;
        }
        // Measuring back from the end record also finds the directory behind a
        // self-extracting stub whose offsets were never adjusted.
        if (size < 0 || size > recordAt || size > kMaxZipDirectoryBytes) return false;
        end = {recordAt - size, size};
        return true;
    }
    return false;
}

// Reads the ZIP64 extra field's sizes for the fields marked 0xFFFFFFFF.
void applyZip64Sizes(const QByteArray& extra, StoredFields& fields, bool wideOriginal, bool widePacked) {
    qsizetype at = 0;
    while (at + 4 <= extra.size()) {
        const quint16 id = le16(extra, at);
        const quint16 length = le16(extra, at + 2);
        if (at + 4 + length > extra.size()) return;
        if (id == 0x0001) {
            qsizetype field = at + 4;
            if (wideOriginal && field + 8 <= at + 4 + length) {
                fields.originalSize = qint64(le64(extra, field) & 0x7FFFFFFFFFFFFFFFull);
                field += 8;
            }
            if (widePacked && field + 8 <= at + 4 + length)
                fields.packedSize = qint64(le64(extra, field) & 0x7FFFFFFFFFFFFFFFull);
            return;
        }
        at += 4 + length;
    }
}

// --- LHA -------------------------------------------------------------------

bool looksLikeLhaHeader(const QByteArray& b, qsizetype at) {
    if (at + 22 > b.size()) return false;
    const char* p = b.constData() + at;
    return p[2] == '-' && p[3] == 'l' && (p[4] == 'h' || p[4] == 'z') && p[6] == '-' && quint8(p[20]) <= 3;
}

// Parses one header at the start of `b`; returns the offset of the next header
// relative to this one, or -1 at the end mark or a header that does not parse.
qint64 parseLhaHeader(const ReadAt& readAt, qint64 at, qint64 fileSize, StoredFields& fields) {
    QByteArray b = readAt(at, 27);
    if (b.isEmpty() || b[0] == 0 || !looksLikeLhaHeader(b, 0)) return -1;
    const int level = quint8(b[20]);
    const qint64 packedField = le32(b, 7);
    fields.originalSize = le32(b, 11);
    qint64 headerSize = 0;
    qint64 extensions = 0;
    if (level == 0 || level == 1) {
        headerSize = quint8(b[0]) + 2;
        b = readAt(at, headerSize);
        const int nameLength = quint8(b.size() > 21 ? b[21] : 0);
        if (b.size() < headerSize || 22 + nameLength + 2 > headerSize) return -1;
        fields.crc = le16(b, 22 + nameLength);
        if (level == 1) {
            // Level 1 counts its extended headers in the packed size.
            qint64 next = le16(b, headerSize - 2);
            qint64 extAt = at + headerSize;
            while (next != 0) {
                if (next < 3 || extensions + next > kMaxHeaderBytes) return -1;
                const QByteArray ext = readAt(extAt, next);
                if (ext.size() < next) return -1;
                extensions += next;
                extAt += next;
                next = le16(ext, next - 2);
            }
        }
    } else if (level == 2) {
        if (b.size() < 26) return -1;
        headerSize = le16(b, 0);
        fields.crc = le16(b, 21);
    } else {
        if (b.size() < 28) return -1;
        headerSize = le32(b, 24);
        fields.crc = le16(b, 21);
    }
    fields.packedSize = packedField - extensions;
    const qint64 step = headerSize + packedField;
    if (headerSize < 22 || headerSize > kMaxHeaderBytes || fields.packedSize < 0 || at + step > fileSize)
        return -1;
    return step;
}

// --- RAR 4 -----------------------------------------------------------------

bool startsWithMark(const ReadAt& readAt, QByteArrayView mark) {
    return readAt(0, mark.size()) == mark;
}

// Both versions number the same six methods, RAR 4 from 0x30, RAR 5 from 0.
QString rarMethodName(int method) {
    static const char* const names[] = {"Stored", "Fastest", "Fast", "Normal", "Good", "Best"};
    if (method >= 0 && method <= 5) return QString::fromLatin1(names[method]);
    return QString();
}

// --- RAR 5 -----------------------------------------------------------------

// One block at `at`: the file fields when it is a file block. Returns the
// offset of the next block, or -1 at the end block or anything that does not parse.
qint64 parseRar5Block(const ReadAt& readAt, qint64 at, qint64 fileSize, std::optional<StoredFields>& file) {
    constexpr quint64 kFileBlock = 2, kEndBlock = 5;
    constexpr quint64 kHasExtra = 0x0001, kHasData = 0x0002;
    constexpr quint64 kHasTime = 0x0002, kHasCrc = 0x0004;
    const QByteArray head = readAt(at, 4 + 10);
    qsizetype pos = 4;
    quint64 headerSize = 0;
    if (!takeVint(head, pos, headerSize) || headerSize == 0 || headerSize > quint64(kMaxHeaderBytes))
        return -1;
    const qint64 headerStart = at + pos;
    const QByteArray header = readAt(headerStart, qint64(headerSize));
    if (header.size() < qsizetype(headerSize)) return -1;
    pos = 0;
    quint64 type = 0, flags = 0, extraSize = 0, dataSize = 0;
    if (!takeVint(header, pos, type) || !takeVint(header, pos, flags)) return -1;
    if ((flags & kHasExtra) && !takeVint(header, pos, extraSize)) return -1;
    if ((flags & kHasData) && !takeVint(header, pos, dataSize)) return -1;
    if (type == kEndBlock || dataSize > quint64(fileSize)) return -1;
    if (type == kFileBlock) {
        quint64 fileFlags = 0, unpacked = 0, attributes = 0, compression = 0;
        if (!takeVint(header, pos, fileFlags) || !takeVint(header, pos, unpacked) ||
            !takeVint(header, pos, attributes))
            return -1;
        if (fileFlags & kHasTime) pos += 4;
        StoredFields fields;
        if (fileFlags & kHasCrc) {
            if (pos + 4 > header.size()) return -1;
            fields.crc = le32(header, pos);
            pos += 4;
        }
        if (!takeVint(header, pos, compression)) return -1;
        fields.originalSize = qint64(unpacked & 0x7FFFFFFFFFFFFFFFull);
        fields.packedSize = qint64(dataSize);
        fields.method = rarMethodName(int((compression >> 7) & 0x7));
        file = std::move(fields);
    }
    const qint64 next = headerStart + qint64(headerSize) + qint64(dataSize);
    return next > fileSize ? -1 : next;
}

} // namespace

std::vector<StoredFields> readZipDirectory(const ReadAt& readAt, qint64 fileSize) {
    std::vector<StoredFields> members;
    ZipEnd end;
    if (!findZipEnd(readAt, fileSize, end)) return members;
    const QByteArray directory = readAt(end.directoryStart, end.directorySize);
    qsizetype at = 0;
    while (at + 46 <= directory.size() && std::memcmp(directory.constData() + at, "PK\1\2", 4) == 0 &&
           qsizetype(members.size()) < kMaxTableMembers) {
        const quint16 flags = le16(directory, at + 8);
        const qsizetype nameLength = le16(directory, at + 28);
        const qsizetype extraLength = le16(directory, at + 30);
        const qsizetype commentLength = le16(directory, at + 32);
        const qsizetype next = at + 46 + nameLength + extraLength + commentLength;
        if (next > directory.size()) break;
        StoredFields fields;
        const QByteArrayView name(directory.constData() + at + 46, nameLength);
        // Bit 11 marks a UTF-8 name; any other name is code page 932.
        fields.path = (flags & 0x0800) ? QString::fromUtf8(name) : cp932::decodePlain(name);
        fields.crc = le32(directory, at + 16);
        fields.packedSize = le32(directory, at + 20);
        fields.originalSize = le32(directory, at + 24);
        applyZip64Sizes(directory.sliced(at + 46 + nameLength, extraLength), fields,
                        fields.originalSize == 0xFFFFFFFF, fields.packedSize == 0xFFFFFFFF);
        members.push_back(std::move(fields));
        at = next;
    }
    return members;
}

std::vector<StoredFields> readLhaHeaders(const ReadAt& readAt, qint64 fileSize) {
    std::vector<StoredFields> members;
    qint64 at = looksLikeLhaHeader(readAt(0, 22), 0) ? 0 : -1;
    while (at >= 0 && qsizetype(members.size()) < kMaxTableMembers) {
        StoredFields fields;
        const qint64 step = parseLhaHeader(readAt, at, fileSize, fields);
        if (step <= 0) break;
        members.push_back(std::move(fields));
        at += step;
    }
    return members;
}

std::vector<StoredFields> readRar4Blocks(const ReadAt& readAt, qint64 fileSize) {
    std::vector<StoredFields> members;
    if (!startsWithMark(readAt, kRar4Mark)) return members;
    qint64 at = kRar4Mark.size();
    for (qsizetype blocks = 0;
         blocks < kMaxRarBlocks && at + 7 <= fileSize && qsizetype(members.size()) < kMaxTableMembers;
         ++blocks) {
        const QByteArray head = readAt(at, 7);
        if (head.size() < 7) break;
        const quint8 type = quint8(head[2]);
        const quint16 flags = le16(head, 3);
        const qint64 headSize = le16(head, 5);
        if (headSize < 7 || type == 0x7B) break;
        qint64 dataSize = 0;
        if (type == 0x74) {
            const QByteArray file = readAt(at, headSize);
            if (headSize < 32 || file.size() < headSize) break;
            StoredFields fields;
            const bool large = (flags & 0x0100) != 0 && headSize >= 40;
            fields.packedSize = qint64(le32(file, 7)) | (large ? qint64(le32(file, 32)) << 32 : 0);
            fields.originalSize = qint64(le32(file, 11)) | (large ? qint64(le32(file, 36)) << 32 : 0);
            fields.crc = le32(file, 16);
            fields.method = rarMethodName(int(quint8(file[25])) - 0x30);
            const qint64 nameAt = large ? 40 : 32;
            const qint64 nameSize = le16(file, 26);
            if (nameAt + nameSize <= headSize)
                fields.name = decodeRar4Name(QByteArrayView(file).sliced(nameAt, nameSize),
                                             (flags & kRar4UnicodeName) != 0);
            fields.offset = at;
            dataSize = fields.packedSize;
            members.push_back(std::move(fields));
        } else if (flags & 0x8000) {
            const QByteArray more = readAt(at + 7, 4);
            if (more.size() < 4) break;
            dataSize = le32(more, 0);
        }
        if (dataSize < 0 || dataSize > fileSize - at - headSize) break;
        at += headSize + dataSize;
    }
    return members;
}

std::vector<StoredFields> readRar5Blocks(const ReadAt& readAt, qint64 fileSize) {
    std::vector<StoredFields> members;
    if (!startsWithMark(readAt, kRar5Mark)) return members;
    qint64 at = kRar5Mark.size();
    for (qsizetype blocks = 0;
         blocks < kMaxRarBlocks && at >= 0 && qsizetype(members.size()) < kMaxTableMembers; ++blocks) {
        std::optional<StoredFields> file;
        at = parseRar5Block(readAt, at, fileSize, file);
        if (file) members.push_back(std::move(*file));
    }
    return members;
}

StoredDirectory StoredDirectory::read(Format format, const ReadAt& readAt, qint64 fileSize) {
    StoredDirectory directory;
    switch (format) {
    case Format::Zip:
        directory.members_ = readZipDirectory(readAt, fileSize);
        directory.byName_ = true;
        for (StoredFields& member : directory.members_)
            member.path = normalizedKey(member.path);
        break;
    case Format::Lha:
        directory.members_ = readLhaHeaders(readAt, fileSize);
        break;
    case Format::Rar:
        directory.members_ = readRar4Blocks(readAt, fileSize);
        directory.byPosition_ = !directory.members_.empty();
        if (directory.members_.empty()) directory.members_ = readRar5Blocks(readAt, fileSize);
        break;
    case Format::Cab:
    case Format::SevenZip:
        break;
    }
    directory.used_.assign(directory.members_.size(), false);
    return directory;
}

const StoredFields* StoredDirectory::match(const QString& path, qint64 originalSize, qint64 headerPosition) {
    if (byName_) return matchByName(normalizedKey(path), originalSize);
    if (byPosition_ && headerPosition >= 0) return matchByPosition(headerPosition, originalSize);
    // Headers come in libarchive's order; one it skipped is passed over.
    for (qsizetype i = cursor_; i < qsizetype(members_.size()); ++i) {
        if (members_[i].originalSize == originalSize) {
            cursor_ = i + 1;
            return &members_[i];
        }
    }
    return nullptr;
}

const StoredFields* StoredDirectory::matchByPosition(qint64 headerPosition, qint64 originalSize) {
    // libarchive begins a header's read where the previous member's data ends,
    // and passes over other blocks to the next file block: the first one from
    // there on is the member it reports.
    while (cursor_ < qsizetype(members_.size()) && members_[std::size_t(cursor_)].offset < headerPosition)
        ++cursor_;
    if (cursor_ == qsizetype(members_.size())) return nullptr;
    const StoredFields& member = members_[std::size_t(cursor_++)];
    // libarchive reports links and folders with size 0; any other difference
    // means the two walks parted, and the stored fields are not this member's.
    return member.originalSize == originalSize || originalSize == 0 ? &member : nullptr;
}

const StoredFields* StoredDirectory::matchByName(const QString& key, qint64 originalSize) {
    const auto take = [this](qsizetype i) {
        used_[std::size_t(i)] = true;
        return &members_[std::size_t(i)];
    };
    const auto fits = [&](qsizetype i) {
        const StoredFields& member = members_[std::size_t(i)];
        return !used_[std::size_t(i)] && member.originalSize == originalSize && member.path == key;
    };
    // The central directory nearly always lists members in the order libarchive
    // reads them, so the next one is tried before any lookup.
    if (cursor_ < qsizetype(members_.size()) && fits(cursor_)) return take(cursor_++);
    if (byPath_.isEmpty()) {
        byPath_.reserve(qsizetype(members_.size()));
        for (qsizetype i = 0; i < qsizetype(members_.size()); ++i)
            byPath_.insert(members_[std::size_t(i)].path, i);
    }
    qsizetype best = -1;
    const auto [first, last] = byPath_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (fits(it.value()) && (best < 0 || it.value() < best)) best = it.value();
    return best < 0 ? nullptr : take(best);
}

} // namespace arc
