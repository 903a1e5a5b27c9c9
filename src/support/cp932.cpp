#include "support/cp932.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <utility>
#include <vector>

namespace cp932 {
namespace {

constexpr char16_t kInvalid = 0xFFFD;
constexpr char16_t kUtf8MarkCharacter = 0xFEFF;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// What the encoding table holds for a form mark: above every real code, whose
// lead bytes end at 0xFC.
constexpr quint16 kFormMarkCode = 0xFF00;

constexpr unsigned char leadOfFormMark(char16_t mark) {
    return static_cast<unsigned char>(0x80 | (mark & 0x7F));
}

struct IconvClose {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Iconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

// Both directions as flat tables, built once from the C library's converter so
// that decoding a list file is a table lookup per character rather than a call
// into a general converter per text.
struct Tables {
    std::array<char16_t, 256> single{};       // one-byte characters; U+FFFD when none
    std::array<char16_t, 256> keptSingle{};   // the same with an escaped byte for none
    std::array<char16_t, 65536> pair{};       // lead << 8 | trail; 0 when not a character
    std::array<quint16, 65536> fromUnicode{}; // 0 when not encodable; < 0x100 means one byte
    // Double-byte codes that are not the form encode writes for their character.
    std::bitset<65536> otherForm;
    // The same forms by character and lead byte (u << 8 | lead), with their trail byte; sorted.
    std::vector<std::pair<quint32, unsigned char>> otherForms;

    Tables() {
        const Iconv toUtf16(iconv_open("UTF-16LE", "CP932"));
        const Iconv fromUtf16(iconv_open("CP932", "UTF-16LE"));
        for (int b = 0; b < 256; ++b)
            single[b] = cp932::isLeadByte(static_cast<unsigned char>(b)) ? kInvalid
                                                                         : convertOne(toUtf16.get(), b, -1);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t u = convertOne(toUtf16.get(), lead, trail);
                pair[(lead << 8) | trail] = u == kInvalid ? 0 : u;
            }
        }
        for (int b = 0; b < 0x80; ++b)
            fromUnicode[b] = static_cast<quint16>(b);
        // The converter decides which of several byte forms a character takes
        // (NEC and IBM rows repeat some characters), so ask it for each one.
        auto reverse = [&](char16_t u) {
            if (u == kInvalid || u < 0x80 || fromUnicode[u] != 0) return;
            fromUnicode[u] = encodeOne(fromUtf16.get(), u);
        };
        for (char16_t u : single)
            reverse(u);
        for (char16_t u : pair)
            if (u != 0) reverse(u);
        for (int b = 0; b < 256; ++b)
            keptSingle[b] = single[b] == kInvalid ? escapedByte(static_cast<unsigned char>(b)) : single[b];
        for (int b = 0x80; b <= 0xFF; ++b)
            fromUnicode[escapedByte(static_cast<unsigned char>(b))] = static_cast<quint16>(b);
        for (char16_t mark = 0xDC01; mark <= 0xDC7F; ++mark)
            fromUnicode[mark] = kFormMarkCode;
        // A double-byte form that is not the one written for its character is
        // an other form. Their characters are all written in two bytes too,
        // which lets the writer put one form over the other.
        for (int code = 0; code < 0x10000; ++code) {
            const char16_t u = pair[code];
            if (u == 0 || fromUnicode[u] == code || fromUnicode[u] < 0x100) continue;
            otherForm.set(size_t(code));
            otherForms.emplace_back(quint32(u) << 8 | quint32(code >> 8), static_cast<unsigned char>(code));
        }
        std::sort(otherForms.begin(), otherForms.end());
    }

    // The double-byte code of u in its form that begins with lead; 0 when it has none.
    quint16 otherFormOf(char16_t u, unsigned char lead) const {
        const quint32 key = quint32(u) << 8 | lead;
        const auto it = std::lower_bound(otherForms.begin(), otherForms.end(), key,
                                         [](const auto& form, quint32 k) { return form.first < k; });
        if (it == otherForms.end() || it->first != key) return 0;
        return static_cast<quint16>(lead << 8 | it->second);
    }

