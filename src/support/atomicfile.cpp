#include "support/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace support {
namespace {

// QSaveFile syncs the new file's data before it takes the name, so the name
// never leads to a file whose data is not on disk; the rename itself lives in
// the folder, which is synced here so that a save reported done stays done
// through a power cut. A folder that cannot be synced (some file systems
// refuse) leaves the file replaced all the same.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* errorText) {
    QSaveFile file(path);
    // The explicit flush matters: commit does not notice a write that fails
    // while its buffer is flushed at close, and would put a cut-off file in
    // place of the old one.
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush() && file.commit();
    if (!ok && errorText) *errorText = file.errorString();
    if (ok) syncFolderOf(path);
    return ok;
}

void removeInterruptedWrites(const QString& path) {
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    // QSaveFile names its temporary file after the file, "." and six random letters.
    const QRegularExpression temporary(QLatin1Char('^') + QRegularExpression::escape(file.fileName()) +
                                       QStringLiteral("\\.[A-Za-z]{6}$"));
    for (const QString& name : folder.entryList({file.fileName() + QStringLiteral(".*")},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        const QFileInfo candidate(folder.filePath(name));
        if (temporary.match(name).hasMatch() && !candidate.isSymLink()) QFile::remove(candidate.filePath());
    }
}

} // namespace support
