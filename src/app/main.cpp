// vesk: a catalogue of BMS charts with a preview player. The window is the
// whole program; the command line only asks for the version or the usage.
#include "app/commandline.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/terminationsignals.h"
#include "support/locale.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before QApplication, which needs a display.
    if (const std::optional<int> printed = CommandLine::answer(argc, argv)) return *printed;

    QApplication app(argc, argv);
    // After QApplication, which sets the locale from the environment:
    // archive member names convert through a UTF-8 character type.
    support::ensureUtf8Ctype();
    QApplication::setApplicationName(QStringLiteral("vesk"));
    QApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    // Lets the desktop match the window to vesk.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vesk"));

    frmMain window;
    window.startUp();
    // Only once the catalogue is loaded: a signal before then (while a
    // start-up message waits, say) ends the process as usual, which loses
    // nothing, whereas a close would save a catalogue not yet loaded over
    // the one on disk.
    TerminationSignals endingSignals([&window] { window.close(); });
    // Closing the window ends the process itself, after saving.
    return app.exec();
}
