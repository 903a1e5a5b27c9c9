/*
 * Builds the address dialog: a labelled line edit above a right-aligned OK and Cancel, OK being
 * the default button that accepts and Cancel rejecting. OK stays disabled until the line holds
 * something other than blanks, so it cannot be pressed for an empty address.
 */
#include "mainwindow/addtabledialog.h"

#include "mainwindow/fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wide enough for the address of a table's page on most sites.
constexpr int kAddressWidth = 420;

} // namespace

AddTableDialog::AddTableDialog(QWidget* owner)
    : QDialog(owner) {
    setFont(uifonts::japanese(9));
    setWindowTitle(tr("難易度表を追加"));
    auto* label = new QLabel(tr("難易度表のURL、またはファイル(&U):"), this);
    address = new QLineEdit(this);
    address->setMinimumWidth(kAddressWidth);
    // The buddy makes the label's &U mnemonic move the focus to the line edit.
    label->setBuddy(address);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("キャンセル"), this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing to fetch until something is typed.
    OKButton->setEnabled(false);
    // Trimming first means a line of only spaces, such as "   ", keeps OK disabled.
    connect(address, &QLineEdit::textChanged, this,
            [this](const QString& text) { OKButton->setEnabled(!text.trimmed().isEmpty()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* frame = new QVBoxLayout(this);
    frame->addWidget(label);
    frame->addWidget(address);
    frame->addLayout(buttons);
}
