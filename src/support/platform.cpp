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
    // Beside the executable when that folder can take our two files, as a
    // portable install expects; otherwise the per-user data folder.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable()) return exeDir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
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

QString appTitle() {
    return QStringLiteral("vesk");
}

} // namespace platform
