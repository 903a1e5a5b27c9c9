#pragma once

#include <QByteArrayView>
#include <QString>

namespace support {

// Replaces the file at path with bytes in one step: the bytes go to a temporary
// file beside it, which takes the name only once written whole and synced to
// disk, so a failed write, a killed process or a power cut leaves the previous
// file or the new one, never a part of either. On failure, errorText (when
// given) says why.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* errorText = nullptr);

// Removes the temporary files that writes of the file cut short by a kill
// left beside it: names of the file followed by "." and six letters, as the
// write makes them, and nothing else.
void removeInterruptedWrites(const QString& path);

} // namespace support
