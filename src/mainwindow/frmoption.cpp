#include "mainwindow/frmoption.h"

#include "archive/carc7zip.h"
#include "archive/carccab.h"
#include "archive/carcunlha.h"
#include "archive/carcunrar.h"
#include "archive/carcunzip.h"
#include "catalogue/bmslist.h"
#include "mainwindow/fonts.h"
#include "mainwindow/settings.h"
#include "support/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <archive.h>
#include <functional>
#include <memory>

namespace {

// 7140 x 2970 twips, and the places of the controls (twips / 15).
constexpr QSize kSize(476, 198);

struct Layer {
    const char16_t* label;
    std::function<std::unique_ptr<cArc>()> make;
};

// The layers in the order the text lists them, each under the name of the
// library it stands in for.
const Layer kLayers[] = {
    {u" Unlha32.dll: ", [] { return std::make_unique<cArcUnlha>(); }},
    {u" Unzip32.dll: ", [] { return std::make_unique<cArcUnzip>(); }},
    {u" Cab32.dll: ", [] { return std::make_unique<cArcCAB>(); }},
    {u" Unrar32.dll: ", [] { return std::make_unique<cArcUnrar>(); }},
    {u" 7-zip32.dll: ", [] { return std::make_unique<cArc7zip>(); }},
};

QLabel* makeLabel(const QString& text, const QPoint& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(place);
    label->adjustSize();
    return label;
}

QCheckBox* makeCheckBox(const QString& text, const QRect& place, const QFont& font, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setFont(font);
    // At least its place; wider when the font needs it, so the text is never cut.
    box->setGeometry(QRect(place.topLeft(), place.size().expandedTo(box->sizeHint())));
    return box;
}

} // namespace

frmOption::frmOption(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(tr("vesk Option"));
    setFont(uifonts::japanese(9));

    chkOpts[0] =
        makeCheckBox(tr("リアルタイムロード(&R)"), QRect(8, 8, 145, 16), uifonts::japanese(9, true), this);
    lblCap[0] = makeLabel(tr("WAVファイルを再生中に読み込みます。再生開始までのレスポンスは\n"
                             "非常に高いですが、読み込み時間が長いと演奏がもたります。"),
                          QPoint(26, 24), this);
    chkOpts[1] =
        makeCheckBox(tr("[アーカイブ時] 必要ファイルだけ展開(&A)"), QRect(24, 56, 233, 16), font(), this);
    lblCap[1] =
        makeLabel(tr("ちなみに言っておきますが、それ相応のスペックが要求されます(^^;"), QPoint(42, 72), this);

    frArcInfo = new QGroupBox(tr("information"), this);
    frArcInfo->setGeometry(16, 104, 329, 81);
    txtArcInfo = new QPlainTextEdit(frArcInfo);
    txtArcInfo->setGeometry(7, 13, 316, 61);
    txtArcInfo->setReadOnly(true);
    txtArcInfo->setFrameShape(QFrame::NoFrame);
    txtArcInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette face = txtArcInfo->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtArcInfo->setPalette(face);

    lblLanguage = makeLabel(tr("言語(&L):"), QPoint(368, 104), this);
    cboLanguage = new QComboBox(this);
    // The languages are named in their own words, so that each reader finds theirs.
    cboLanguage->addItem(tr("システム"), int(language::Choice::System));
    cboLanguage->addItem(QStringLiteral("日本語"), int(language::Choice::Japanese));
    cboLanguage->addItem(QStringLiteral("English"), int(language::Choice::English));
    cboLanguage->setToolTip(tr("次回の起動から使われます"));
    cboLanguage->move(368, 120);
    cboLanguage->resize(cboLanguage->sizeHint().expandedTo(QSize(96, 0)));
    cboLanguage->setCurrentIndex(cboLanguage->findData(int(LanguageChoice)));
    lblLanguage->setBuddy(cboLanguage);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setGeometry(368, 160, 88, 24);
    cmdOK->setDefault(true);

    for (QCheckBox* box : chkOpts)
        connect(box, &QCheckBox::toggled, this, &frmOption::chkOpts_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOption::cmdOK_Click);

    chkOpts[0]->setChecked(RealtimeLoad);
    chkOpts[1]->setChecked(ArcRealtimeLoad);
    // A box set to the state it had already reports no click.
    chkOpts_Click();
    txtArcInfo->setPlainText(ArcInfoText());
    // At least its first size; larger where the texts of a language need it,
    // so that none is cut off.
    QRect used;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    setFixedSize(kSize.expandedTo(QSize(used.right() + 8, used.bottom() + 8)));
}

QString frmOption::ArcInfoText() {
    QString text = tr("[認識ファイル形式]") + QStringLiteral("\n ") + clsBMSList::ImportPatterns() +
                   QLatin1Char('\n') + tr("[アーカイバDLLのバージョン]") + QLatin1Char('\n');
    // Every layer is served by libarchive.
    const QString credit = QStringLiteral(" by ") + QString::fromUtf8(archive_version_string());
    for (const Layer& layer : kLayers) {
        text += QString::fromUtf16(layer.label) + QLatin1Char('\t');
        try {
            const qint16 version = layer.make()->Version();
            text += QLocale::system().toString(version / 100.0, 'f', 2) + credit + QLatin1Char('\n');
        } catch (const std::exception&) {
            // A layer that cannot be reached says so on its line; the next is asked all the same.
            text += tr("Not Installed") + QLatin1Char('\n');
        }
    }
    return text;
}

void frmOption::chkOpts_Click() {
    const bool realtime = chkOpts[0]->isChecked();
    lblCap[1]->setEnabled(realtime);
    chkOpts[1]->setEnabled(realtime);
}

void frmOption::cmdOK_Click() {
    RealtimeLoad = chkOpts[0]->isChecked();
    // Stored also while greyed; the player uses it only with realtime load.
    ArcRealtimeLoad = chkOpts[1]->isChecked();
    LanguageChoice = language::Choice(cboLanguage->currentData().toInt());
    accept();
}
