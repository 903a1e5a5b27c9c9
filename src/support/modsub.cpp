#include "support/modsub.h"

#include "support/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace modSub {
namespace {

// A folder that only we can enter: a real folder (not a link), owned by us, mode 0700.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 07777) == 0700;
}

} // namespace

QString GetTempDir() {
    // Qt gives no path at all for a temporary folder that does not exist.
    const QString base = QDir::tempPath();
    if (!QDir::isAbsolutePath(base)) return {};
    const QString wanted = base + QStringLiteral("/vesk-") + QString::number(::getuid());
    const QByteArray wantedPath = QFile::encodeName(wanted);
    if (::mkdir(wantedPath.constData(), 0700) != 0 && errno != EEXIST) return {};
    if (isPrivateFolder(wantedPath)) return wanted + QLatin1Char('/');
    // Someone else holds the name: make a folder of our own beside it.
    QByteArray pattern = QFile::encodeName(wanted + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return QFile::decodeName(pattern) + QLatin1Char('/');
}

QString GetTempName() {
    // Without a private folder there is nowhere safe to name.
    if (sTempPath.isEmpty()) return {};
    static std::atomic<quint32> counter{0};
    const quint32 n = ++counter;
    // The process id keeps two running copies, which share the folder, apart.
    return sTempPath + QStringLiteral("nhQrD%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(n, 0, 16);
}

QString GetExtStr(const QString& path) {
    const QString name = GetNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.mid(dot + 1)).toUpper();
}

QString QuotePath(const QString& text) {
    if (text.contains(QLatin1Char(' '))) return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

QString GetNamePart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace modSub
