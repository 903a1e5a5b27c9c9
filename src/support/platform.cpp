#include "support/platform.h"

#include "support/modsub.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace platform {
namespace {

QString defaultProgramFolder() {
    return programFolderFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QString());
}

qint64 defaultTickCount() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

Seams headlessSeams() {
    Seams s;
    s.status = [](const QString&) {};
    s.doEvents = [] {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    };
    s.messageBox = [](const MessageBoxRequest& request) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(request.text));
        return MsgResult::Ok;
    };
    s.beep = [] {};
    s.tickCount = defaultTickCount;
    s.programFolder = defaultProgramFolder;
    s.tempPath = modSub::GetTempDir;
    return s;
}

} // namespace

Seams& seams() {
    static Seams installed = headlessSeams();
    return installed;
}

void resetToHeadless() {
    seams() = headlessSeams();
}

void status(const QString& text) {
    seams().status(text);
}
void doEvents() {
    seams().doEvents();
}
MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) {
    return seams().messageBox({text, title.isEmpty() ? appTitle() : title, icon, buttons});
}
void beep() {
    seams().beep();
}
qint64 tickCount() {
    return seams().tickCount();
}
QString programFolder() {
    return seams().programFolder();
}
QString tempPath() {
    return seams().tempPath();
}

bool isInstalledProgramFolder(const QString& folder) {
    const QFileInfo info(folder);
    const QString path = info.canonicalFilePath();
    if (path.isEmpty()) return false;
    // The system's own programs live under /usr (/bin and /sbin lead there).
    if (path == QLatin1String("/usr") || path.startsWith(QLatin1String("/usr/"))) return true;
    // An install prefix puts the program in bin/ and its menu entry and icon
    // in share/ beside it (/opt/vesk, ~/.local, any --prefix).
    const QDir bin(path);
    return bin.dirName() == QLatin1String("bin") &&
           QFileInfo(bin.filePath(QStringLiteral("../share"))).isDir();
}

QString programFolderFor(const QString& executableFolder) {
    // A copy run from its build or from an unpacked folder keeps its files
    // beside it, so it can be carried around with them. An installed copy
    // must not write into a folder of installed programs (root could), and
    // every user of it gets files of their own.
    if (!executableFolder.isEmpty() && QFileInfo(executableFolder).isWritable() &&
        !isInstalledProgramFolder(executableFolder))
        return executableFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString appTitle() {
    return QStringLiteral("vesk");
}

} // namespace platform
