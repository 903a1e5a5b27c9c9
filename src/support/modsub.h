#pragma once
// Path and text helpers shared by the catalogue, the archive code and the player.
// File-system paths use "/" as their separator.

#include <QString>

namespace modSub {

// The private per-user temporary folder, ending in "/": the system temporary
// folder followed by "vesk-" and the user id, mode 0700. When that name is taken
// by something that is not our own private folder, a fresh private folder is
// made instead, so that no other user can plant or read our extracted files.
// Empty when no private folder can be made: the shared temporary folder is
// never a substitute, and nothing is extracted then.
QString GetTempDir();

// A new file name in sTempPath with the prefix "nhQrD"; never the same twice in
// one run. The file is not created. Empty when sTempPath is.
QString GetTempName();

// The upper-case extension of a path's last part: the text after its last ".",
// or the whole last part when it has no dot.
QString GetExtStr(const QString& path);

// The text between double quotes when it holds a blank, else unchanged.
QString QuotePath(const QString& text);

// The text after the last "/"; the whole text when it has none.
QString GetNamePart(const QString& path);

} // namespace modSub
