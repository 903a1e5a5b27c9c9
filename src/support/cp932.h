#pragma once
// Code page 932 (windows-31j), the encoding of list files, INI values, charts
// and archive member names. Texts that code page 932 cannot hold are written as
// EF BB BF followed by UTF-8, and bytes read back that begin with EF BB BF are
// UTF-8; no code-page-932 text can begin with those bytes, so both kinds of text
// live side by side and existing files read and write exactly as before.
//
// Texts that are stored back where they came from (list files, INI names,
// chart headers) are read with decodeLossless, which keeps every byte so that
// encode gives back the very bytes that were read, whatever they were:
// - A byte that is not part of a character (0x80, 0xA0, 0xFD to 0xFF, a lead
//   byte without a trail byte that completes it; in a UTF-8 text, a byte
//   outside a well-formed sequence) becomes the lone surrogate U+DC00 + byte,
//   U+DC80 to U+DCFF. Real text never holds a lone surrogate and code page 932
//   maps no byte to one, so such a byte cannot be mistaken for a character.
// - Some characters have two or three double-byte forms (NEC row 13 and the
//   NEC and IBM extension rows repeat each other and JIS row 2). encode writes
//   the form Windows writes; a character read in another form is followed by a
//   form mark, the lone surrogate U+DC00 + (lead byte & 0x7F), which names the
//   lead byte of the form it came in.
// - A text marked as UTF-8 whose characters code page 932 could hold (after
//   any U+FEFF of its own) would be written back without its mark, so it gets
//   one more U+FEFF in front, standing for the mark.
// support::displayText turns such a text into what the user is shown.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace cp932 {

// Decodes bytes; EF BB BF at the start means UTF-8. Bytes that do not decode
// become U+FFFD; decoding never fails. For texts that are only shown or
// matched, never written back.
QString decode(QByteArrayView bytes);

// Decodes code page 932 only, without the EF BB BF rule, as decode does.
QString decodePlain(QByteArrayView bytes);

// Decodes bytes with the EF BB BF rule so that encode gives them back exactly
// (see above); decoding never fails.
QString decodeLossless(QByteArrayView bytes);

// Encodes a text; a text with any character outside code page 932 is written
// whole as EF BB BF and UTF-8. Escaped bytes are written as the bytes they
// stand for in either form. With maxBytes >= 0 the result is cut to at most
// that many bytes at a character boundary, never inside a double-byte
// character or a UTF-8 sequence.
QByteArray encode(QStringView text, qsizetype maxBytes = -1);

// The most bytes encode can give for a text: a mark and three bytes per unit.
constexpr qsizetype maxEncodedSize(qsizetype units) {
    return 3 + 3 * units;
}

// Encodes as encode does, into out, which has room for maxEncodedSize(text.size())
// bytes; gives the number of bytes written. Saves a buffer per text where
// many texts go into one buffer.
qsizetype encodeInto(QStringView text, char* out, qsizetype maxBytes = -1);

// True when every character of the text has a code-page-932 form (escaped
// bytes and form marks included).
bool canEncode(QStringView text);

// True for a byte that starts a double-byte character.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The unit that stands for a byte (0x80 to 0xFF) that is not part of a character.
constexpr char16_t escapedByte(unsigned char b) {
    return char16_t(0xDC00 | b);
}
// True for an escaped byte, when the unit is a lone surrogate (isLoneSurrogate).
constexpr bool isEscapedByte(char16_t u) {
    return u >= 0xDC80 && u <= 0xDCFF;
}
// The form mark after a character read in its form that begins with lead.
constexpr char16_t formMark(unsigned char lead) {
    return char16_t(0xDC00 | (lead & 0x7F));
}
// True for a form mark, when the unit is a lone surrogate (isLoneSurrogate).
constexpr bool isFormMark(char16_t u) {
    return u >= 0xDC01 && u <= 0xDC7F;
}

// True when text[i] is a surrogate that is not half of a pair: an escaped
// byte, a form mark, or a broken text.
inline bool isLoneSurrogate(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate()) return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

} // namespace cp932
