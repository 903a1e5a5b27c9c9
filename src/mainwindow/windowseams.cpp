// The desktop behind the program's seams while the window lives: the status
// line is the window's, message boxes are Qt's, modal over the window.
#include "mainwindow/frmmain.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Each icon maps to its Qt counterpart; None, and any value no case names, leaves the switch and
// gives a box with no icon.
QMessageBox::Icon iconFor(platform::MsgIcon icon) {
    switch (icon) {
    case platform::MsgIcon::Error:
        return QMessageBox::Critical;
    case platform::MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case platform::MsgIcon::Information:
        return QMessageBox::Information;
    case platform::MsgIcon::Question:
        return QMessageBox::Question;
    case platform::MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Ok breaks out to the single Ok button at the end, as does any value no case names.
QMessageBox::StandardButtons buttonsFor(platform::MsgButtons buttons) {
    switch (buttons) {
    case platform::MsgButtons::Ok:
        break;
    case platform::MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case platform::MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case platform::MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// QMessageBox::exec returns the standard button that closed the box; Cancel, Yes and No map
// across, and every other value, Ok included, reads as Ok.
platform::MsgResult resultOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return platform::MsgResult::Cancel;
    case QMessageBox::Yes:
        return platform::MsgResult::Yes;
    case QMessageBox::No:
        return platform::MsgResult::No;
    default:
        return platform::MsgResult::Ok;
    }
}

} // namespace

// The seams as they stood are recorded in seamsBefore_ before the status line, event pump, message
// box and beep are pointed at this window and Qt.
void frmMain::installWindowSeams() {
    seamsBefore_ = platform::seams();
    platform::Seams& seams = platform::seams();
    seams.status = [this](const QString& text) { status(text); };
    // Handles pending events, so that the window repaints and takes input while long work runs on
    // its thread.
    seams.doEvents = [] { QCoreApplication::processEvents(); };
    seams.messageBox = [this](const platform::MessageBoxRequest& request) {
        // With the window as parent the box is modal over it; exec blocks until a button closes
        // it.
        QMessageBox box(iconFor(request.icon), request.title, request.text, buttonsFor(request.buttons),
                        this);
        return resultOf(box.exec());
    };
    seams.beep = [] { QApplication::beep(); };
}