    // Writes the text in code page 932 and gives the byte count, or -1 when a
    // character has no code-page-932 form.
    qsizetype writeCp932(QStringView text, char* dst) const {
        const char16_t* src = text.utf16();
        qsizetype o = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (src[i] < 0x80) {
                // Runs of ASCII (paths above all) go four units at a time.
                while (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && i + 4 <= text.size()) {
                    quint64 four;
                    std::memcpy(&four, src + i, sizeof four);
                    if (four & 0xFF80FF80FF80FF80u) break;
                    const quint32 bytes = quint32((four & 0xFF) | ((four >> 8) & 0xFF00) |
                                                  ((four >> 16) & 0xFF0000) | ((four >> 24) & 0xFF000000));
                    std::memcpy(dst + o, &bytes, sizeof bytes);
                    o += 4;
                    i += 4;
                }
                if (i == text.size()) break;
                if (src[i] < 0x80) {
                    dst[o++] = static_cast<char>(src[i]);
                    continue;
                }
            }
            const char16_t u = src[i];
            const quint16 code = fromUnicode[u];
            if (code == 0) return -1;
            if (code < 0x100) {
                dst[o++] = static_cast<char>(code);
            } else if (code != kFormMarkCode) {
                dst[o++] = static_cast<char>(code >> 8);
                dst[o++] = static_cast<char>(code & 0xFF);
            } else if (i > 0) {
                // The character before was read in another form: write that one
                // over the form just written. A mark after anything else is dropped.
                const quint16 other = otherFormOf(src[i - 1], leadOfFormMark(u));
                if (other != 0) {
                    dst[o - 2] = static_cast<char>(other >> 8);
                    dst[o - 1] = static_cast<char>(other & 0xFF);
                }
            }
        }
        return o;
    }

