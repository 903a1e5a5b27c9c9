#include "archive/rar4name.h"

#include "support/cp932.h"

namespace arc {
namespace {

// RAR's compact form of a Unicode name, after the first part and its NUL: a
// high byte, then for each character two bits of a flag byte (a flag byte
// serves four characters and comes before them) saying how it is kept:
//   0  one byte, the character below 0x100;
//   1  one byte, the low byte under the high byte given first;
//   2  two bytes, low then high;
//   3  a run: a length byte and, when its top bit is set, a correction byte;
//      the run copies the bytes of the first part at the same places (plus
//      the correction, under the high byte).
// Decoding stops where the bytes end; nothing is read outside them.
QString decodeCompactUnicode(QByteArrayView stored, qsizetype encodedAt) {
    const QByteArrayView encoded = stored.sliced(encodedAt);
    // A real name's every character takes a byte of the first part at least,
    // so this bounds what the runs of a hostile name can make.
    const qsizetype maxChars = stored.size();
    const auto firstPart = [stored](qsizetype i) {
        return i < stored.size() ? quint8(stored[i]) : quint8(0);
    };
    QString name;
    qsizetype pos = 0;
    const char16_t high = char16_t(quint8(encoded[pos++]) << 8);
    quint8 flags = 0;
    int flagBits = 0;
    while (pos < encoded.size() && name.size() < maxChars) {
        if (flagBits == 0) {
            flags = quint8(encoded[pos++]);
            flagBits = 8;
        }
        const int mode = flags >> 6;
        flags = quint8(flags << 2);
        flagBits -= 2;
        const qsizetype left = encoded.size() - pos;
        if (mode == 0 && left >= 1) {
            name += QChar(char16_t(quint8(encoded[pos++])));
        } else if (mode == 1 && left >= 1) {
            name += QChar(char16_t(high | quint8(encoded[pos++])));
        } else if (mode == 2 && left >= 2) {
            name += QChar(char16_t(quint8(encoded[pos]) | quint8(encoded[pos + 1]) << 8));
            pos += 2;
        } else if (mode == 3 && left >= 1) {
            const quint8 length = quint8(encoded[pos++]);
            if (length & 0x80) {
                if (pos >= encoded.size()) break;
                const quint8 correction = quint8(encoded[pos++]);
                for (int n = (length & 0x7F) + 2; n > 0 && name.size() < maxChars; --n)
                    name += QChar(char16_t(high | quint8(firstPart(name.size()) + correction)));
            } else {
                for (int n = length + 2; n > 0 && name.size() < maxChars; --n)
                    name += QChar(char16_t(firstPart(name.size())));
            }
        } else {
            break;
        }
    }
    return name;
}

} // namespace

QString decodeRar4Name(QByteArrayView stored, bool unicodeFlag) {
    const qsizetype nul = stored.indexOf('\0');
    const QByteArrayView firstPart = nul < 0 ? stored : stored.first(nul);
    QString name;
    if (unicodeFlag && nul < 0)
        name = QString::fromUtf8(stored);
    else if (unicodeFlag && nul + 1 < stored.size())
        name = decodeCompactUnicode(stored, nul + 1);
    // A name is a C string: a NUL inside the Unicode form ends it.
    const qsizetype end = name.indexOf(QChar(0));
    if (end >= 0) name.truncate(end);
    // Without a Unicode form, or with one that holds nothing, the first part stands.
    if (name.isEmpty()) name = cp932::decodePlain(firstPart);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

} // namespace arc
