#pragma once
// The places where the desktop comes in: status line, message loop, message
// boxes, beep, the millisecond clock and the program's folders. The defaults
// work without a window; the main window installs the Qt versions at start-up
// and tests install recording or fake ones.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

enum class MsgIcon { None, Error, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

struct Seams {
    std::function<void(const QString&)> status; // one line of text in the status line
    std::function<void()> doEvents;             // let the window process pending messages
    std::function<MsgResult(const MessageBoxRequest&)> messageBox;
    std::function<void()> beep;
    std::function<qint64()> tickCount;      // monotonic milliseconds
    std::function<QString()> programFolder; // where default.vsk and vesk.ini live, no trailing "/"
    std::function<QString()> tempPath;      // the private temporary folder, ending in "/"
};

// The installed seams; replace members to redirect them.
Seams& seams();

// Puts back the window-less defaults.
void resetToHeadless();

void status(const QString& text);
void doEvents();
MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon,
                     MsgButtons buttons = MsgButtons::Ok);
void beep();
qint64 tickCount();
QString programFolder();
QString tempPath();

// Where default.vsk and vesk.ini live for an executable in this folder: the
// folder itself when it is writable and no folder of installed programs,
// otherwise the per-user data folder (made when missing).
QString programFolderFor(const QString& executableFolder);
// True for a folder of installed programs: anything under /usr, or a bin/
// folder with a share/ folder beside it, as an install prefix has.
bool isInstalledProgramFolder(const QString& folder);

// The application title used as caption of message boxes that have none.
QString appTitle();

} // namespace platform
