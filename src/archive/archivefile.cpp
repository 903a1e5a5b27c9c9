/*
 * Opens an archive file, finds where its archive begins, and from then on treats that start as
 * offset 0. read and readAt serve the layer's header readers, while openReader gives libarchive
 * read, skip and seek callbacks. These callbacks share position_ and block_ through this object,
 * which is passed to them as callback data.
 */
#include "archive/archivefile.h"

#include "archive/archivestart.h"

#include <archive.h>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace arc {
namespace {

// Large enough that a member table is read in a few calls, small enough to
// keep several readers open cheaply.
constexpr std::size_t kReadBlockBytes = 64 * 1024;

ArchiveFile& fileOf(void* data) {
    return *static_cast<ArchiveFile*>(data);
}

} // namespace

std::unique_ptr<ArchiveFile> ArchiveFile::open(Format format, const QString& path) {
    std::unique_ptr<ArchiveFile> opened(new ArchiveFile());
    opened->file_.setFileName(path);
    if (!opened->file_.open(QIODevice::ReadOnly)) return nullptr;
    opened->size_ = opened->file_.size();
    // start_ is still 0 here, so the search reads from the file's first byte; size_ shrinks only
    // afterwards.
    opened->start_ = findArchiveStart(format, opened->readAt(), opened->size_);
    opened->size_ -= opened->start_;
    return opened;
}

QByteArray ArchiveFile::read(qint64 offset, qint64 length) {
    // Clamps to the bytes left: with size_ 100, offset 90 and length 20 it reads 10; an offset at
    // or past the end gives an empty result.
    length = std::min(length, size_ - offset);
    if (offset < 0 || length <= 0 || !file_.seek(start_ + offset)) return QByteArray();
    return file_.read(length);
}

ReadAt ArchiveFile::readAt() {
    return [this](qint64 offset, qint64 length) { return read(offset, length); };
}

int ArchiveFile::openReader(struct archive* reader) {
    // Resets the position so each reader opened starts at the archive's first byte.
    block_.resize(kReadBlockBytes);
    position_ = 0;
    const auto readBlock = [](struct archive* a, void* data, const void** buffer) -> la_ssize_t {
        ArchiveFile& self = fileOf(data);
        *buffer = self.block_.data();
        // A failed seek returns 0, which libarchive takes as the end of the data.
        if (!self.file_.seek(self.start_ + self.position_)) return 0;
        const qint64 got = self.file_.read(self.block_.data(), qint64(self.block_.size()));
        if (got < 0) {
            archive_set_error(a, EIO, "Read error");
            return ARCHIVE_FATAL;
        }
        self.position_ += got;
        return la_ssize_t(got);
    };
    // Skipping past the end moves only to the end, so a member that claims
    // more than the file holds reads as truncated.
    const auto skip = [](struct archive*, void* data, la_int64_t request) -> la_int64_t {
        ArchiveFile& self = fileOf(data);
        // With size_ 100, position_ 90 and a request of 50, it skips 10.
        const qint64 skipped =
            std::clamp<qint64>(request, 0, std::max<qint64>(0, self.size_ - self.position_));
        self.position_ += skipped;
        return skipped;
    };
    const auto seek = [](struct archive*, void* data, la_int64_t offset, int whence) -> la_int64_t {
        ArchiveFile& self = fileOf(data);
        const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? self.position_ : self.size_;
        // Rejects a result below 0 or past the qint64 range; any whence other than SEEK_SET or
        // SEEK_CUR counts from the end.
        if (offset < -base || offset > std::numeric_limits<qint64>::max() - base) return ARCHIVE_FATAL;
        self.position_ = base + offset;
        return self.position_;
    };
    archive_read_set_callback_data(reader, this);
    archive_read_set_read_callback(reader, readBlock);
    archive_read_set_skip_callback(reader, skip);
    archive_read_set_seek_callback(reader, seek);
    return archive_read_open1(reader);
}

} // namespace arc
