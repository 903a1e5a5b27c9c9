#pragma once

#include <QString>
#include <QStringView>

namespace arc {

// The message for an archiver result code: empty for 0, the family's text for
// a known code with the library's name and the archive kind put in, and
// "未知のｴﾗｰです。&H" with the code in hexadecimal for any other.
QString errorMessage(qint32 code, QStringView libraryName, QStringView archiveKind);

} // namespace arc
