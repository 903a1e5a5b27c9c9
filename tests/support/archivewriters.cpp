/*
 * Builds archives in memory for tests: ZIP and 7z through libarchive's writer, whose output is
 * gathered into a QByteArray, and LZH, CAB, RAR 4 and RAR 5 put together byte by byte with every
 * member stored unpacked. Each member brings a name, a kind, data, a modified time and an optional
 * claimedSize, which stands in for the real size as the original size the archive states. ZIP
 * claims are patched into the written headers. 7z claims force the copy method, and the header's
 * unpack sizes are then rewritten. The hand-built formats write the claim straight into their
 * headers, while crc16 and crc32 give the checksums their blocks need.
 */
#include "archivewriters.h"

#include "support/cp932.h"
#include "support/locale.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {
namespace {

// Appends the value in little-endian order, sizeof(T) bytes.
template <typename T> void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// Overwrites bytes in place, so at + sizeof(T) must not pass the end; nothing grows the array.
template <typename T> void putAt(QByteArray& out, qsizetype at, T value) {
    qToLittleEndian(value, out.data() + at);
}

// A negative claimedSize means no claim, so the real data size is used.
quint64 originalSize(const ArchiveMember& member) {
    return member.claimedSize >= 0 ? quint64(member.claimedSize) : quint64(member.data.size());
}

// Formats with 32-bit sizes get the largest claim they can hold.
quint32 originalSize32(const ArchiveMember& member) {
    // A claim of 5,000,000,000, for example, is written as 0xFFFFFFF0.
    return quint32(std::min<quint64>(originalSize(member), 0xFFFFFFF0u));
}

// Any coding other than Utf8 falls to code page 932.
QByteArray encodedName(const QString& name, NameCoding coding) {
    return coding == NameCoding::Utf8 ? name.toUtf8() : cp932::encode(name);
}

// DOS date: years since 1980 in bits 9 and up, month in bits 5 to 8, day in bits 0 to 4; the
// default 2001-03-15 gives (21 << 9) | (3 << 5) | 15 = 10863. It uses local time, so the result
// follows the machine's time zone.
quint16 dosDate(const QDateTime& time) {
    const QDate date = time.toLocalTime().date();
    return quint16(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
}

// DOS time keeps only even seconds; 17:30:08 gives (17 << 11) | (30 << 5) | 4 = 35780.
quint16 dosTime(const QDateTime& time) {
    const QTime clock = time.toLocalTime().time();
    return quint16((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
}

// --- ZIP and 7z through libarchive ---------------------------------------------

struct WriteFree {
    // Deleters that let unique_ptr free libarchive's handles on every return path.
    void operator()(struct archive* writer) const noexcept { archive_write_free(writer); }
};
struct ReadFree {
    void operator()(struct archive* reader) const noexcept { archive_read_free(reader); }
};
struct EntryFree {
    void operator()(struct archive_entry* entry) const noexcept { archive_entry_free(entry); }
};

// libarchive's write callback; returning the full size tells it that every byte was taken.
la_ssize_t appendTo(struct archive*, void* target, const void* data, size_t size) {
    static_cast<QByteArray*>(target)->append(static_cast<const char*>(data), qsizetype(size));
    return la_ssize_t(size);
}

// Writes the members through a writer whose format `configure` has set.
QByteArray writtenByLibarchive(const QList<ArchiveMember>& members,
                               const std::function<void(struct archive*)>& configure) {
    // Called before any entry is built, since the pathname and symlink updates below convert from
    // UTF-8.
    support::ensureUtf8Ctype();
    QByteArray out;
    // The writer is freed on return, after out has all the bytes.
    const std::unique_ptr<struct archive, WriteFree> writer(archive_write_new());
    // Format and options must be set before the writer is opened, so configure runs first.
    configure(writer.get());
    // Without this the last block would be padded out to the writer's block size.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    // The open callback and close callback are null; only the write callback gathers bytes into
    // out.
    archive_write_open(writer.get(), &out, nullptr, appendTo, nullptr);
    for (const ArchiveMember& member : members) {
        const std::unique_ptr<struct archive_entry, EntryFree> entry(archive_entry_new());
        // Names are always handed over as UTF-8; the archive's own name coding comes from the
        // options set in configure.
        archive_entry_update_pathname_utf8(entry.get(), member.name.toUtf8().constData());
        archive_entry_set_mtime(entry.get(), member.modified.toSecsSinceEpoch(), 0);
        switch (member.kind) {
        case ArchiveMember::Kind::File:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            // Only files get a size and data; folders and links write a header alone.
            archive_entry_set_size(entry.get(), member.data.size());
            break;
        case ArchiveMember::Kind::Folder:
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
            archive_entry_set_perm(entry.get(), 0755);
            break;
        case ArchiveMember::Kind::Symlink:
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_perm(entry.get(), 0777);
            archive_entry_update_symlink_utf8(entry.get(), member.linkTarget.toUtf8().constData());
            break;
        }
        // Entries are written in the order of members, which claimZipSize and with7zClaims count
        // on.
        archive_write_header(writer.get(), entry.get());
        if (member.kind == ArchiveMember::Kind::File)
            archive_write_data(writer.get(), member.data.constData(), std::size_t(member.data.size()));
    }
    // Close flushes what is left, the ZIP central directory among it, before out is returned.
    archive_write_close(writer.get());
    return out;
}

// Sets the original size of the n-th member in both the local header and the
// central directory, where the seekable reader looks.
void claimZipSize(QByteArray& zip, int memberIndex, quint64 size) {
    // Same ceiling as originalSize32, so the 32-bit fields never wrap.
    const quint32 claimed = size > 0xFFFFFFF0u ? 0xFFFFFFF0u : quint32(size);
    int seenLocal = 0;
    int seenCentral = 0;
    // Scans every offset for the local header and central entry signatures, counting each kind
    // apart so the n-th of each is patched.
    for (qsizetype at = 0; at + 4 <= zip.size(); ++at) {
        // Offset 22 of a local header and 24 of a central entry hold the uncompressed size.
        if (zip.mid(at, 4) == QByteArray("PK\3\4", 4) && seenLocal++ == memberIndex)
            putAt<quint32>(zip, at + 22, claimed);
        if (zip.mid(at, 4) == QByteArray("PK\1\2", 4) && seenCentral++ == memberIndex)
            putAt<quint32>(zip, at + 24, claimed);
    }
}

// --- LZH -----------------------------------------------------------------------

void putLhaExtension(QByteArray& header, quint8 type, const QByteArray& data) {
    // Each extension's size (type, data and the next size) goes in front of it.
    putAt<quint16>(header, header.size() - 2, quint16(1 + data.size() + 2));
    // The extension's type byte, its data, and a zero size that ends the chain until another
    // extension comes after.
    header.append(char(type));
    header.append(data);
    put<quint16>(header, 0);
}

// An LHA level-2 header for a stored member; the data is written after it by lzhArchive.
QByteArray lhaHeader(const ArchiveMember& member) {
    QString folder = member.name;
    QString name;
    // "a/b.wav" splits into folder "a/" and name "b.wav"; a folder keeps its whole name as the
    // folder part and an empty name.
    if (member.kind != ArchiveMember::Kind::Folder) {
        const qsizetype slash = member.name.lastIndexOf(QLatin1Char('/'));
        name = member.name.mid(slash + 1);
        folder = member.name.left(slash + 1);
    }
    QByteArray header;
    // The two bytes ahead of the method.
    put<quint16>(header, 0); // the header size, filled below
    // "-lh0-" marks stored data; "-lhd-" marks a folder entry.
    header.append(member.kind == ArchiveMember::Kind::Folder ? "-lhd-" : "-lh0-");
    // Packed size is the real data; the original size after it may be a claim.
    put<quint32>(header, quint32(member.data.size()));
    put<quint32>(header, originalSize32(member));
    // Level 2 keeps the time as Unix seconds rather than in DOS form.
    put<quint32>(header, quint32(member.modified.toSecsSinceEpoch()));
    header.append(char(0x20));
    // The header level, 2, which gives the extension chain used below.
    header.append(char(2));
    // CRC-16 over the stored bytes, which are the original bytes since nothing is packed.
    put<quint16>(header, crc16(member.data));
    header.append('U');
    // The first extension's size, overwritten by putLhaExtension below.
    put<quint16>(header, 0);

    // The common extension holds the header's own CRC, computed with itself as zero.
    putLhaExtension(header, 0x00, QByteArray(2, '\0'));
    // After the common extension the header ends with its two CRC bytes and the two-byte next
    // size, so the CRC lies four bytes back.
    const qsizetype headerCrcAt = header.size() - 4;
    QByteArray storedName = cp932::encode(name);
    // A link stores "name|target" in the name extension.
    if (member.kind == ArchiveMember::Kind::Symlink) storedName += '|' + cp932::encode(member.linkTarget);
    putLhaExtension(header, 0x01, storedName);
    // Folder separators become 0xFF bytes; a member at the top has no folder extension.
    if (!folder.isEmpty()) putLhaExtension(header, 0x02, cp932::encode(folder).replace('/', '\xFF'));
    // Unix mode for the 0x50 extension: folder 040755, link 0120777, file 0100644.
    const quint16 mode = member.kind == ArchiveMember::Kind::Folder    ? 040755
                         : member.kind == ArchiveMember::Kind::Symlink ? 0120777
                                                                       : 0100644;
    QByteArray modeBytes;
    put<quint16>(modeBytes, mode);
    putLhaExtension(header, 0x50, modeBytes);
    // A header whose size ends in a zero byte would read as the end mark.
    if ((header.size() & 0xFF) == 0) header.append('\0');
    // The size is filled in before the CRC, so the CRC covers it while its own field is still
    // zero.
    putAt<quint16>(header, 0, quint16(header.size()));
    putAt<quint16>(header, headerCrcAt, crc16(header));
    return header;
}

// --- RAR 4 ---------------------------------------------------------------------

constexpr quint8 kRarFileBlock = 0x74;
// Marks a block whose data follows it, its packed size being the first body field.
constexpr quint16 kRarLongBlock = 0x8000;
// Adds the high 32 bits of both sizes after the attributes.
constexpr quint16 kRarLargeSizes = 0x0100;
// The dictionary bits all set, which RAR 4 uses to mark a folder.
constexpr quint16 kRarFolder = 0x00E0;
constexpr quint8 kRarHostWindows = 2;
constexpr quint8 kRarHostUnix = 3;

// A RAR 4 block: the low 16 bits of the CRC-32 of everything after it, then type, flags, and a
// size of 7 plus the body, which counts the CRC itself but not the data after the block.
QByteArray rarBlock(quint8 type, quint16 flags, const QByteArray& body) {
    QByteArray block;
    block.append(char(type));
    put<quint16>(block, flags);
    put<quint16>(block, quint16(7 + body.size()));
    block.append(body);
    QByteArray withCrc;
    put<quint16>(withCrc, quint16(crc32(block) & 0xFFFF));
    return withCrc + block;
}

constexpr quint16 kRarUnicodeName = 0x0200;

// Code page 932 where it holds the character, "?" where it does not, as RAR
// writes the first part of a name that also carries its Unicode form.
QByteArray cp932OrQuestionMarks(const QString& name) {
    QByteArray bytes;
    // Goes one UTF-16 unit at a time, so each unit gives its own bytes or one "?".
    for (const QChar c : name)
        bytes += cp932::canEncode(QStringView(&c, 1)) ? cp932::encode(QStringView(&c, 1)) : QByteArray("?");
    return bytes;
}

// Builds the name bytes of a RAR 4 file block in the chosen coding.
QByteArray rarStoredName(const QString& name, Rar4Names names) {
    switch (names) {
    case Rar4Names::Cp932:
        return cp932::encode(name);
    case Rar4Names::Cp932AndUnicode: {
        const QByteArray first = cp932OrQuestionMarks(name);
        // The code page part, a zero byte, then the packed Unicode form, which rarUnicodeName
        // builds against that first part.
        return first + '\0' + rarUnicodeName(first, name);
    }
    case Rar4Names::Utf8:
        return name.toUtf8();
    }
    // Reached only for a value outside the enum.
    return QByteArray();
}

// A stored RAR 4 file block followed by its data.
QByteArray rarFileBlock(const ArchiveMember& member, Rar4Names names) {
    const bool link = member.kind == ArchiveMember::Kind::Symlink;
    const bool folder = member.kind == ArchiveMember::Kind::Folder;
    // A link's data is its target in UTF-8, and its sizes are that data's size; claims never apply
    // to links.
    const QByteArray data = link ? member.linkTarget.toUtf8() : member.data;
    const quint64 size = link ? quint64(data.size()) : originalSize(member);
    QString name = member.name;
    // Backslashes for files and folders; a link's name keeps its slashes.
    if (!link) name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // "a/b/" as a folder becomes "a\b".
    while (folder && name.endsWith(QLatin1Char('\\')))
        name.chop(1);
    const QByteArray storedName = rarStoredName(name, names);
    // The Unicode name flag is set for both coding choices other than Cp932.
    quint16 flags =
        kRarLongBlock | (folder ? kRarFolder : 0) | (names != Rar4Names::Cp932 ? kRarUnicodeName : 0);
    // Only a claim above 4 GiB turns on the high size fields.
    if (size > 0xFFFFFFFFu) flags |= kRarLargeSizes;

    QByteArray body;
    put<quint32>(body, quint32(data.size()));
    // Low 32 bits of the original size; the high part goes in the large-size fields below.
    put<quint32>(body, quint32(size & 0xFFFFFFFFu));
    // Links are marked as made on Unix so the attributes field is read as a Unix mode; the rest
    // are made on Windows with DOS attributes.
    body.append(char(link ? kRarHostUnix : kRarHostWindows));
    put<quint32>(body, crc32(data));
    // DOS date in the high half, DOS time in the low half.
    put<quint32>(body, quint32(dosDate(member.modified)) << 16 | dosTime(member.modified));
    body.append(char(20));   // version needed: 2.0
    body.append(char(0x30)); // stored
    put<quint16>(body, quint16(storedName.size()));
    // Unix mode 0120777 for links, otherwise DOS attributes: 0x10 folder, 0x20 file.
    put<quint32>(body, link ? 0120777 : folder ? 0x10 : 0x20);
    // The high packed size is zero, as the real data never passes 32 bits here.
    if (flags & kRarLargeSizes) {
        put<quint32>(body, 0);
        put<quint32>(body, quint32(size >> 32));
    }
    body.append(storedName);
    return rarBlock(kRarFileBlock, flags, body) + data;
}

// --- RAR 5 ---------------------------------------------------------------------

void putVint(QByteArray& out, quint64 value) {
    // Seven bits per byte, low bits first, the top bit set on every byte but the last; 300 gives
    // 0xAC 0x02, and 0 gives a single zero byte.
    do {
        const quint8 low = value & 0x7F;
        value >>= 7;
        out.append(char(value ? low | 0x80 : low));
    } while (value);
}

// A block: CRC-32 of what follows it, the size of the rest as a variable-length
// integer, then type, flags and the fields.
QByteArray rar5Block(quint64 type, quint64 flags, const QByteArray& fields) {
    // Type, flags and fields: the part the size counts.
    QByteArray rest;
    putVint(rest, type);
    putVint(rest, flags);
    rest += fields;
    QByteArray sized;
    // The size counts neither the CRC, nor itself, nor any data after the block.
    putVint(sized, quint64(rest.size()));
    sized += rest;
    QByteArray block;
    // The CRC covers the size and the rest.
    put<quint32>(block, crc32(sized));
    return block + sized;
}

// A RAR 5 file header, block type 2, followed by its data.
QByteArray rar5FileBlock(const ArchiveMember& member) {
    // The header flag that puts the data area's size into the fields; the file flags below are
    // separate.
    constexpr quint64 kDataFollows = 0x0002;
    constexpr quint64 kFolder = 0x0001, kHasTime = 0x0002, kHasCrc = 0x0004;
    const bool folder = member.kind == ArchiveMember::Kind::Folder;
    QString name = member.name;
    // RAR 5 keeps '/' as the separator, so only trailing slashes go, for every kind.
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const QByteArray storedName = name.toUtf8();
    QByteArray fields;
    putVint(fields, quint64(member.data.size())); // the data area's size comes first
    // Every entry has a time, and only non-folders get a CRC.
    putVint(fields, (folder ? kFolder : 0) | kHasTime | (folder ? 0 : kHasCrc));
    putVint(fields, originalSize(member));
    // DOS attributes, as for RAR 4: 0x10 folder, 0x20 file.
    putVint(fields, folder ? 0x10 : 0x20);
    put<quint32>(fields, quint32(member.modified.toSecsSinceEpoch()));
    if (!folder) put<quint32>(fields, crc32(member.data));
    putVint(fields, 0); // version 0, stored
    putVint(fields, 0); // made on Windows
    putVint(fields, quint64(storedName.size()));
    fields += storedName;
    // A link is written like a file with its own data, here empty unless data was given.
    return rar5Block(2, kDataFollows, fields) + member.data;
}

// --- 7z claims -----------------------------------------------------------------

// The start header: mark and version, the CRC-32 of the next 20 bytes, where
// the header lies after the start header, its size and its CRC-32.
constexpr qsizetype k7zStartBytes = 32;
// Offsets inside the 32-byte start header.
constexpr qsizetype k7zStartCrcAt = 8;
constexpr qsizetype k7zNextOffsetAt = 12;
constexpr qsizetype k7zNextSizeAt = 20;
constexpr qsizetype k7zNextCrcAt = 28;

// The property ids of the header.
enum : quint8 {
    // Only the property ids the parser below meets.
    k7zEnd = 0x00,
    k7zHeader = 0x01,
    k7zMainStreams = 0x04,
    k7zPackInfo = 0x06,
    k7zUnpackInfo = 0x07,
    k7zSize = 0x09,
    k7zFolder = 0x0B,
    k7zCodersUnpackSize = 0x0C,
    k7zEncodedHeader = 0x17,
};

// Reads the header of an archive this file's writer made; any other shape
// stops the reading with `ok` false.
struct SevenZipCursor {
    // Refers to the bytes, so the array must outlive the cursor.
    const QByteArray& bytes;
    qsizetype at = 0;
    bool ok = true;

    // Once ok is false it stays false, and every later read gives 0 or an empty array, so a caller
    // can read a whole shape and check ok once.
    quint8 byte() {
        ok = ok && at < bytes.size();
        return ok ? quint8(bytes[at++]) : 0;
    }
    // A number: the high bits of the first byte tell how many bytes follow,
    // low byte first; the first byte's other bits are the highest ones.
    quint64 number() {
        // 0x81 0x2C, for example, reads as 300: one extra byte 0x2C, plus the first byte's low
        // bits 1 shifted past it.
        const quint8 first = byte();
        int extra = 0;
        // Counts the leading one bits, at most 8.
        while (extra < 8 && (first & (0x80 >> extra)))
            ++extra;
        quint64 value = 0;
        for (int i = 0; i < extra; ++i)
            value |= quint64(byte()) << (8 * i);
        // With 8 extra bytes the first byte adds no bits of its own.
        if (extra < 8) value |= quint64(first & (0xFF >> (extra + 1))) << (8 * extra);
        return value;
    }
    // Reads one byte and fails unless it is id.
    void expect(quint8 id) { ok = ok && byte() == id; }
    QByteArray take(quint64 count) {
        // The count must fit in what remains, so a huge number fails rather than reading past the
        // end.
        ok = ok && count <= quint64(bytes.size() - at);
        const QByteArray taken = ok ? bytes.mid(at, qsizetype(count)) : QByteArray();
        at += taken.size();
        return taken;
    }
    // A folder of one coder, as the writer makes them; the coder's properties.
    QByteArray oneCoderFolder() {
        // Exactly one coder in the folder.
        expect(1);
        // The low four bits are the coder id's length; 0x20 says properties follow.
        const quint8 flags = byte();
        take(flags & 0x0F);
        // Empty when the coder has no properties.
        return (flags & 0x20) ? take(number()) : QByteArray();
    }
};

// The inverse of SevenZipCursor::number: 300 gives 0x81 0x2C, values below 0x80 a single byte, and
// a full 8-byte value a first byte of 0xFF.
void put7zNumber(QByteArray& out, quint64 value) {
    quint8 first = 0;
    QByteArray low;
    // Each loop turn moves one low byte out and sets one more leading bit in the first byte.
    for (quint8 mask = 0x80; mask != 0 && value >= mask; mask >>= 1) {
        low.append(char(value & 0xFF));
        value >>= 8;
        first |= mask;
    }
    // The high bits left over go into the first byte's free low bits.
    if (low.size() < 8) first |= quint8(value);
    out.append(char(first));
    out.append(low);
}

// LZMA data decoded by libarchive's own filter, handed the ".lzma" form:
// the coder's five property bytes, the decoded size, the data.
QByteArray lzmaDecoded(const QByteArray& properties, quint64 size, const QByteArray& packed) {
    // The properties must be the coder's five bytes for the ".lzma" layout to line up.
    QByteArray alone = properties;
    // The decoded size as eight little-endian bytes.
    put<quint64>(alone, size);
    alone += packed;
    const std::unique_ptr<struct archive, ReadFree> reader(archive_read_new());
    // The raw format gives the decoded stream as one entry.
    archive_read_support_filter_lzma(reader.get());
    archive_read_support_format_raw(reader.get());
    struct archive_entry* entry = nullptr;
    if (archive_read_open_memory(reader.get(), alone.constData(), std::size_t(alone.size())) != ARCHIVE_OK ||
        archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK)
        return QByteArray();
    // Anything short of exactly size decoded bytes gives an empty result.
    QByteArray decoded(qsizetype(size), '\0');
    return archive_read_data(reader.get(), decoded.data(), decoded.size()) == la_ssize_t(size) ? decoded
                                                                                               : QByteArray();
}

// The header, plain, and where it begins in the archive (the packed data
// ends there); libarchive's writer packs the header with LZMA when the
// archive holds more than one member.
QByteArray plain7zHeader(const QByteArray& archive, qsizetype& headerAt) {
    // The next-header offset counts from the end of the start header.
    headerAt = k7zStartBytes + qsizetype(qFromLittleEndian<quint64>(archive.constData() + k7zNextOffsetAt));
    const QByteArray next = archive.mid(headerAt);
    // A plain header starts with the header id and is returned as it stands.
    if (next.startsWith(char(k7zHeader))) return next;
    // The encoded header: where its packed stream lies, its size, and its one coder's properties
    // and unpacked size.
    SevenZipCursor header{next};
    header.expect(k7zEncodedHeader);
    header.expect(k7zPackInfo);
    // Also measured from the end of the start header.
    const quint64 packedAt = header.number();
    header.expect(1);
    header.expect(k7zSize);
    const quint64 packedSize = header.number();
    header.expect(k7zEnd);
    header.expect(k7zUnpackInfo);
    header.expect(k7zFolder);
    header.expect(1);
    header.expect(0);
    const QByteArray properties = header.oneCoderFolder();
    header.expect(k7zCodersUnpackSize);
    const quint64 size = header.number();
    if (!header.ok) return QByteArray();
    // headerAt moves back to the packed header stream, so the caller's rewritten archive drops
    // that stream along with what follows it.
    headerAt = k7zStartBytes + qsizetype(packedAt);
    // Empty when the cursor failed or the LZMA data did not decode.
    return lzmaDecoded(properties, size, archive.mid(headerAt, qsizetype(packedSize)));
}

// Writes each member's claimed size over the unpacked size of its stream in
// an archive written with "copy", where the n-th member with data has the
// n-th stream; the header goes back plain. Empty when the header is not of
// the shape the writer makes.
QByteArray with7zClaims(const QByteArray& archive, const QList<ArchiveMember>& members) {
    // An empty plain header makes the first expect fail, which ends in an empty result.
    qsizetype headerAt = 0;
    const QByteArray plain = plain7zHeader(archive, headerAt);
    SevenZipCursor header{plain};
    header.expect(k7zHeader);
    header.expect(k7zMainStreams);
    header.expect(k7zPackInfo);
    // The pack position, not needed here.
    header.number();
    // The number of packed streams; with copy each is also one folder.
    const quint64 streams = header.number();
    header.expect(k7zSize);
    for (quint64 i = 0; i < streams && header.ok; ++i)
        header.number();
    header.expect(k7zEnd);
    header.expect(k7zUnpackInfo);
    header.expect(k7zFolder);
    // The folder count must equal the stream count, and the zero after it says the folders are
    // listed inline.
    header.ok = header.ok && header.number() == streams; // a folder for each stream
    header.expect(0);
    for (quint64 i = 0; i < streams && header.ok; ++i)
        header.oneCoderFolder();
    header.expect(k7zCodersUnpackSize);
    // Where the unpack sizes begin: the part to be replaced.
    const qsizetype sizesAt = header.at;
    std::vector<quint64> sizes;
    for (quint64 i = 0; i < streams && header.ok; ++i)
        sizes.push_back(header.number());
    // Any shape but the expected one gives an empty archive rather than one with claims missing.
    if (!header.ok) return QByteArray();

    std::size_t stream = 0;
    for (const ArchiveMember& member : members) {
        // Symlinks and non-empty files have streams; folders and empty files have none, so they
        // take no size.
        const bool hasData = member.kind == ArchiveMember::Kind::Symlink ||
                             (member.kind == ArchiveMember::Kind::File && !member.data.isEmpty());
        // Members beyond the last stream are skipped.
        if (!hasData || stream == sizes.size()) continue;
        if (member.claimedSize >= 0) sizes[stream] = quint64(member.claimedSize);
        ++stream;
    }
    // The bytes before the sizes, the new sizes, and everything after the old sizes; a size that
    // needs more or fewer bytes changes the header's length, which is recomputed below.
    QByteArray rewritten = plain.left(sizesAt);
    for (const quint64 size : sizes)
        put7zNumber(rewritten, size);
    rewritten += plain.mid(header.at);

    // The header is now plain and follows the packed data directly, wherever the old one lay.
    QByteArray out = archive.left(headerAt) + rewritten;
    // The start header's offset, size and CRC describe the new header.
    qToLittleEndian<quint64>(quint64(headerAt - k7zStartBytes), out.data() + k7zNextOffsetAt);
    qToLittleEndian<quint64>(quint64(rewritten.size()), out.data() + k7zNextSizeAt);
    qToLittleEndian<quint32>(crc32(rewritten), out.data() + k7zNextCrcAt);
    // The start CRC covers bytes 12 to 31, so it is set last, after the fields it covers.
    qToLittleEndian<quint32>(crc32(out.mid(k7zNextOffsetAt, k7zStartBytes - k7zNextOffsetAt)),
                             out.data() + k7zStartCrcAt);
    return out;
}

// The libarchive option for each method.
const char* sevenZipMethodOption(SevenZipMethod method) {
    switch (method) {
    case SevenZipMethod::Lzma1:
        return "compression=lzma1";
    case SevenZipMethod::Lzma2:
        return "compression=lzma2";
    case SevenZipMethod::Bzip2:
        return "compression=bzip2";
    case SevenZipMethod::Deflate:
        return "compression=deflate";
    case SevenZipMethod::Ppmd:
        return "compression=ppmd";
    case SevenZipMethod::Copy:
        break;
    }
    // Copy and any value outside the enum both get the copy option.
    return "compression=copy";
}

} // namespace

// A local time with no time zone given, used as the default modified time.
QDateTime ArchiveMember::defaultModified() {
    return QDateTime(QDate(2001, 3, 15), QTime(17, 30, 8));
}

// Only name and data are set; the other fields keep their defaults.
ArchiveMember fileMember(const QString& name, const QByteArray& data) {
    ArchiveMember member;
    member.name = name;
    member.data = data;
    return member;
}

ArchiveMember folderMember(const QString& name) {
    ArchiveMember member;
    member.name = name;
    member.kind = ArchiveMember::Kind::Folder;
    return member;
}

ArchiveMember linkMember(const QString& name, const QString& target) {
    ArchiveMember member;
    member.name = name;
    member.kind = ArchiveMember::Kind::Symlink;
    member.linkTarget = target;
    return member;
}

// ZIP through libarchive, with member i matching the i-th local header and central entry.
QByteArray zipArchive(const QList<ArchiveMember>& members, NameCoding names, ZipMethod method) {
    QByteArray out = writtenByLibarchive(members, [&](struct archive* writer) {
        archive_write_set_format_zip(writer);
        // hdrcharset picks how libarchive writes the names.
        archive_write_set_options(writer,
                                  names == NameCoding::Utf8 ? "hdrcharset=UTF-8" : "hdrcharset=CP932");
        // Without Store the writer's default method is used.
        if (method == ZipMethod::Store) archive_write_set_options(writer, "compression=store");
    });
    // Claims are patched after writing, so the data stays as written.
    for (int i = 0; i < members.size(); ++i)
        if (members[i].claimedSize >= 0) claimZipSize(out, i, quint64(members[i].claimedSize));
    return out;
}

// Each header and then its data, in member order.
QByteArray lzhArchive(const QList<ArchiveMember>& members) {
    QByteArray out;
    for (const ArchiveMember& member : members) {
        out += lhaHeader(member);
        out += member.data;
    }
    // A single zero byte ends the archive, where the next header's size would be.
    out.append('\0');
    return out;
}

// A CAB with one folder of uncompressed data blocks holding every member's data end to end.
QByteArray cabArchive(const QList<ArchiveMember>& members, NameCoding names) {
    // Fixed header and folder sizes, with no reserved areas.
    constexpr qsizetype kHeaderBytes = 36;
    constexpr qsizetype kFolderBytes = 8;
    constexpr qsizetype kBlockBytes = 32768; // the most one uncompressed data block holds
    QByteArray files;
    QByteArray stream;
    for (const ArchiveMember& member : members) {
        QString name = member.name;
        name.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // The size the file entry states, which may be a claim, while the stream holds only the
        // real data.
        put<quint32>(files, originalSize32(member));
        // Where the member starts inside the folder's uncompressed stream.
        put<quint32>(files, quint32(stream.size()));
        put<quint16>(files, 0); // folder 0
        put<quint16>(files, dosDate(member.modified));
        put<quint16>(files, dosTime(member.modified));
        // 0x20 is the archive attribute; 0xA0 adds the flag that the name is UTF-8.
        put<quint16>(files, names == NameCoding::Utf8 ? 0xA0 : 0x20);
        files += encodedName(name, names);
        files.append('\0');
        stream += member.data;
    }
    // Data blocks begin after the header, the one folder entry and all file entries.
    const qsizetype dataStart = kHeaderBytes + kFolderBytes + files.size();
    QByteArray blocks;
    quint16 blockCount = 0;
    // 70000 bytes, for example, give blocks of 32768, 32768 and 4464; no data gives no blocks.
    for (qsizetype at = 0; at < stream.size(); at += kBlockBytes, ++blockCount) {
        const QByteArray chunk = stream.mid(at, kBlockBytes);
        // Each block states the same size packed and unpacked.
        put<quint32>(blocks, 0); // no checksum
        put<quint16>(blocks, quint16(chunk.size()));
        put<quint16>(blocks, quint16(chunk.size()));
        blocks += chunk;
    }
    // The header fields in order; the folder entry's three fields follow it directly.
    QByteArray cab("MSCF", 4);
    put<quint32>(cab, 0);
    // The whole cabinet's size.
    put<quint32>(cab, quint32(dataStart + blocks.size()));
    put<quint32>(cab, 0);
    // File entries start right after the header and the folder entry.
    put<quint32>(cab, quint32(kHeaderBytes + kFolderBytes));
    put<quint32>(cab, 0);
    // Format version 1.3, minor byte first.
    cab.append(char(3));
    cab.append(char(1));
    put<quint16>(cab, 1);
    put<quint16>(cab, quint16(members.size()));
    put<quint16>(cab, 0);
    // The set id; the next field, cabinet index 0, makes this the first cabinet.
    put<quint16>(cab, 0x1234);
    put<quint16>(cab, 0);
    // The folder entry: where its data starts, its block count, and no compression.
    put<quint32>(cab, quint32(dataStart));
    put<quint16>(cab, blockCount);
    put<quint16>(cab, 0); // no compression
    return cab + files + blocks;
}

// Names in code page 932 alone.
QByteArray rar4Archive(const QList<ArchiveMember>& members) {
    return rar4Archive(members, Rar4Names::Cp932);
}

QByteArray rar4Archive(const QList<ArchiveMember>& members, Rar4Names names) {
    // The seven-byte RAR 4 mark.
    QByteArray out("Rar!\x1a\x07\x00", 7);
    // The archive header block, with six reserved zero bytes.
    out += rarBlock(0x73, 0, QByteArray(6, '\0'));
    for (const ArchiveMember& member : members)
        out += rarFileBlock(member, names);
    // The end block that closes the archive.
    out += rarBlock(0x7B, 0x4000, QByteArray());
    return out;
}

// Packs a name for the Unicode part of a RAR 4 file name: a shared high byte, then two-bit modes,
// four to a flag byte. For the name "ab" followed by U+65E5, stored after a first part "ab" and
// that character's code page bytes, it gives 0x65, 0xD0, 0x00, 0xE5: a mode-3 copy of two
// characters, then mode 1 with low byte 0xE5.
QByteArray rarUnicodeName(const QByteArray& cp932Name, const QString& name) {
    // The high byte shared by the characters of mode 1: that of the first
    // character beyond Latin-1.
    quint8 high = 0;
    // Zero when every character is Latin-1, in which case mode 1 never comes up.
    for (const QChar c : name)
        if (c.unicode() > 0xFF) {
            high = quint8(c.unicode() >> 8);
            break;
        }
    // The high byte comes first, ahead of any flag byte.
    QByteArray out(1, char(high));
    // Two bits of mode per character, four to a flag byte that comes before
    // the characters it describes.
    qsizetype flagAt = 0;
    int flagBits = 0;
    // Opens a new flag byte whenever four modes have filled the last one; modes fill from the top
    // bits down.
    const auto mode = [&](int bits) {
        if (flagBits == 0) {
            flagAt = out.size();
            out.append('\0');
            flagBits = 8;
        }
        flagBits -= 2;
        out[flagAt] = char(quint8(out[flagAt]) | bits << flagBits);
    };
    // A run byte holds the run minus two, so at most 0x7F + 2 characters.
    constexpr qsizetype kLongestCopy = 0x7F + 2;
    for (qsizetype i = 0; i < name.size();) {
        // Mode 3: a run of characters that the first part holds at the same places.
        qsizetype run = 0;
        // Matches only ASCII characters at the same index in both names, so once a multibyte
        // character comes before them, the indexes no longer line up and no run is found.
        while (i + run < name.size() && i + run < cp932Name.size() && run < kLongestCopy &&
               name[i + run].unicode() < 0x80 && name[i + run].unicode() == quint8(cp932Name[i + run]))
            ++run;
        // A single matching character is cheaper as mode 0.
        if (run >= 2) {
            mode(3);
            out.append(char(run - 2));
            i += run;
            continue;
        }
        // Modes 0, 1 and 2 take a low byte with high byte 0, a low byte with the shared high byte,
        // or both bytes, low first.
        const char16_t c = name[i++].unicode();
        if (c >> 8 == 0) {
            mode(0);
            out.append(char(c));
        } else if (c >> 8 == high) {
            mode(1);
            out.append(char(c & 0xFF));
        } else {
            mode(2);
            out.append(char(c & 0xFF));
            out.append(char(c >> 8));
        }
    }
    return out;
}

// Signature, main block, file blocks, end block.
QByteArray rar5Archive(const QList<ArchiveMember>& members) {
    QByteArray out("Rar!\x1a\x07\x01\x00", 8);
    // Main header, type 1, with archive flags 0.
    out += rar5Block(1, 0, QByteArray(1, '\0'));
    for (const ArchiveMember& member : members)
        out += rar5FileBlock(member);
    // End-of-archive block, type 5, with flags 0.
    out += rar5Block(5, 0, QByteArray(1, '\0'));
    return out;
}

// Any claim forces the copy method, as with7zClaims can rewrite only sizes laid out one stream per
// member.
QByteArray sevenZipArchive(const QList<ArchiveMember>& members, SevenZipMethod method) {
    const bool claims = std::any_of(members.begin(), members.end(),
                                    [](const ArchiveMember& member) { return member.claimedSize >= 0; });
    // Set inside configure, which writtenByLibarchive calls before it returns.
    bool methodTaken = false;
    const QByteArray out = writtenByLibarchive(members, [&](struct archive* writer) {
        archive_write_set_format_7zip(writer);
        methodTaken = archive_write_set_options(
                          writer, sevenZipMethodOption(claims ? SevenZipMethod::Copy : method)) == ARCHIVE_OK;
    });
    // A method this libarchive cannot write gives no archive, rather than one of another method.
    if (!methodTaken) return QByteArray();
    // With claims, an empty array comes back if the header was not the expected shape.
    return claims ? with7zClaims(out, members) : out;
}

// "MZ" followed by size - 2 bytes of 0x90, so size counts the two letters.
QByteArray mzStub(qsizetype size) {
    QByteArray stub("MZ");
    stub.append(QByteArray(size - 2, '\x90'));
    return stub;
}

// Bitwise CRC-16, low bit first with polynomial 0xA001, starting at zero with no final inversion;
// an empty array gives 0.
quint16 crc16(const QByteArray& bytes) {
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// Bitwise CRC-32, low bit first with polynomial 0xEDB88320, starting from all ones and inverted at
// the end; an empty array gives 0.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Truncates any earlier file, and returns true only when every byte was written and flushed.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.flush();
}

} // namespace testsupport
