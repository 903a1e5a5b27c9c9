#pragma once
// The small drawing vocabulary of the window: colours as one number (red +
// green * 256 + blue * 65536, 0 meaning "the system's colour"), the desktop's
// 3D colours, the gradient of the title bars and the sunken frame of the status
// line, and the clamp that the layout and the splitters use.

#include <QColor>
#include <QtGlobal>

class PicturePanel;
class QWidget;

struct RgbParts {
    int red = 0;
    int green = 0;
    int blue = 0;
};

RgbParts SplitRGB(qint32 color);
qint32 rgbLong(const QColor& color);

enum class SystemColor { ButtonFace, ButtonShadow, Highlight3D };
QColor systemColor(const QWidget& widget, SystemColor which);

// high when value > high, else low when value < low, else value. The upper
// bound is tested first, so it wins when low > high.
int LimitValue(int value, int low, int high);

// Paints the panel with a left-to-right gradient from stc to enc in bands 10
// pixels wide; 0 stands for button shadow (stc) and button face (enc). The
// panel's background ends as button shadow.
void DrawGrad(PicturePanel& picTo, qint32 stc, qint32 enc);

// A sunken frame: shadow along the top and left, 3D highlight along the right
// and bottom, button face inside.
void DrawFrame3D(PicturePanel& panel, int x, int y, int w, int h);

class QFont;
class QString;

// The height of a line of text in the font: its em square. Japanese fonts
// reserve much room above and below it (Noto Sans CJK's line is 1.45 em), which
// would push a text off a title bar 16 pixels high.
int textHeight(const QFont& font);

// Prints a text with the top-left corner of its line at (x, y), as the panels
// place text; the line is textHeight high.
void printText(PicturePanel& panel, int x, int y, const QString& text, const QFont& font,
               const QColor& color);
