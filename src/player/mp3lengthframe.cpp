#include "player/mp3lengthframe.h"

#include <QByteArray>
#include <QFile>

namespace modDirectX {
namespace {

// "ID3", version, flags, and the tag's size after this header as four
// bytes of seven bits; a footer of the same size may follow the tag.
constexpr qint64 kId3HeaderBytes = 10;
constexpr quint8 kId3FooterFlag = 0x10;
// mpg123 passes over a little junk before the first frame; a file whose first
// frame lies further on is not worth searching.
constexpr qint64 kFrameSearchBytes = 64 * 1024;
// The frame header, the side information (32 bytes at most), then "Xing" or
// "Info", its flags and the frame count.
constexpr qsizetype kFrameHeaderBytes = 4;
constexpr qsizetype kLengthFieldsBytes = 12;
constexpr qint64 kLengthFrameBytes = kFrameHeaderBytes + 32 + kLengthFieldsBytes;
constexpr quint32 kFramesFlag = 0x0001;

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

qint64 id3TagBytes(const QByteArray& header) {
    if (header.size() < kId3HeaderBytes || !header.startsWith("ID3")) return 0;
    qint64 size = 0;
    for (qsizetype i = 6; i < kId3HeaderBytes; ++i)
        size = size << 7 | (quint8(header[i]) & 0x7F);
    const bool footer = quint8(header[5]) & kId3FooterFlag;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

// A Layer III frame header: the sync bits, a version that exists, a bitrate
// from the table and a sampling rate that exists.
bool isLayer3Header(const QByteArray& bytes, qsizetype at) {
    const quint8 b0 = quint8(bytes[at]), b1 = quint8(bytes[at + 1]), b2 = quint8(bytes[at + 2]);
    const int version = (b1 >> 3) & 3;
    const int layer = (b1 >> 1) & 3;
    const int bitrate = b2 >> 4;
    const int rate = (b2 >> 2) & 3;
    return b0 == 0xFF && (b1 & 0xE0) == 0xE0 && version != 1 && layer == 1 && bitrate != 0 && bitrate != 15 &&
           rate != 3;
}

// What mpg123 looks for: after the side information, which must be zero
// apart from its first two bytes, "Xing" or "Info" with a frame count.
bool givesLength(const QByteArray& bytes, qsizetype at) {
    const bool mpeg1 = ((quint8(bytes[at + 1]) >> 3) & 3) == 3;
    const bool mono = (quint8(bytes[at + 3]) >> 6) == 3;
    const qsizetype sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const qsizetype body = at + kFrameHeaderBytes;
    if (body + sideInfo + kLengthFieldsBytes > bytes.size()) return false;
    for (qsizetype i = 2; i < sideInfo; ++i)
        if (bytes[body + i] != 0) return false;
    const QByteArrayView tag = QByteArrayView(bytes).sliced(body + sideInfo, 4);
    if (tag != "Xing" && tag != "Info") return false;
    return (bigEndian32(bytes, body + sideInfo + 4) & kFramesFlag) &&
           bigEndian32(bytes, body + sideInfo + 8) > 0;
}

} // namespace

bool mp3HasLengthFrame(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 start = id3TagBytes(file.read(kId3HeaderBytes));
    if (!file.seek(start)) return false;
    const QByteArray window = file.read(kFrameSearchBytes + kLengthFrameBytes);
    for (qsizetype at = 0; at + kFrameHeaderBytes <= window.size() && at < kFrameSearchBytes; ++at)
        if (isLayer3Header(window, at)) return givesLength(window, at);
    return false;
}

} // namespace modDirectX
