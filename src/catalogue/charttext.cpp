/*
 * Implements the byte-level reading that charttext.h declares: character widths under code page
 * 932, positions and counts in characters, header values, and decimal and hexadecimal numbers.
 * Number reading has two steps: decimalPrefixLength measures the text by the chart format's own
 * grammar, and decimalValue converts exactly that span with std::from_chars, so the locale never
 * enters. charCount skips the character walk when no byte has its top bit set.
 */
#include "catalogue/charttext.h"

#include "support/cp932.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace charttext {
namespace {

// The second byte of a double-byte character lies in 0x40–0x7E or 0x80–0xFC; 0x7F is not one.
constexpr bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

bool hasHighByte(const char* p, const char* end) {
    // ORs the text eight bytes at a time into one word. The mask tests every byte lane, so byte
    // order does not matter. memcpy avoids an unaligned read.
    quint64 seen = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        seen |= word;
    }
    for (; p < end; ++p)
        seen |= static_cast<unsigned char>(*p);
    return (seen & 0x8080808080808080ULL) != 0;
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
    // std::from_chars does not accept a leading '+', so it is stepped over here.
    if (begin < end && *begin == '+') ++begin;
    double value = 0.0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    // The whole span must convert. A value out of double range, such as "1e400", reports an error
    // and gives nothing.
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

} // namespace

// p must be before end. A lead byte that is the last byte, or that is followed by a byte that is
// no trail byte, counts as one character.
qsizetype charWidth(const char* p, const char* end) {
    return cp932::isLeadByte(static_cast<unsigned char>(*p)) && end - p > 1 &&
                   isTrailByte(static_cast<unsigned char>(p[1]))
               ? 2
               : 1;
}

const char* skipChars(const char* p, const char* end, qsizetype count) {
    for (; count > 0 && p < end; --count)
        p += charWidth(p, end);
    return p;
}

qsizetype charCount(const char* p, const char* end) {
    // With no high byte, every byte is one character: "01020304" gives 8 without a walk.
    if (!hasHighByte(p, end)) return end - p;
    qsizetype count = 0;
    for (; p < end; p += charWidth(p, end))
        ++count;
    return count;
}

bool startsWithWord(const char* p, const char* end, const char* word) {
    // Only the text side is upper-cased, so word must already be upper case. Only a prefix is
    // checked, so "TITLEX" also matches "TITLE".
    for (; *word; ++word, ++p)
        if (p == end || asciiUpper(*p) != *word) return false;
    return true;
}

QByteArrayView valueFrom(const char* begin, const char* end, int position) {
    // position is 1-based. For the body "TITLE  Song " at position 7, six characters are skipped
    // and the spaces are trimmed, which gives "Song".
    const char* value = skipChars(begin, end, position - 1);
    while (value < end && *value == ' ')
        ++value;
    while (end > value && end[-1] == ' ')
        --end;
    return QByteArrayView(value, end - value);
}

int leadingDigits(const char* p, const char* end) {
    int value = 0;
    // Accumulates decimal digits until the first other character: "12A" gives 12.
    for (; p < end && isDigit(*p); ++p)
        value = value * 10 + (*p - '0');
    return value;
}

int leadingHexDigits(const char* p, const char* end) {
    // "1A" gives 26; "ZZ" gives 0.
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

std::optional<double> headerNumber(QByteArrayView text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Any character after the number rejects the text: "120" gives 120, but "120 BPM" gives
    // nothing, because the prefix covers 3 of its 7 characters.
    if (text.isEmpty() || decimalPrefixLength(begin, end) != text.size()) return std::nullopt;
    return decimalValue(begin, end);
}

std::optional<double> leadingNumber(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    const qsizetype length = decimalPrefixLength(begin, end);
    // Text with no number gives 0 rather than nothing; only an overflowing number gives nothing.
    if (length == 0) return 0.0;
    return decimalValue(begin, begin + length);
}

std::optional<float> toSingle(std::optional<double> value) {
    // Values beyond FLT_MAX in either sign give nothing instead of an infinite float.
    if (!value || std::fabs(*value) > double(FLT_MAX)) return std::nullopt;
    return float(*value);
}

ChannelLine splitChannelLine(const char* begin, const char* end) {
    // "00111:0101" gives measure 1, channel 11 and the data "0101", after the one separator is
    // skipped.
    const char* measureEnd = skipChars(begin, end, 3);
    const char* channelEnd = skipChars(measureEnd, end, 2);
    return {leadingDigits(begin, measureEnd), leadingDigits(measureEnd, channelEnd),
            skipChars(channelEnd, end, 1)};
}

QByteArrayView untilNul(QByteArrayView bytes) {
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) return bytes.first(nul);
    return bytes;
}

} // namespace charttext
