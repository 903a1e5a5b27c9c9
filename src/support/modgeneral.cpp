/*
 * Checks paths on disk, and formats numbers and times as two-digit texts.
 */
#include "support/modgeneral.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace modGeneral {

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (info.fileName().startsWith(QLatin1Char('.'))) return false;
    // stat follows links, so a link to a file counts as the file it names.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISREG(st.st_mode);
}

qsizetype ArchiveMark(const QString& path) {
    const qsizetype first = path.indexOf(QLatin1Char('>'));
    // A path that names an existing file as a whole holds no mark.
    if (first < 0 || FileExists(path)) return -1;
    // Walks the ">" marks from right to left: for "a>b>c" where only "a>b" exists, the result is
    // 3.
    for (qsizetype mark = path.lastIndexOf(QLatin1Char('>')); mark > first;
         mark = path.lastIndexOf(QLatin1Char('>'), mark - 1))
        if (FileExists(path.first(mark))) return mark;
    return first;
}

QString TwoDigits(qint64 value) {
    // -5 gives "-05" and 123 gives "123".
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(2, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString GetTimeStr(qint32 ms) {
    // -61000 gives "-01:-01" because both / and % cut toward zero.
    return TwoDigits(ms / 60000) + QLatin1Char(':') + TwoDigits((ms % 60000) / 1000);
}

} // namespace modGeneral
