#include "mainwindow/dialog.h"

#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"
#include "mainwindow/picturepanel.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {

// 6555 x 4005 twips, and the OK button's 1215 x 375 at 5040, 3360.
constexpr QSize kSize(437, 267);
constexpr QRect kOkButton(336, 224, 81, 25);
// A value starts at the next print zone after its label; zones are this many
// average character widths apart.
constexpr int kZoneCharacters = 14;

} // namespace

Dialog::Dialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFont(uifonts::japanese(9));
    setFixedSize(kSize);
    picture_ = new PicturePanel(this);
    picture_->setGeometry(rect());
    picture_->setBackColor(palette().color(QPalette::Window));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(kOkButton);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Pressing OK unloads the dialog; the next use makes a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
}

int Dialog::printZoneWidth() const {
    // The desktop's average character width is that of the letter x; the
    // font's own figure counts the full-width kana and kanji of a Japanese font.
    return kZoneCharacters * QFontMetrics(font()).horizontalAdvance(QLatin1Char('x'));
}

void Dialog::printChart(const BMSData& chart) {
    setWindowTitle(propertytext::caption(chart.FileName));
    lines_ = propertytext::lines(chart, QLocale::system());
    valueX_.clear();

    picture_->clear();
    const QFont& face = font();
    const QFontMetrics metrics(face);
    const QColor ink = palette().color(QPalette::WindowText);
    const int zone = printZoneWidth();
    const int lineHeight = textHeight(face);
    int y = 0;
    for (const PropertyLine& line : lines_) {
        printText(*picture_, 0, y, line.label, face, ink);
        const int x = (metrics.horizontalAdvance(line.label) / zone + 1) * zone;
        printText(*picture_, x, y, line.value, face, ink);
        valueX_.push_back(x);
        y += lineHeight;
    }
}
