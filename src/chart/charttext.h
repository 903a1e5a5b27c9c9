#pragma once
// Reading the text of a BMS chart on its bytes: its encoding, its "#" lines,
// the character positions and the numbers inside them. The catalogue's header
// scan and the player's chart loader read charts by the same rules, so they
// share these pieces.
//
// A chart is code page 932 or UTF-8. In both, "#", CR, LF and digits are never
// part of a multi-byte character, so lines, command words (which follow the
// "#") and numbers are found without decoding. Where the format counts
// characters (value positions, lengths of channel data) a multi-byte character
// counts as one.

#include "chart/chartevent.h"
#include "support/rounding.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <limits>
#include <optional>

namespace charttext {

// Charts in circulation are at most a few megabytes. A bigger file that calls
// itself a chart is not read (nor taken out of its archive), so that one stray
// file cannot take the memory of the machine.
inline constexpr qint64 kMaxChartBytes = 64 * 1024 * 1024;

// ---- encoding ---------------------------------------------------------------

enum class Encoding { Cp932, Utf8 };

// The text of a chart file and the encoding of all of it, decided once per
// file: a file that begins with the UTF-8 byte order mark is UTF-8, and so is
// one whose bytes are all well-formed UTF-8 with at least one above 0x7F
// (looked at whole, also after a NUL). Anything else is code page 932, as
// charts always were; a text of ASCII alone reads the same either way.
struct ChartBytes {
    QByteArrayView text; // after the byte order mark, up to the first NUL
    Encoding encoding = Encoding::Cp932;
};
ChartBytes chartBytes(QByteArrayView file);

// A text value for the catalogue. A code-page-932 text keeps every byte, so
// that the list file gets the chart's very bytes back.
QString catalogueText(QByteArrayView bytes, Encoding encoding);
// A name the player looks for among files (keysounds, MIDI) or shows.
QString nameText(QByteArrayView bytes, Encoding encoding);

// ---- characters -------------------------------------------------------------

// Width in bytes of a character that begins with a byte above 0x7F.
qsizetype cp932Width(const char* p, const char* end);
qsizetype utf8Width(const char* p, const char* end);

// Width of the character at p. In code page 932 a lead byte followed by a
// trail byte is one double-byte character; in UTF-8 a well-formed sequence is
// one character. Anything else is one byte.
inline qsizetype charWidth(const char* p, const char* end, Encoding encoding) {
    if (static_cast<unsigned char>(*p) < 0x80) return 1;
    return encoding == Encoding::Utf8 ? utf8Width(p, end) : cp932Width(p, end);
}
// The position count characters further on, or end.
inline const char* skipChars(const char* p, const char* end, qsizetype count, Encoding encoding) {
    for (; count > 0 && p < end; --count)
        p += charWidth(p, end, encoding);
    return p;
}
// Number of characters in the range.
qsizetype charCount(const char* p, const char* end, Encoding encoding);

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// True when the text begins with the (upper-case) word, letters compared
// without regard to case.
bool startsWithWord(const char* p, const char* end, const char* word);

// True when the text begins with the word and no letter follows it, so that
// "IF" is not taken for the start of "IFS".
bool isWord(const char* p, const char* end, const char* word);

// The value of a header line from a 1-based character position on, without
// its leading and trailing spaces. The positions assume one separator after
// the command word, so "#TITLE x" and "#TITLE:x" both give x.
QByteArrayView valueFrom(const char* begin, const char* end, int position, Encoding encoding);

// ---- numbers ----------------------------------------------------------------

// Decimal value of the leading digits; the first other character ends it.
int leadingDigits(const char* p, const char* end);
// Value of the leading hexadecimal digits (either case); the first other
// character ends it, so a text that starts with none gives 0.
int leadingHexDigits(const char* p, const char* end);
// Two base-36 digits (0-9, A-Z in either case) as 0..1295, or -1 when the
// range is not two such digits.
int base36Pair(const char* p, const char* end);

// A header value as a number: the whole text must be one; nothing otherwise.
std::optional<double> headerNumber(QByteArrayView text);
// The number at the start of a channel's data, after blanks; 0 when there is none.
std::optional<double> leadingNumber(const char* begin, const char* end);
// The number as single precision; nothing when it does not fit.
std::optional<float> toSingle(std::optional<double> value);

// Rounds halves to even and stores the result when it fits the field; a text
// that is no number or does not fit leaves the field as it was.
template <typename Field> void assignWhole(std::optional<double> value, Field& field) {
    if (!value) return;
    const double rounded = roundHalfEven(*value);
    if (rounded >= double(std::numeric_limits<Field>::min()) &&
        rounded <= double(std::numeric_limits<Field>::max()))
        field = Field(rounded);
}

// ---- channel lines ----------------------------------------------------------

// mmmcc:data — three characters of measure, two of channel, a separator, data.
struct ChannelLine {
    int measure = 0; // the leading digits of the first three characters
    int channel = 0; // the leading digits of the next two (channel 1A counts as 1)
    const char* data = nullptr;
};
ChannelLine splitChannelLine(const char* begin, const char* end, Encoding encoding);

// One object of a channel line.
struct Object {
    int position = 0; // in the measure, in 192nds
    int hex = 0;      // the leading hexadecimal digits of its two characters
    int base36 = -1;  // its two characters in base 36, or -1 when they are not two such digits
};

// Object data: two characters per slot, the slots spread evenly over the 192
// ticks of a measure; a trailing odd character is ignored. Calls
// object(Object) for every slot but "00", which keeps its place and holds
// nothing. The slot width is a single-precision value; its product with the
// slot number is taken in double precision and rounded.
template <typename Handler>
void forEachObject(const char* data, const char* end, Encoding encoding, Handler&& object) {
    const qsizetype slotCount = charCount(data, end, encoding) / 2;
    if (slotCount == 0) return;
    const float width = float(double(kTicksPerMeasure) / double(slotCount));
    const char* pair = data;
    for (qsizetype j = 0; j < slotCount; ++j) {
        const char* pairEnd = skipChars(pair, end, 2, encoding);
        if (!(pairEnd - pair == 2 && pair[0] == '0' && pair[1] == '0'))
            object(Object{int(roundHalfEven(double(width) * double(j))), leadingHexDigits(pair, pairEnd),
                          base36Pair(pair, pairEnd)});
        pair = pairEnd;
    }
}

// ---- lines ------------------------------------------------------------------

// Finds line breaks: CR LF, CR alone and LF alone. The next CR and the next LF
// are each searched once and remembered until the scan passes them, so files
// that use only one of the two are still read in one pass.
class LineBreaks {
public:
    LineBreaks(const char* begin, const char* end)
        : begin_(begin)
        , end_(end) {}

