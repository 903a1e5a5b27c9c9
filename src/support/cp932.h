#pragma once
// Code page 932 (windows-31j), the encoding of list files, INI values, charts
// and archive member names. Texts that code page 932 cannot hold are written as
// EF BB BF followed by UTF-8, and bytes read back that begin with EF BB BF are
// UTF-8; no code-page-932 text can begin with those bytes, so both kinds of text
// live side by side and existing files read and write exactly as before.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace cp932 {

// Decodes bytes; EF BB BF at the start means UTF-8. Bytes that do not decode
// become U+FFFD; decoding never fails.
QString decode(QByteArrayView bytes);

// Decodes code page 932 only, without the EF BB BF rule.
QString decodePlain(QByteArrayView bytes);

// Encodes a text; a text with any character outside code page 932 is written
// whole as EF BB BF and UTF-8. With maxBytes >= 0 the result is cut to at most
// that many bytes at a character boundary, never inside a double-byte character
// or a UTF-8 sequence.
QByteArray encode(QStringView text, qsizetype maxBytes = -1);

// True when every character of the text has a code-page-932 form.
bool canEncode(QStringView text);

// True for a byte that starts a double-byte character.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace cp932
