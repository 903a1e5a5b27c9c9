#include "mainwindow/fonts.h"

#include <QStringList>

namespace uifonts {

QFont japanese(int pointSize, bool bold) {
    QFont font;
    // Noto Sans CJK JP comes with the setup script; the others are the common
    // Japanese desktop fonts, and the style hint lets fontconfig fill in the rest.
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("TakaoPGothic"), QStringLiteral("VL PGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace uifonts
