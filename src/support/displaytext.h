#pragma once
// What the user is shown of a catalogue text. Texts read from list files and
// charts keep bytes that are not characters, and the form a character was
// read in, as lone surrogates (see cp932.h); on screen a kept byte is a
// replacement character and a form mark is nothing at all.

#include <QString>

namespace support {

// The stored text as it is shown: each escaped byte or broken surrogate as
// U+FFFD, form marks left out. A text without them comes back unchanged,
// without a copy.
QString displayText(const QString& stored);

} // namespace support
