#include "mainwindow/dialog.h"

#include "mainwindow/drawing.h"
#include "mainwindow/fonts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// At least 6555 x 4005 twips when it first shows; more when the lines
// below need it.
constexpr QSize kFirstSize(437, 267);
constexpr QSize kOkButton(81, 25);
constexpr int kMargin = 6;
// The longest value that should not wrap at the first size: a sha256 in
// hexadecimal.
constexpr int kLongestValueCharacters = 64;
// A value starts at the next print zone after its label; zones are this many
// average character widths apart.
constexpr int kZoneCharacters = 14;

} // namespace

Dialog::Dialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFont(uifonts::japanese(9));
    setSizeGripEnabled(true);

    text_ = new QTextEdit(this);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFrameShape(QFrame::NoFrame);
    text_->document()->setDocumentMargin(0);
    // A file name holds no blanks to break at: it breaks anywhere instead.
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The dialog's own face, as a sheet of print rather than an input box.
    text_->viewport()->setBackgroundRole(QPalette::Window);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setFixedSize(kOkButton);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    // Narrow margins, as the printed dialog had none.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    frame->setSpacing(kMargin);
    frame->addWidget(text_, 1);
    frame->addLayout(buttons);
    // Every line fits the first size above the button, and a sha256 fits
    // beside its label, in this font.
    const QFontMetrics metrics(font());
    const QSize fits(printZoneWidth() + metrics.horizontalAdvance(QString(kLongestValueCharacters, u'f')) +
                         2 * kMargin + metrics.horizontalAdvance(QLatin1Char('x')),
                     propertytext::kLineCount * textHeight(font()) + kOkButton.height() + 3 * kMargin);
    resize(kFirstSize.expandedTo(fits));
    // Pressing OK unloads the dialog; the next use makes a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
}

int Dialog::printZoneWidth() const {
    // The desktop's average character width is that of the letter x; the
    // font's own figure counts the full-width kana and kanji of a Japanese font.
    return kZoneCharacters * QFontMetrics(font()).horizontalAdvance(QLatin1Char('x'));
}

void Dialog::printChart(const BMSData& chart, const modBMPlay::KeysoundCheck& keysounds,
                        const QStringList& tablePlaces) {
    printLines(propertytext::caption(chart.FileName),
               propertytext::lines(chart, QLocale::system(), keysounds, tablePlaces));
}

void Dialog::printLines(const QString& caption, std::vector<PropertyLine> lines) {
    setWindowTitle(caption);
    lines_ = std::move(lines);
    valueX_.clear();

    // One paragraph a line: the label, a tab to the value's zone, the value.
    // A value that wraps goes on at its zone, under its first line, and a
    // copy gives the label and the value apart by the tab.
    text_->clear();
    QTextCursor cursor(text_->document());
    const QFontMetrics metrics(font());
    const int zone = printZoneWidth();
    // Lines as close as printed ones: a Japanese font's own line spacing
    // would leave the lines no room in the dialog's first size.
    const int lineHeight = textHeight(font());
    bool first = true;
    for (const PropertyLine& line : lines_) {
        const int x = (metrics.horizontalAdvance(line.label) / zone + 1) * zone;
        QTextBlockFormat format;
        format.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
        format.setLeftMargin(x);
        format.setTextIndent(-x);
        format.setTabPositions({QTextOption::Tab(x, QTextOption::LeftTab)});
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        first = false;
        if (!line.label.isEmpty()) cursor.insertText(line.label + QLatin1Char('\t') + line.value);
        valueX_.push_back(x);
    }
    text_->moveCursor(QTextCursor::Start);
}
