#pragma once
// Passing over archive members without writing them.
//
// libarchive 3.6's 7z reader puts off passing over members until a member is
// read, then decompresses what it passed over a 64 KiB buffer at a time, and
// loses its place when that comes to a whole number of buffers: the member
// read then fails as "Truncated 7-Zip file body" (mended in libarchive 3.7.5).
// So until some member's data has been read from a 7z, a member whose passing
// over would bring the sum to a whole number of buffers is read through
// instead. In a solid archive that costs nothing: passing over decompresses
// the member all the same, once a later one is read.

#include <QtGlobal>

struct archive;

namespace arc {

// Reads the current member's data to its end and drops it; false when the
// data does not read.
bool readThrough(struct archive* reader);

class PassOver {
public:
    // Inactive: members are passed over as libarchive does it.
    explicit PassOver(bool active)
        : active_(active) {}

    // The current member, of the size its header states, is not written.
    void member(struct archive* reader, qint64 size);
    // The current member's data has been read, wholly or in part.
    void read() { active_ = false; }

private:
    bool active_;
    qint64 passed_ = 0; // what the reader has passed over without reading
};

} // namespace arc
