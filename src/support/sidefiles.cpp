/*
 * Keeps an unusable file's content beside it, under the side names "name<suffix>",
 * "name<suffix>-2" and so on up to kMaxSideFiles. keepDamagedCopy reads the file whole. It then
 * writes the bytes to the first free name, or returns an earlier copy that holds the same bytes.
 * moveAside renames the file itself through renameNoReplace, so nothing is read.
 */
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
    // RENAME_NOREPLACE makes the kernel refuse with EEXIST rather than replace a file at the
    // target.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Where the file system cannot promise that, the name is checked first:
    // only this user's own files are in play there.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A taken name reports EEXIST here just as renameat2 would, so moveAside moves on to the next
    // name in both paths.
    if (QFileInfo::exists(to)) return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

namespace {

bool sameContent(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size()) return false;
    return file.readAll() == bytes;
}

} // namespace

std::optional<QString> keepDamagedCopy(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    for (int n = 1; n <= kMaxSideFiles; ++n) {
        const QString copy = sideName(path, QStringLiteral(".damaged"), n);
        // A side name holding exactly these bytes is returned as it is, so the same damage is kept
        // only once. One holding other bytes is never touched.
        if (QFile::exists(copy)) {
            if (sameContent(copy, bytes)) return copy;
            continue;
        }
        QFile out(copy);
        // NewOnly fails if the name appeared since the exists check, and then the next name is
        // tried.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        if (out.write(bytes) == bytes.size() && out.flush()) return copy;
        out.close();
        out.remove();
        return std::nullopt;
    }
    return std::nullopt;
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
