#pragma once
// The window's texts are Japanese: they are set in a Japanese font so that
// kanji take their Japanese forms and nothing shows as boxes.

#include <QFont>

namespace uifonts {

// A Japanese sans-serif font of the size, with fallbacks when the first is missing.
QFont japanese(int pointSize, bool bold = false);

} // namespace uifonts
