#pragma once
// The member listing that the "l" command writes, and the old ZIP library's
// way of reading one back into member texts: two heading lines, then one line
// per member (the name, then eight blank-separated fields: original size,
// packed size, ratio, date, time, attributes, method, checksum), then a line
// that begins with hyphens, then totals.

#include "archive/entrytext.h"
#include "archive/layer.h"

#include <QString>
#include <vector>

namespace arc {

QString listingText(const QString& archivePath, const std::vector<MemberInfo>& members);

struct ListingTable {
    std::vector<ArcEntry> entries; // always holds entry 0, empty when no member was read
    qint16 count = 0;
};

// At most this many member lines are read, as the old library's table allowed.
inline constexpr qint16 kMaxListingMembers = 257;

// Reads member lines until the hyphen line or kMaxListingMembers lines. The
// fields are kept as the listing wrote them. A text that ends before the
// hyphen line (a listing cut off by a full output buffer) ends the table there.
ListingTable readListing(QStringView listing);

} // namespace arc
