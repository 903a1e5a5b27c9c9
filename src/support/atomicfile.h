#pragma once

#include <QByteArrayView>
#include <QString>

namespace support {

// Replaces the file at path with bytes in one step: the bytes go to a temporary
// file beside it, which takes the name only once written whole, so a failed
// write leaves the previous file as it was. On failure, errorText (when given)
// says why.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* errorText = nullptr);

} // namespace support
