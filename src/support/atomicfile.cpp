#include "support/atomicfile.h"

#include <QFile>
#include <QFileInfo>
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

} // namespace support
