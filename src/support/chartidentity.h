#pragma once
// What tells one chart's content from another's whatever its name: the md5
// and the sha256 of the chart file's bytes (of the member's bytes, for a
// chart inside an archive), as difficulty tables name charts. The list file
// has no room for them, so they live in a companion file beside it, matched
// to entries by file name and file date.

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

using Md5Digest = std::array<quint8, 16>;
using Sha256Digest = std::array<quint8, 32>;

struct ChartIdentity {
    Md5Digest Md5{};
    Sha256Digest Sha256{};
    // For a chart inside an archive, the archive's file date when the digests
    // were taken (the entry's own FileDate is always 0 there), so that a
    // rescan sees a changed archive; 0 when not known and for plain files.
    double ArchiveDate = 0.0;
    bool Known = false;    // the digests hold values; without it they say nothing
    bool FileGone = false; // the last rescan found no file for the entry

    friend bool operator==(const ChartIdentity&, const ChartIdentity&) = default;
};

namespace chartidentity {

// Lowercase hexadecimal, as tables write digests.
QString hex(const Md5Digest& digest);
QString hex(const Sha256Digest& digest);

// The digest that 32 (or 64) hexadecimal digits of either case spell;
// nothing for any other text.
std::optional<Md5Digest> md5FromHex(QStringView text);
std::optional<Sha256Digest> sha256FromHex(QStringView text);

} // namespace chartidentity