    // The length of the longest start of a code-page-932 text's bytes that
    // ends on a character and fits in maxBytes.
    qsizetype cp932Cut(QStringView text, qsizetype maxBytes) const {
        qsizetype length = 0;
        for (QChar c : text) {
            const quint16 code = c.unicode() < 0x80 ? c.unicode() : fromUnicode[c.unicode()];
            const qsizetype width = code < 0x100 ? 1 : code == kFormMarkCode ? 0 : 2;
            if (length + width > maxBytes) break;
            length += width;
        }
        return length;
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

// Code page 932 without the EF BB BF rule. Lossless keeps undecodable bytes
// as escaped bytes and marks characters read in another form; otherwise they
// become U+FFFD and nothing is marked.
template <bool Lossless> QString decodeCp932(QByteArrayView bytes) {
    const Tables& t = tables();
    // One unit per byte at most: a double-byte character with its form mark
    // takes two.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype o = 0;
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII (paths, most of many titles) are copied without
        // lookups, eight bytes at a time where they can be.
        while (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && i + 8 <= n) {
            quint64 eight;
            std::memcpy(&eight, src + i, sizeof eight);
            if (eight & 0x8080808080808080u) break;
            for (int half = 0; half < 2; ++half) {
                // Four bytes become four 16-bit units.
                quint64 units = (eight >> (32 * half)) & 0xFFFFFFFFu;
                units = (units | (units << 16)) & 0x0000FFFF0000FFFFu;
                units = (units | (units << 8)) & 0x00FF00FF00FF00FFu;
                std::memcpy(dst + o + 4 * half, &units, sizeof units);
            }
            o += 8;
            i += 8;
        }
        while (i < n && src[i] < 0x80)
            dst[o++] = src[i++];
        if (i == n) break;
        const unsigned char b = src[i];
        const unsigned code = i + 1 < n ? unsigned(b) << 8 | src[i + 1] : 0;
        if (isLeadByte(b) && t.pair[code] != 0) {
            dst[o++] = t.pair[code];
            if (Lossless && t.otherForm[code]) dst[o++] = formMark(b);
            i += 2;
        } else {
            // A byte of its own; a lead byte whose trail does not complete it
            // stands alone too, and its trail byte is read afresh.
            dst[o++] = Lossless ? t.keptSingle[b] : t.single[b];
            ++i;
        }
    }
    out.truncate(o);
    return out;
}

// The length of the well-formed UTF-8 sequence at p (no overlong form, no
// surrogate, nothing above U+10FFFF) with its code point; 0 when there is none.
int utf8Sequence(const unsigned char* p, qsizetype left, char32_t& cp) {
    const unsigned char b = p[0];
    int length = 0;
    char32_t least = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (left < length) return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (p[k] & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// UTF-8 whose stray bytes are kept as escaped bytes. Only the first byte of a
// broken sequence is taken, so a broken byte never swallows the character
// after it.
QString decodeUtf8Lossless(QByteArrayView bytes) {
    // A unit per byte at most: a four-byte sequence gives two.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int length = utf8Sequence(src + i, bytes.size() - i, cp);
        if (length == 0) {
            dst[o++] = escapedByte(src[i++]);
            continue;
        }
        i += length;
        if (cp >= 0x10000) {
            dst[o++] = QChar::highSurrogate(cp);
            dst[o++] = QChar::lowSurrogate(cp);
        } else {
            dst[o++] = char16_t(cp);
        }
    }
    out.truncate(o);
    return out;
}

QStringView withoutLeadingUtf8Marks(QStringView text) {
    while (!text.isEmpty() && text.front() == kUtf8MarkCharacter)
        text = text.sliced(1);
    return text;
}

void appendUtf8(char* dst, qsizetype& o, char32_t cp) {
    if (cp < 0x80) {
        dst[o++] = char(cp);
    } else if (cp < 0x800) {
        dst[o++] = char(0xC0 | cp >> 6);
        dst[o++] = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        dst[o++] = char(0xE0 | cp >> 12);
        dst[o++] = char(0x80 | (cp >> 6 & 0x3F));
        dst[o++] = char(0x80 | (cp & 0x3F));
    } else {
        dst[o++] = char(0xF0 | cp >> 18);
        dst[o++] = char(0x80 | (cp >> 12 & 0x3F));
        dst[o++] = char(0x80 | (cp >> 6 & 0x3F));
        dst[o++] = char(0x80 | (cp & 0x3F));
    }
}

// The UTF-8 form of a text, behind the mark when writeMark is set (else the
// text's own leading U+FEFF stands for it). Escaped bytes are written as
// themselves, form marks are dropped (UTF-8 has one form per character), and
// a broken surrogate becomes U+FFFD. Cut after the last character that fits
// in maxBytes when that is >= 0.
QByteArray toUtf8Form(QStringView text, bool writeMark, qsizetype maxBytes) {
    // Three bytes per unit at most (a pair of units makes four).
    QByteArray out(3 + text.size() * 3, Qt::Uninitialized);
    char* dst = out.data();
    const qsizetype limit = maxBytes < 0 ? out.size() : maxBytes;
    qsizetype o = 0;
    if (writeMark) {
        std::memcpy(dst, kUtf8Mark, 3);
        o = 3;
    }
    qsizetype fit = o <= limit ? o : 0;
    for (qsizetype i = 0; i < text.size() && o <= limit; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUtf8(dst, o, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (isEscapedByte(c.unicode())) {
            dst[o++] = static_cast<char>(c.unicode() & 0xFF);
        } else if (!isFormMark(c.unicode())) {
            appendUtf8(dst, o, c.isSurrogate() ? kInvalid : c.unicode());
        }
        if (o <= limit) fit = o;
    }
    out.truncate(fit);
    return out;
}

// A text that begins with U+FEFF: when the rest would be written in code page
// 932, its U+FEFF stands for the mark of a UTF-8 text (as decodeLossless
// reads such a text); otherwise it is written behind a mark like any text
// outside code page 932.
QByteArray encodeFromUtf8Mark(QStringView text, qsizetype maxBytes) {
    return toUtf8Form(text, !canEncode(withoutLeadingUtf8Marks(text)), maxBytes);
}

} // namespace

QString decodePlain(QByteArrayView bytes) {
    return decodeCp932<false>(bytes);
}

QString decode(QByteArrayView bytes) {
    if (startsWithUtf8Mark(bytes)) return QString::fromUtf8(bytes.sliced(3));
    return decodePlain(bytes);
}

QString decodeLossless(QByteArrayView bytes) {
    if (!startsWithUtf8Mark(bytes)) return decodeCp932<true>(bytes);
    QString text = decodeUtf8Lossless(bytes.sliced(3));
    // Written back without a mark, a text that code page 932 can hold would
    // come back as code page 932; the U+FEFF in front keeps the mark.
    if (canEncode(withoutLeadingUtf8Marks(text))) text.prepend(QChar(kUtf8MarkCharacter));
    return text;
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
    if (!text.isEmpty() && text.front() == kUtf8MarkCharacter) return encodeFromUtf8Mark(text, maxBytes);
    const Tables& t = tables();
    // Two bytes per character at most; writing through a pointer keeps a
    // list file of a hundred thousand entries quick to save.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    const qsizetype written = t.writeCp932(text, out.data());
    // Not a code-page-932 text: keep it whole as marked UTF-8.
    if (written < 0) return toUtf8Form(text, true, maxBytes);
    out.truncate(maxBytes >= 0 && written > maxBytes ? t.cp932Cut(text, maxBytes) : written);
    return out;
}

qsizetype encodeInto(QStringView text, char* out, qsizetype maxBytes) {
    if (text.isEmpty() || text.front() != kUtf8MarkCharacter) {
        const Tables& t = tables();
        const qsizetype written = t.writeCp932(text, out);
        if (written >= 0) return maxBytes >= 0 && written > maxBytes ? t.cp932Cut(text, maxBytes) : written;
    }
    // Texts outside code page 932 are few; they take the general way.
    const QByteArray encoded = encode(text, maxBytes);
    std::memcpy(out, encoded.constData(), size_t(encoded.size()));
    return encoded.size();
}

} // namespace cp932