    // The first break at or after from, or the end of the text.
    const char* find(const char* from) {
        for (;;) {
            const char* cr = next(cr_, '\r', from);
            const char* lf = next(lf_, '\n', from);
            if (cr < lf) return cr;
            // An LF right after a CR belongs to that CR's break; it lies here
            // only when the search starts between the two.
            if (lf == end_ || lf == begin_ || lf[-1] != '\r') return lf;
            from = lf + 1;
        }
    }

    // Length of the break at p (which find returned and is not the end).
    qsizetype length(const char* p) const { return *p == '\r' && end_ - p > 1 && p[1] == '\n' ? 2 : 1; }

private:
    const char* next(const char*& cached, char c, const char* from) const {
        if (cached == nullptr || cached < from) {
            const void* hit = std::memchr(from, c, size_t(end_ - from));
            cached = hit ? static_cast<const char*>(hit) : end_;
        }
        return cached;
    }

    const char* begin_;
    const char* end_;
    const char* cr_ = nullptr;
    const char* lf_ = nullptr;
};

// Calls line(begin, end) with the text after the "#" of every line that begins
// with "#", in file order. Lines end at CR LF, CR or LF alike, and the text
// starts as if a line break came before it, so its first line counts like any
// other. The line end is searched from the second character after the "#": a
// line of "#" alone runs through the next line, which is then not looked at
// by itself.
template <typename Handler> void forEachCommandLine(QByteArrayView text, Handler&& line) {
    const char* p = text.data();
    const char* const end = p + text.size();
    LineBreaks breaks(p, end);
    while (p < end) {
        if (*p == '#') {
            const char* body = p + 1;
            p = breaks.find(end - p > 2 ? p + 2 : end);
            line(body, p);
        } else {
            p = breaks.find(p);
        }
        if (p == end) break;
        p += breaks.length(p);
    }
}

} // namespace charttext
