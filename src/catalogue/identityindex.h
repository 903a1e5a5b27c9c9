#pragma once
// The catalogue's entries by the digests of their charts: what finds the
// entries a difficulty table names by md5 or sha256, and the copies of one
// chart spread over several packs. Built from the entry table in one pass
// and a sort; entries whose digests are unknown are not in it.

#include "support/records.h"

#include <vector>

class IdentityIndex {
public:
    void build(const std::vector<BMSData>& entries);

    // The indices of the entries with this digest, in catalogue order. The
    // entries are those the index was built from.
    std::vector<qint32> withMd5(const std::vector<BMSData>& entries, const Md5Digest& md5) const;
    std::vector<qint32> withSha256(const std::vector<BMSData>& entries, const Sha256Digest& sha256) const;

    // Every set of two or more entries that share an md5, in catalogue order
    // within a set, the sets in the order of their first entries.
    std::vector<std::vector<qint32>> md5Groups(const std::vector<BMSData>& entries) const;

private:
    // The digest's first eight bytes, which digests spread evenly, and the
    // entry; sorted by both. Entries whose keys agree are compared whole.
    struct Slot {
        quint64 key;
        qint32 index;
        friend bool operator<(const Slot& a, const Slot& b) {
            return a.key != b.key ? a.key < b.key : a.index < b.index;
        }
    };
    std::vector<Slot> md5_;
    std::vector<Slot> sha256_;
};
