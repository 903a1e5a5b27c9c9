#include "catalogue/chartscan.h"

#include "catalogue/chartlength.h"
#include "support/cp932.h"
#include "support/rounding.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

// The scan works on the bytes: "#", CR, LF and digits are never the second
// byte of a double-byte character, so lines, command words (which follow the
// "#") and numbers are found without decoding, and only the texts that the
// entry keeps are decoded. Where the format counts characters (value
// positions, lengths of channel data) a double-byte character counts as one.

namespace {

// ---- characters -----------------------------------------------------------

constexpr bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Width of the character at p: a lead byte followed by a trail byte is one
// double-byte character; anything else is one byte.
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

bool hasHighByte(const char* p, const char* end) {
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

qsizetype charCount(const char* p, const char* end) {
    if (!hasHighByte(p, end)) return end - p;
    qsizetype count = 0;
    for (; p < end; p += charWidth(p, end))
        ++count;
    return count;
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// True when the text begins with the (upper-case) word, letters compared
// without regard to case.
bool startsWithWord(const char* p, const char* end, const char* word) {
    for (; *word; ++word, ++p)
        if (p == end || asciiUpper(*p) != *word) return false;
    return true;
}

// ---- numbers --------------------------------------------------------------

// Decimal value of the leading digits; the first other character ends it.
int leadingDigits(const char* p, const char* end) {
    int value = 0;
    for (; p < end && isDigit(*p); ++p)
        value = value * 10 + (*p - '0');
    return value;
}

// Value of the leading hexadecimal digits; the first other character ends it.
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

// A header value as a number: the whole text must be one; nothing otherwise.
std::optional<double> headerNumber(QByteArrayView text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.isEmpty() || decimalPrefixLength(begin, end) != text.size()) return std::nullopt;
    return decimalValue(begin, end);
}

// The number at the start of a channel's data, after blanks; 0 when there is none.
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

// Rounds halves to even and stores the result when it fits the field; a text
// that is no number or does not fit leaves the field as it was.
template <typename Field> void assignWhole(std::optional<double> value, Field& field) {
    if (!value) return;
    const double rounded = roundHalfEven(*value);
    if (rounded >= double(std::numeric_limits<Field>::min()) &&
        rounded <= double(std::numeric_limits<Field>::max()))
        field = Field(rounded);
}

template <typename Field> void assignCount(qint64 count, Field& field) {
    if (count >= std::numeric_limits<Field>::min() && count <= std::numeric_limits<Field>::max())
        field = Field(count);
}

// ---- lines ----------------------------------------------------------------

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

// ---- the scan -------------------------------------------------------------

// Byte range of the last value of a text field, decoded once at the end.
struct TextValue {
    QByteArrayView bytes;
    bool seen = false;

    void keep(QByteArrayView value) {
        bytes = value;
        seen = true;
    }
    void storeIn(QString& field) const {
        if (seen) field = cp932::decodeLossless(bytes);
    }
};

class HeaderScan {
public:
    explicit HeaderScan(BMSData& entry)
        : entry_(entry) {}

    void scan(QByteArrayView text) {
        const char* p = text.data();
        const char* const end = p + text.size();
        LineBreaks breaks(p, end);
        // The text starts as if a line break came before it, so its first
        // line counts like any other.
        while (p < end) {
            if (*p == '#') {
                // The line end is searched from the second character after
                // the "#": a line of "#" alone runs through the next line,
                // which is then not looked at by itself.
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

    void finish() {
        title_.storeIn(entry_.Title);
        artist_.storeIn(entry_.Artist);
        genre_.storeIn(entry_.Genre);
        midi_.storeIn(entry_.Midi);
        stageBmp_.storeIn(entry_.StageBmp);
        // Counts that do not fit their field leave it as it was.
        assignCount(wavCount_, entry_.WavCount);
        assignCount(bmpCount_, entry_.BmpCount);
        assignCount(keySlotCount_, entry_.KeySlotCount);
        if (const std::optional<qint32> length = timing_.playLength(entry_.BPM)) entry_.Length = *length;
    }

private:
    void line(const char* begin, const char* end) {
        if (begin < end && isDigit(*begin))
            channelLine(begin, end);
        else
            headerLine(begin, end);
    }

    // The value of a header line from a 1-based character position on, without
    // its leading and trailing spaces. The positions assume one separator
    // after the command word, so "#TITLE x" and "#TITLE:x" both give x.
    static QByteArrayView valueFrom(const char* begin, const char* end, int position) {
        const char* value = skipChars(begin, end, position - 1);
        while (value < end && *value == ' ')
            ++value;
        while (end > value && end[-1] == ' ')
            --end;
        return QByteArrayView(value, end - value);
    }

    void headerLine(const char* b, const char* e) {
        if (startsWithWord(b, e, "WAV")) {
            ++wavCount_;
        } else if (startsWithWord(b, e, "BMP")) {
            ++bmpCount_;
        } else if (startsWithWord(b, e, "STA")) {
            stageBmp_.keep(valueFrom(b, e, 11));
        } else if (startsWithWord(b, e, "TIT")) {
            title_.keep(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "ART")) {
            artist_.keep(valueFrom(b, e, 8));
        } else if (startsWithWord(b, e, "GEN")) {
            genre_.keep(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "BPM")) {
            if (const std::optional<float> bpm = toSingle(headerNumber(valueFrom(b, e, 5))))
                entry_.BPM = *bpm;
        } else if (startsWithWord(b, e, "RAN")) {
            if (startsWithWord(b, e, "RAND"))
                entry_.RandomFlag = -1;
            else if (startsWithWord(b, e, "RANK"))
                assignWhole(headerNumber(valueFrom(b, e, 6)), entry_.Rank);
        } else if (startsWithWord(b, e, "TOT")) {
            assignWhole(headerNumber(valueFrom(b, e, 7)), entry_.Total);
        } else if (startsWithWord(b, e, "VOL")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), entry_.VolWav);
        } else if (startsWithWord(b, e, "MID")) {
            midi_.keep(valueFrom(b, e, 10));
        } else if (startsWithWord(b, e, "PLAYER")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), entry_.Player);
        } else if (startsWithWord(b, e, "PLAYLE")) {
            assignWhole(headerNumber(valueFrom(b, e, 11)), entry_.PlayLevel);
        }
    }

    // mmmcc:data — three digits of measure, two of channel, a separator, data.
    void channelLine(const char* b, const char* e) {
        const char* measureEnd = skipChars(b, e, 3);
        const char* channelEnd = skipChars(measureEnd, e, 2);
        const char* data = skipChars(channelEnd, e, 1);
        const int measure = leadingDigits(b, measureEnd);
        timing_.noteMeasure(measure);
        switch (leadingDigits(measureEnd, channelEnd)) {
        case 2:
            if (const std::optional<float> factor = toSingle(leadingNumber(data, e)))
                timing_.setMeasureScale(measure, *factor);
            break;
        case 3:
            tempoChanges(measure, data, e);
            break;
        case 18:
        case 19:
            entry_.Line7Flag = -1;
            [[fallthrough]];
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            // One less than the two-character slots of the line, "00" included.
            keySlotCount_ += (charCount(b, e) - 7) / 2;
            break;
        default:
            break;
        }
    }

    // Channel 03: two hexadecimal digits per slot, the slots spread evenly over
    // the measure; "00" is no change.
    void tempoChanges(int measure, const char* data, const char* end) {
        const qsizetype slotCount = charCount(data, end) / 2;
        if (slotCount == 0) return;
        // The slot width is a single-precision value; its product with the slot
        // number is taken in double precision.
        const float width = float(double(kTicksPerMeasure) / double(slotCount));
        const char* pair = data;
        for (qsizetype j = 0; j < slotCount; ++j) {
            const char* pairEnd = skipChars(pair, end, 2);
            if (!(pairEnd - pair == 2 && pair[0] == '0' && pair[1] == '0')) {
                const int position = int(roundHalfEven(double(width) * double(j)));
                timing_.addTempoChange(measure, position, quint8(leadingHexDigits(pair, pairEnd)));
            }
            pair = pairEnd;
        }
    }

    BMSData& entry_;
    ChartTiming timing_;
    TextValue title_, artist_, genre_, midi_, stageBmp_;
    qint64 wavCount_ = 0;
    qint64 bmpCount_ = 0;
    qint64 keySlotCount_ = 0;
};

} // namespace

void scanChartText(QByteArrayView bytes, BMSData& entry) {
    // The text ends at its first NUL.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) bytes = bytes.first(nul);
    HeaderScan scan(entry);
    scan.scan(bytes);
    scan.finish();
}
