#pragma once
// The dialog that asks for a difficulty table's address: one line that takes
// the address of the table's page or of its header JSON, a path of a file on
// disk or a file: URL. It only asks; the window fetches.

#include <QDialog>

class QLineEdit;
class QPushButton;

class AddTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddTableDialog(QWidget* owner);

    QLineEdit* address;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
