#pragma once
// Everything under a folder, links not followed, as path -> what it is: the
// hostile-input tests take one before and one after, and whatever differs
// was written where it should not have been.

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <map>
#include <sys/stat.h>

namespace testsupport {

inline std::map<QString, QByteArray> folderSnapshot(const QString& root) {
    std::map<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        if (S_ISLNK(info.st_mode)) {
            entries[path] = "link:" + QFile::encodeName(QFile::symLinkTarget(path));
        } else if (S_ISDIR(info.st_mode)) {
            entries[path] = "folder";
        } else {
            QFile file(path);
            entries[path] = "file:" + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
    }
    return entries;
}

} // namespace testsupport
