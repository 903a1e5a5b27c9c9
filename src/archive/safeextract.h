#pragma once
// Writing extracted members into the output folder, and nowhere else.
//
// Only a member's bare name is ever written, as one entry of the output folder:
// files are made relative to the folder's own descriptor, after whatever held
// the name is removed, with O_CREAT | O_EXCL | O_NOFOLLOW, so an existing link
// (or hard link, or pipe) of that name is replaced rather than written through,
// and a failed or refused member leaves no partial file behind. Members that
// are links, devices or folders, members whose stored path is absolute or
// climbs with "..", and bare names that are empty, "." or "..", are never
// written.

#include <QString>
#include <ctime>
#include <optional>

struct archive;
struct archive_entry;

namespace arc {

// No chart, keysound or image comes near this; a member that claims or expands
// beyond it is refused rather than allowed to fill the disk.
inline constexpr qint64 kMaxMemberBytes = qint64(1) << 30;

// The name to write a member under, or nothing when it must not be written.
std::optional<QString> safeBareName(struct archive_entry* entry, const QString& memberPath);

class OutputFolder {
public:
    // Makes the folder when it is missing (mode 0700) and opens it; `error`
    // gets a result code when that fails. Only a folder given by its full path,
    // owned by this user and writable by no one else is taken: one relative to
    // the working folder, an empty path or a shared folder is refused. A link
    // in the folder's place is replaced by a fresh folder, never followed.
    static std::optional<OutputFolder> open(const QString& path, qint32& error);

    OutputFolder(OutputFolder&& other) noexcept;
    OutputFolder& operator=(OutputFolder&& other) noexcept;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    ~OutputFolder();

    // Writes the data of the reader's current member under `bareName`, at most
    // `limit` bytes of it: a member beyond that is refused (DiskFull). Returns 0
    // or a result code. Nothing stays behind on failure, but `written` gets
    // the bytes written all the same: they took their time and their disk.
    qint32 write(struct archive* reader, struct archive_entry* entry, const QString& bareName, qint64 limit,
                 qint64& written);

    // What the folder's disk has free for this user, in bytes.
    qint64 freeBytes() const;

private:
    explicit OutputFolder(int descriptor)
        : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace arc
