#include "support/atomicfile.h"

#include <QSaveFile>

namespace support {

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* errorText) {
    QSaveFile file(path);
    // The explicit flush matters: commit does not notice a write that fails
    // while its buffer is flushed at close, and would put a cut-off file in
    // place of the old one.
    const bool ok = file.open(QIODevice::WriteOnly) &&
                    file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush() && file.commit();
    if (!ok && errorText) *errorText = file.errorString();
    return ok;
}

} // namespace support
