#include "support/cp932.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace cp932 {
namespace {

constexpr char16_t kInvalid = 0xFFFD;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

// Both directions as flat tables, built once from the C library's converter so
// that decoding a list file is a table lookup per character rather than a call
// into a general converter per text.
struct Tables {
    std::array<char16_t, 256> single{};       // one-byte characters
    std::array<char16_t, 65536> pair{};       // lead << 8 | trail; 0 when not a character
    std::array<quint16, 65536> fromUnicode{}; // 0 when not encodable; < 0x100 means one byte

    Tables() {
        iconv_t toUtf16 = iconv_open("UTF-16LE", "CP932");
        iconv_t fromUtf16 = iconv_open("CP932", "UTF-16LE");
        for (int b = 0; b < 256; ++b)
            single[b] =
                cp932::isLeadByte(static_cast<unsigned char>(b)) ? kInvalid : convertOne(toUtf16, b, -1);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t u = convertOne(toUtf16, lead, trail);
                pair[(lead << 8) | trail] = u == kInvalid ? 0 : u;
            }
        }
        for (int b = 0; b < 0x80; ++b)
            fromUnicode[b] = static_cast<quint16>(b);
        // The converter decides which of several byte forms a character takes
        // (NEC and IBM rows repeat some characters), so ask it for each one.
        auto reverse = [&](char16_t u) {
            if (u == kInvalid || u < 0x80 || fromUnicode[u] != 0) return;
            fromUnicode[u] = encodeOne(fromUtf16, u);
        };
        for (char16_t u : single)
            reverse(u);
        for (char16_t u : pair)
            if (u != 0) reverse(u);
        iconv_close(toUtf16);
        iconv_close(fromUtf16);
    }

    static char16_t convertOne(iconv_t cd, int first, int second) {
        char in[2] = {static_cast<char>(first), static_cast<char>(second)};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = second < 0 ? 1 : 2;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
            sizeof out - outLeft != 2)
            return kInvalid;
        return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1])
                                                                              << 8);
    }

    static quint16 encodeOne(iconv_t cd, char16_t u) {
        char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = 2;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
        const size_t n = sizeof out - outLeft;
        if (n == 1) return static_cast<unsigned char>(out[0]);
        if (n == 2)
            return static_cast<quint16>(static_cast<unsigned char>(out[0]) << 8 |
                                        static_cast<unsigned char>(out[1]));
        return 0;
    }
};

const Tables& tables() {
    static const std::unique_ptr<Tables> built = std::make_unique<Tables>();
    return *built;
}

bool startsWithUtf8Mark(QByteArrayView bytes) {
    return bytes.size() >= 3 && std::memcmp(bytes.data(), kUtf8Mark, 3) == 0;
}

// Length of the longest prefix of at most maxBytes that ends on a character boundary.
qsizetype cutCp932(const QByteArray& bytes, qsizetype maxBytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype width = isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + width > maxBytes) break;
        i += width;
    }
    return i;
}

qsizetype cutUtf8(const QByteArray& bytes, qsizetype maxBytes) {
    if (bytes.size() <= maxBytes) return bytes.size();
    qsizetype i = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (i > 0 && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

} // namespace

QString decodePlain(QByteArrayView bytes) {
    const Tables& t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = src[i];
        if (b < 0x80) {
            dst[o++] = b;
        } else if (isLeadByte(b) && i + 1 < n) {
            const char16_t u = t.pair[(b << 8) | src[i + 1]];
            if (u != 0) {
                dst[o++] = u;
                ++i;
            } else {
                dst[o++] = kInvalid;
            }
        } else {
            dst[o++] = t.single[b];
        }
    }
    out.truncate(o);
    return out;
}

QString decode(QByteArrayView bytes) {
    if (startsWithUtf8Mark(bytes)) return QString::fromUtf8(bytes.sliced(3));
    return decodePlain(bytes);
}

bool canEncode(QStringView text) {
    const Tables& t = tables();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && t.fromUnicode[u] == 0) return false;
    }
    return true;
}

QByteArray encode(QStringView text, qsizetype maxBytes) {
    const Tables& t = tables();
    // Two bytes per character at most; writing through a pointer keeps a
    // list file of a hundred thousand entries quick to save.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* dst = out.data();
    qsizetype o = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            dst[o++] = static_cast<char>(u);
            continue;
        }
        const quint16 code = t.fromUnicode[u];
        if (code == 0) {
            // Not a code-page-932 text: keep it whole as marked UTF-8.
            QByteArray utf8 = QByteArray(reinterpret_cast<const char*>(kUtf8Mark), 3) + text.toUtf8();
            if (maxBytes >= 0) utf8.truncate(maxBytes < 3 ? 0 : cutUtf8(utf8, maxBytes));
            return utf8;
        }
        if (code < 0x100) {
            dst[o++] = static_cast<char>(code);
        } else {
            dst[o++] = static_cast<char>(code >> 8);
            dst[o++] = static_cast<char>(code & 0xFF);
        }
    }
    out.truncate(o);
    if (maxBytes >= 0 && out.size() > maxBytes) out.truncate(cutCp932(out, maxBytes));
    return out;
}

} // namespace cp932
