#pragma once
// An archive file as the readers see it: from the archive's first byte on,
// which in a self-extracting file lies behind the program. libarchive and the
// layer's own header readers read the same bytes at the same offsets, so the
// header positions libarchive reports are offsets the header readers know.

#include "archive/layer.h"
#include "archive/readat.h"

#include <QFile>
#include <memory>
#include <vector>

struct archive;

namespace arc {

class ArchiveFile {
public:
    // Opens the file and finds where its `format` archive begins; null when
    // the file cannot be opened for reading.
    static std::unique_ptr<ArchiveFile> open(Format format, const QString& path);

    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // The bytes from the archive's start to the end of the file.
    qint64 size() const { return size_; }
    // Reads at offsets from the archive's start.
    ReadAt readAt();

    // Has libarchive read this file from the archive's start on; the file
    // must outlive the reader. ARCHIVE_OK or libarchive's failure.
    int openReader(struct archive* reader);

private:
    ArchiveFile() = default;
    QByteArray read(qint64 offset, qint64 length);

    QFile file_;
    qint64 start_ = 0; // where the archive begins in the file
    qint64 size_ = 0;
    qint64 position_ = 0; // libarchive's position, from the archive's start
    std::vector<char> block_;
};

} // namespace arc
