#include "mainwindow/dialog.h"

#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"
#include "mainwindow/picturepanel.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {

// At least 6555 x 4005 twips, and the OK button 1215 x 375 twips, 20 pixels
// from the right edge and 18 from the bottom.
constexpr QSize kMinimumSize(437, 267);
constexpr QSize kOkButton(81, 25);
constexpr QPoint kOkButtonMargin(20, 18);
// The lines printed, and the longest value: a sha256 in hexadecimal.
constexpr int kLines = 22;
constexpr int kLongestValueCharacters = 64;
// A value starts at the next print zone after its label; zones are this many
// average character widths apart.
constexpr int kZoneCharacters = 14;

} // namespace

Dialog::Dialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFont(uifonts::japanese(9));
    // Room for every line, and for a sha256 beside its label, in this font.
    const QSize fits(printZoneWidth() + QFontMetrics(font()).horizontalAdvance(QString(kLongestValueCharacters, u'f')) +
                         kOkButtonMargin.x(),
                     kLines * textHeight(font()) + kOkButton.height() + 2 * kOkButtonMargin.y());
    setFixedSize(kMinimumSize.expandedTo(fits));
    picture_ = new PicturePanel(this);
    picture_->setGeometry(rect());
    picture_->setBackColor(palette().color(QPalette::Window));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(QRect(QPoint(width(), height()) - kOkButtonMargin - QPoint(kOkButton.width(), kOkButton.height()),
                                kOkButton));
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

void Dialog::printChart(const BMSData& chart, const modBMPlay::KeysoundCheck& keysounds) {
    setWindowTitle(propertytext::caption(chart.FileName));
    lines_ = propertytext::lines(chart, QLocale::system(), keysounds);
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
