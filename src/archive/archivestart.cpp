#include "archive/archivestart.h"

#include "archive/headerbytes.h"

#include <string_view>

namespace arc {
namespace {

// The search reads the file a block at a time, so that its memory stays the
// same whatever the size of the file.
constexpr qint64 kScanBlockBytes = 64 * 1024;
// The fixed part of every header checked here fits in this, and each block is
// read with this much more so that a header found near its end is whole.
constexpr qint64 kHeadBytes = 64;
// Headers whose fixed fields look right are checked whole; a real program
// holds a few such look-alikes, and a file with more than this is not one
// worth searching further.
constexpr int kMaxCandidates = 256;
// A main header is read whole for its checksum; its size field is 16-bit
// in RAR 4 and never near this in RAR 5.
constexpr qint64 kMaxMainHeaderBytes = 64 * 1024;

struct StartRule {
    QByteArrayView marker;
    qint64 markerAt;                                // where the marker lies in the header
    bool (*plausible)(QByteArrayView head);         // the fixed fields, from up to kHeadBytes
    bool (*holds)(const ReadAt& readAt, qint64 at); // the whole header; null when the fields suffice
};

// --- RAR 4 and 5 ---------------------------------------------------------------

bool rarPlausible(QByteArrayView head) {
    constexpr int kMainHeader = 0x73;
    constexpr qint64 kMainHeaderBytes = 13;
    if (head.startsWith(kRar4Mark))
        return head.size() >= 14 && quint8(head[9]) == kMainHeader && le16(head, 12) >= kMainHeaderBytes;
    return head.startsWith(kRar5Mark) && head.size() >= kRar5Mark.size() + 4 + 2;
}

// RAR 4: the main header's checksum is the low half of the CRC-32 of the
// header after the checksum field.
bool rar4MainHeaderHolds(const ReadAt& readAt, qint64 at) {
    const qint64 headerAt = at + kRar4Mark.size();
    const QByteArray fixed = readAt(headerAt, 7);
    if (fixed.size() < 7) return false;
    const qint64 size = le16(fixed, 5);
    const QByteArray header = readAt(headerAt, size);
    return header.size() == size && (crc32(QByteArrayView(header).sliced(2)) & 0xFFFF) == le16(header, 0);
}

// RAR 5: a CRC-32, the header's size as a variable-length integer, and the
// header, type 1 for the main one; the CRC covers size and header.
bool rar5MainHeaderHolds(const ReadAt& readAt, qint64 at) {
    constexpr quint64 kMainBlock = 1;
    const qint64 blockAt = at + kRar5Mark.size();
    const QByteArray head = readAt(blockAt, 4 + 3); // the size takes three bytes at most
    qsizetype pos = 4;
    quint64 size = 0;
    if (!takeVint(head, pos, size) || size == 0 || size > quint64(kMaxMainHeaderBytes)) return false;
    const qint64 covered = (pos - 4) + qint64(size);
    const QByteArray block = readAt(blockAt + 4, covered);
    if (block.size() != covered || crc32(block) != le32(head, 0)) return false;
    qsizetype typeAt = pos - 4;
    quint64 type = 0;
    return takeVint(block, typeAt, type) && type == kMainBlock;
}

bool rarHolds(const ReadAt& readAt, qint64 at) {
    return readAt(at, kRar4Mark.size()) == kRar4Mark ? rar4MainHeaderHolds(readAt, at)
                                                     : rar5MainHeaderHolds(readAt, at);
}

// --- CAB -------------------------------------------------------------------------

// "MSCF", three reserved fields that are zero, version 1.3 (the only one
// there is), and the file table inside the cabinet.
bool cabPlausible(QByteArrayView head) {
    constexpr qint64 kHeaderBytes = 36;
    if (head.size() < kHeaderBytes || !head.startsWith("MSCF")) return false;
    const quint32 cabinetSize = le32(head, 8);
    const quint32 filesAt = le32(head, 16);
    return le32(head, 4) == 0 && le32(head, 12) == 0 && le32(head, 20) == 0 && quint8(head[24]) == 3 &&
           quint8(head[25]) == 1 && filesAt >= kHeaderBytes && filesAt < cabinetSize;
}

// --- LHA -------------------------------------------------------------------------

constexpr qsizetype kLhaLevelAt = 20;
constexpr qsizetype kLhaAttributeAt = 19;

// The fields libarchive checks first: "-lh0-" to "-lh7-", "-lhd-", LArc's
// "-lzs-", "-lz4-", "-lz5-" at level 0, and above level 0 the attribute 0x20.
bool lhaPlausible(QByteArrayView head) {
    if (head.size() < 22 || head[2] != '-' || head[3] != 'l' || head[6] != '-') return false;
    const char kind = head[4];
    const char method = head[5];
    const int level = quint8(head[kLhaLevelAt]);
    if (kind == 'z') return level == 0 && (method == 's' || method == '4' || method == '5');
    if (kind != 'h' || !((method >= '0' && method <= '7') || method == 'd')) return false;
    return level == 0 || (level <= 3 && quint8(head[kLhaAttributeAt]) == 0x20);
}

// Levels 0 and 1 keep a byte sum of the header; level 2 chains extension
// headers that must end inside the header's size (padding may follow them).
bool lhaHolds(const ReadAt& readAt, qint64 at) {
    constexpr qint64 kLevel2FixedBytes = 26;
    const QByteArray fixed = readAt(at, kLevel2FixedBytes);
    if (fixed.size() < 22) return false;
    const int level = quint8(fixed[kLhaLevelAt]);
    if (level <= 1) {
        const qint64 summed = quint8(fixed[0]);
        const QByteArray header = readAt(at + 2, summed);
        if (summed < 20 || header.size() != summed) return false;
        quint8 sum = 0;
        for (const char c : header)
            sum = quint8(sum + quint8(c));
        return sum == quint8(fixed[1]);
    }
    if (level == 3) return le16(fixed, 0) == 4; // level 3 begins with its word size
    if (fixed.size() < kLevel2FixedBytes) return false;
    const qint64 size = le16(fixed, 0);
    const QByteArray header = readAt(at, size);
    if (size < kLevel2FixedBytes || header.size() != size) return false;
    qint64 next = le16(header, 24);
    qint64 extensionAt = kLevel2FixedBytes;
    while (next != 0) {
        if (next < 3 || extensionAt + next > size) return false;
        extensionAt += next;
        next = le16(header, extensionAt - 2);
    }
    return true;
}

// --- 7z --------------------------------------------------------------------------

constexpr QByteArrayView k7zMark("7z\xBC\xAF\x27\x1C", 6);
// The start header: mark, version, the CRC-32 of the 20 bytes after it (where
// the header at the end of the archive lies, its size and its own CRC).
constexpr qint64 k7zStartHeaderBytes = 32;
constexpr qsizetype k7zStartCrcAt = 8;
constexpr qsizetype k7zCoveredAt = 12;

// Every 7z archive there is has major version 0.
bool sevenZipPlausible(QByteArrayView head) {
    return head.size() >= k7zStartHeaderBytes && head.startsWith(k7zMark) && head[6] == 0;
}

bool sevenZipHolds(const ReadAt& readAt, qint64 at) {
    const QByteArray start = readAt(at, k7zStartHeaderBytes);
    return start.size() == k7zStartHeaderBytes &&
           crc32(QByteArrayView(start).sliced(k7zCoveredAt)) == le32(start, k7zStartCrcAt);
}

const StartRule& ruleFor(Format format) {
    static const StartRule lha{"-l", 2, lhaPlausible, lhaHolds};
    static const StartRule cab{"MSCF", 0, cabPlausible, nullptr};
    static const StartRule rar{kRar4Mark.first(6), 0, rarPlausible, rarHolds}; // what both marks share
    static const StartRule sevenZip{k7zMark, 0, sevenZipPlausible, sevenZipHolds};
    switch (format) {
    case Format::Lha:
        return lha;
    case Format::Cab:
        return cab;
    case Format::SevenZip:
        return sevenZip;
    case Format::Rar:
    case Format::Zip:
        break;
    }
    return rar;
}

// Serves reads from the block in hand when it holds them, else from the file.
ReadAt servedFromBlock(const QByteArray& block, qint64 blockAt, const ReadAt& readAt) {
    return [&block, blockAt, &readAt](qint64 offset, qint64 length) {
        if (offset >= blockAt && length >= 0 && offset - blockAt + length <= block.size())
            return block.mid(offset - blockAt, length);
        return readAt(offset, length);
    };
}

} // namespace

qint64 findArchiveStart(Format format, const ReadAt& readAt, qint64 fileSize) {
    if (format == Format::Zip || readAt(0, 2) != "MZ") return 0;
    const StartRule& rule = ruleFor(format);
    int candidates = 0;
    for (qint64 blockAt = 0; blockAt < fileSize && blockAt < kMaxSfxStubBytes + rule.markerAt;
         blockAt += kScanBlockBytes) {
        const QByteArray block = readAt(blockAt, kScanBlockBytes + kHeadBytes);
        const ReadAt near = servedFromBlock(block, blockAt, readAt);
        // string_view's search runs memchr over the marker's first byte, which
        // is several times faster over megabytes than QByteArray's.
        const std::string_view bytes(block.constData(), std::size_t(block.size()));
        const std::string_view marker(rule.marker.data(), std::size_t(rule.marker.size()));
        for (std::size_t i = bytes.find(marker); i != std::string_view::npos && qint64(i) < kScanBlockBytes;
             i = bytes.find(marker, i + 1)) {
            const qint64 start = blockAt + qint64(i) - rule.markerAt;
            if (start >= kMaxSfxStubBytes) return 0;
            if (start < 2 || !rule.plausible(near(start, kHeadBytes))) continue;
            if (++candidates > kMaxCandidates) return 0;
            if (!rule.holds || rule.holds(near, start)) return start;
        }
        if (block.size() < kScanBlockBytes + kHeadBytes) break;
    }
    return 0;
}

} // namespace arc
