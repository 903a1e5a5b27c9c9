#include "support/sidefiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace support {

QString sideName(const QString& path, const QString& suffix, int n) {
    return path + suffix + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
}

int renameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Where the file system cannot promise that, the name is checked first:
    // only this user's own files are in play there.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (QFileInfo::exists(to)) return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

std::optional<QString> moveAside(const QString& path, const QString& suffix) {
    for (int n = 1; n <= kMaxSideFiles; ++n) {
        const QString aside = sideName(path, suffix, n);
        const int error = renameNoReplace(path, aside);
        if (error == 0) return aside;
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace support
