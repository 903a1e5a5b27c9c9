#include "archive/passover.h"

#include <archive.h>
#include <array>

namespace arc {
namespace {

// libarchive 3.6's 7z reader decompresses into a buffer of this size.
constexpr qint64 kSevenZipBufferBytes = 64 * 1024;

} // namespace

bool readThrough(struct archive* reader) {
    std::array<char, 64 * 1024> block;
    la_ssize_t got;
    while ((got = archive_read_data(reader, block.data(), block.size())) > 0) {
    }
    return got == 0;
}

void PassOver::member(struct archive* reader, qint64 size) {
    if (!active_ || size <= 0) return;
    if ((passed_ + size) % kSevenZipBufferBytes != 0) {
        passed_ += size;
        return;
    }
    readThrough(reader);
    read();
}

} // namespace arc
