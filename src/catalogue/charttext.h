#pragma once
// Reading the text of a BMS chart (code page 932) on its bytes: its "#" lines,
// the character positions and the numbers inside them. The catalogue's header
// scan and the player's chart loader read charts by the same rules, so they
// share these pieces.
//
// "#", CR, LF and digits are never the second byte of a double-byte character,
// so lines, command words (which follow the "#") and numbers are found without
// decoding. Where the format counts characters (value positions, lengths of
// channel data) a double-byte character counts as one.

#include "catalogue/chartlength.h"
#include "support/rounding.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>
#include <limits>
#include <optional>

namespace charttext {

// ---- characters -------------------------------------------------------------

// Width of the character at p: a lead byte followed by a trail byte is one
// double-byte character; anything else is one byte.
qsizetype charWidth(const char* p, const char* end);
// The position count characters further on, or end.
const char* skipChars(const char* p, const char* end, qsizetype count);
// Number of characters in the range.
qsizetype charCount(const char* p, const char* end);

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// True when the text begins with the (upper-case) word, letters compared
// without regard to case.
bool startsWithWord(const char* p, const char* end, const char* word);

// The value of a header line from a 1-based character position on, without
// its leading and trailing spaces. The positions assume one separator after
// the command word, so "#TITLE x" and "#TITLE:x" both give x.
QByteArrayView valueFrom(const char* begin, const char* end, int position);

// ---- numbers ----------------------------------------------------------------

// Decimal value of the leading digits; the first other character ends it.
int leadingDigits(const char* p, const char* end);
// Value of the leading hexadecimal digits (either case); the first other
// character ends it, so a text that starts with none gives 0.
int leadingHexDigits(const char* p, const char* end);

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
ChannelLine splitChannelLine(const char* begin, const char* end);

// Object data: two characters per slot, the slots spread evenly over the 192
// ticks of a measure; a trailing odd character is ignored. Calls
// object(position, value) for every slot but "00", which keeps its place and
// holds nothing. The slot width is a single-precision value; its product with
// the slot number is taken in double precision and rounded.
template <typename Handler> void forEachObject(const char* data, const char* end, Handler&& object) {
    const qsizetype slotCount = charCount(data, end) / 2;
    if (slotCount == 0) return;
    const float width = float(double(kTicksPerMeasure) / double(slotCount));
    const char* pair = data;
    for (qsizetype j = 0; j < slotCount; ++j) {
        const char* pairEnd = skipChars(pair, end, 2);
        if (!(pairEnd - pair == 2 && pair[0] == '0' && pair[1] == '0'))
            object(int(roundHalfEven(double(width) * double(j))), leadingHexDigits(pair, pairEnd));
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

// The text up to its first NUL: chart text ends there.
QByteArrayView untilNul(QByteArrayView bytes);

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
