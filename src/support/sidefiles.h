#pragma once
// Files kept beside a file of ours that could not be used: "name.damaged",
// "name.unreadable" and so on, then "-2", "-3" when that name is taken. What
// the user had is kept out of the way of the next save, never replaced.

#include <QString>
#include <optional>

namespace support {

// One hundred are far more than anyone keeps.
inline constexpr int kMaxSideFiles = 100;

// The n-th side name for the suffix: "name.damaged", "name.damaged-2", ...
QString sideName(const QString& path, const QString& suffix, int n);

// Renames without replacing anything at the new name; 0 or the error number.
int renameNoReplace(const QString& from, const QString& to);

// Copies a file that could not be used to the first free "name.damaged" side
// name, keeping what the user had before any later save can replace it. An
// earlier copy is never overwritten, and the same damage is not copied twice.
// Where a copy of the file's bytes is afterwards; nothing when the file
// cannot be read (or is beyond maxBytes) or no copy could be written.
std::optional<QString> keepDamagedCopy(const QString& path, qint64 maxBytes);

// Moves the file to the first free side name for the suffix; where it went,
// or nothing when it could not be moved. A rename reads nothing, so this
// works where a read failed (an I/O error, a file over a size limit), and the
// file is kept exactly as it was.
std::optional<QString> moveAside(const QString& path, const QString& suffix);

} // namespace support
