#pragma once
// The options dialog: the two player settings, the language of the window,
// and what the program reads (the file types it recognises, and the archive
// layers with their versions and the library that serves them). OK stores the
// settings; the close box leaves them as they were. The settings file is
// written at shutdown only, and a new language shows at the next start.

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget* owner);

    // The information text: recognised types, then one line per archive
    // layer with its version or "Not Installed".
    static QString ArcInfoText();

    std::array<QCheckBox*, 2> chkOpts;
    std::array<QLabel*, 2> lblCap;
    QLabel* lblLanguage;
    // The system's language, Japanese, English; each item's data is its choice.
    QComboBox* cboLanguage;
    QGroupBox* frArcInfo;
    QPlainTextEdit* txtArcInfo;
    QPushButton* cmdOK;

private:
    // The archive option and its warning can be used only with realtime load
    // ticked; the archive option keeps its tick while greyed.
    void chkOpts_Click();
    void cmdOK_Click();
};
