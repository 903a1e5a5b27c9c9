#pragma once
// What the readers of archive headers share: little-endian numbers, RAR 5's
// variable-length integers, CRC-32 and the marks that begin a RAR archive.
// The callers check that the bytes are there before they read a number.

#include <QByteArrayView>
#include <array>

namespace arc {

inline constexpr QByteArrayView kRar4Mark("Rar!\x1a\x07\x00", 7);
inline constexpr QByteArrayView kRar5Mark("Rar!\x1a\x07\x01\x00", 8);

inline quint64 littleEndian(QByteArrayView b, qsizetype at, int width) {
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | quint8(b[at + i]);
    return value;
}
inline quint16 le16(QByteArrayView b, qsizetype at) {
    return quint16(littleEndian(b, at, 2));
}
inline quint32 le32(QByteArrayView b, qsizetype at) {
    return quint32(littleEndian(b, at, 4));
}
inline quint64 le64(QByteArrayView b, qsizetype at) {
    return littleEndian(b, at, 8);
}

// A RAR 5 variable-length integer (seven bits a byte, low first) at `at`,
// which moves past it; false when the bytes end first or it runs past ten bytes.
inline bool takeVint(QByteArrayView b, qsizetype& at, quint64& value) {
    value = 0;
    for (int shift = 0; shift < 70 && at < b.size(); shift += 7) {
        const quint8 byte = quint8(b[at++]);
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

// CRC-32 as ZIP and RAR store it (reflected, polynomial 0xEDB88320).
inline quint32 crc32(QByteArrayView bytes) {
    static constexpr std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            entries[i] = crc;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = table[(crc ^ quint8(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace arc
