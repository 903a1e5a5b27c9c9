// vesk: a catalogue of BMS charts with a preview player. No arguments, no
// options: the window is the whole program.
#include "mainwindow/frmmain.h"
#include "support/locale.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // After QApplication, which sets the locale from the environment:
    // archive member names convert through a UTF-8 character type.
    support::ensureUtf8Ctype();
    QApplication::setApplicationName(QStringLiteral("vesk"));
    // Lets the desktop match the window to vesk.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vesk"));

    frmMain window;
    window.startUp();
    // Closing the window ends the process itself, after saving.
    return app.exec();
}
