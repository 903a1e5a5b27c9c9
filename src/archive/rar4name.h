#pragma once
// Names of RAR 4 members, decoded from the file block's own bytes.
//
// A name is code page 932, as the archivers of the system's origin write it.
// Under the flag 0x0200 it is either UTF-8 alone, or code page 932, a NUL and
// the Unicode name in RAR's compact encoding. RAR writes "\" between folders,
// and a "\" can be told from the second byte of a double-byte character (ソ is
// 83 5C, 表 95 5C) only once the name is decoded; libarchive replaces every
// 0x5C byte before decoding, which leaves such names undecodable. The decoded
// name has "/" between folders.

#include <QByteArrayView>
#include <QString>

namespace arc {

// The flag of a file block whose name carries its Unicode form.
inline constexpr quint16 kRar4UnicodeName = 0x0200;

QString decodeRar4Name(QByteArrayView stored, bool unicodeFlag);

} // namespace arc
