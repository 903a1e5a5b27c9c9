#include "chart/charttext.h"

#include "support/cp932.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace charttext {
namespace {

constexpr bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The first byte above 0x7F, or end; eight bytes at a time.
const char* firstHighByte(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) break;
    return p;
}

constexpr bool isContinuationByte(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The text up to its first NUL: chart text ends there.
QByteArrayView untilNul(QByteArrayView bytes) {
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) return bytes.first(nul);
    return bytes;
}

// Length of the longest prefix that is a decimal number: an optional sign,
// digits with an optional "." (at least one digit), an optional exponent.
// The decimal point is "." whatever the environment's locale says, as chart
// files are written the same way everywhere.
qsizetype decimalPrefixLength(const char* begin, const char* end) {
    const char* p = begin;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* digitsStart = p;
    while (p < end && isDigit(*p))
        ++p;
    qsizetype digits = p - digitsStart;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && isDigit(*p))
            ++p;
        digits += p - fraction;
    }
    if (digits == 0) return 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        const char* exponentDigits = q;
        while (q < end && isDigit(*q))
            ++q;
        if (q > exponentDigits) p = q;
    }
    return p - begin;
}

// The value of a decimal number text of the form above; nothing when it has no
// double-precision value (overflow).
std::optional<double> decimalValue(const char* begin, const char* end) {
    if (begin < end && *begin == '+') ++begin;
    double value = 0.0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

} // namespace

ChartBytes chartBytes(QByteArrayView file) {
    static constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
    if (file.startsWith(kByteOrderMark))
        return {untilNul(file.sliced(kByteOrderMark.size())), Encoding::Utf8};
    // Bytes up to the first one above 0x7F are ASCII and well-formed anyway.
    const char* end = file.data() + file.size();
    const char* high = firstHighByte(file.data(), end);
    const bool utf8 = high != end && QByteArrayView(high, end - high).isValidUtf8();
    return {untilNul(file), utf8 ? Encoding::Utf8 : Encoding::Cp932};
}

QString catalogueText(QByteArrayView bytes, Encoding encoding) {
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : cp932::decodeLossless(bytes);
}

QString nameText(QByteArrayView bytes, Encoding encoding) {
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : cp932::decode(bytes);
}

qsizetype cp932Width(const char* p, const char* end) {
    return cp932::isLeadByte(static_cast<unsigned char>(*p)) && end - p > 1 &&
                   isTrailByte(static_cast<unsigned char>(p[1]))
               ? 2
               : 1;
}

qsizetype utf8Width(const char* p, const char* end) {
    const auto lead = static_cast<unsigned char>(*p);
    const qsizetype width = lead >= 0xC2 && lead <= 0xDF   ? 2
                            : lead >= 0xE0 && lead <= 0xEF ? 3
                            : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                           : 1;
    // A file with a byte order mark may still hold broken sequences: each of
    // their bytes counts alone.
    if (end - p < width) return 1;
    for (qsizetype i = 1; i < width; ++i)
        if (!isContinuationByte(static_cast<unsigned char>(p[i]))) return 1;
    return width;
}

qsizetype charCount(const char* p, const char* end, Encoding encoding) {
    // Up to the first byte above 0x7F every byte is a character.
    const char* high = firstHighByte(p, end);
    qsizetype count = high - p;
    for (p = high; p < end; p += charWidth(p, end, encoding))
        ++count;
    return count;
}

bool startsWithWord(const char* p, const char* end, const char* word) {
    for (; *word; ++word, ++p)
        if (p == end || asciiUpper(*p) != *word) return false;
    return true;
}

bool isWord(const char* p, const char* end, const char* word) {
    if (!startsWithWord(p, end, word)) return false;
    p += std::strlen(word);
    if (p == end) return true;
    const char next = asciiUpper(*p);
    return !(next >= 'A' && next <= 'Z');
}

QByteArrayView valueFrom(const char* begin, const char* end, int position, Encoding encoding) {
    const char* value = skipChars(begin, end, position - 1, encoding);
    while (value < end && *value == ' ')
        ++value;
    while (end > value && end[-1] == ' ')
        --end;
    return QByteArrayView(value, end - value);
}

int leadingDigits(const char* p, const char* end) {
    int value = 0;
    for (; p < end && isDigit(*p); ++p)
        value = value * 10 + (*p - '0');
    return value;
}

int leadingHexDigits(const char* p, const char* end) {
    int value = 0;
    for (; p < end; ++p) {
        const char c = asciiUpper(*p);
        if (isDigit(c))
            value = value * 16 + (c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + (c - 'A' + 10);
        else
            break;
    }
    return value;
}

int base36Pair(const char* p, const char* end) {
    const auto digit = [](char c) {
        c = asciiUpper(c);
        return isDigit(c) ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
    };
    if (end - p != 2) return -1;
    const int high = digit(p[0]);
    const int low = digit(p[1]);
    return high < 0 || low < 0 ? -1 : high * 36 + low;
}

std::optional<double> headerNumber(QByteArrayView text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.isEmpty() || decimalPrefixLength(begin, end) != text.size()) return std::nullopt;
    return decimalValue(begin, end);
}

std::optional<double> leadingNumber(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    const qsizetype length = decimalPrefixLength(begin, end);
    if (length == 0) return 0.0;
    return decimalValue(begin, begin + length);
}

std::optional<float> toSingle(std::optional<double> value) {
    if (!value || std::fabs(*value) > double(FLT_MAX)) return std::nullopt;
    return float(*value);
}

ChannelLine splitChannelLine(const char* begin, const char* end, Encoding encoding) {
    const char* measureEnd = skipChars(begin, end, 3, encoding);
    const char* channelEnd = skipChars(measureEnd, end, 2, encoding);
    return {leadingDigits(begin, measureEnd), leadingDigits(measureEnd, channelEnd),
            skipChars(channelEnd, end, 1, encoding)};
}

} // namespace charttext
