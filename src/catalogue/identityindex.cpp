/*
 * Keeps two sorted arrays of slots, one per digest kind, each pairing the first eight bytes of a
 * known digest with its entry's index. Lookups binary-search the run of slots with that key and
 * keep those whose entry's whole digest matches, and md5Groups splits each run by whole digest.
 */
#include "catalogue/identityindex.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the first eight bytes in host byte order; keys only need to bring equal prefixes
// together, so the byte order does not matter.
template <size_t N> quint64 keyOf(const std::array<quint8, N>& digest) {
    quint64 key;
    std::memcpy(&key, digest.data(), sizeof key);
    return key;
}

template <typename Slot, typename Digest>
std::vector<qint32> lookUp(const std::vector<Slot>& slots, const std::vector<BMSData>& entries,
                           const Digest& digest, Digest ChartIdentity::*field) {
    std::vector<qint32> found;
    const quint64 key = keyOf(digest);
    // Slots sort by key, then index, so the run for this key starts here and yields its matches in
    // catalogue order.
    auto at = std::lower_bound(slots.begin(), slots.end(), key,
                               [](const Slot& slot, quint64 k) { return slot.key < k; });
    for (; at != slots.end() && at->key == key; ++at) {
        const size_t i = size_t(at->index);
        // A key is only a prefix and a slot may be stale, so the index is bounds-checked and the
        // whole digest compared.
        if (i < entries.size() && entries[i].Identity.Known && entries[i].Identity.*field == digest)
            found.push_back(at->index);
    }
    return found;
}

} // namespace

void IdentityIndex::build(const std::vector<BMSData>& entries) {
    md5_.clear();
    sha256_.clear();
    // Entry 0 is the blank slot.
    for (size_t i = 1; i < entries.size(); ++i) {
        const ChartIdentity& id = entries[i].Identity;
        if (!id.Known) continue;
        md5_.push_back({keyOf(id.Md5), qint32(i)});
        sha256_.push_back({keyOf(id.Sha256), qint32(i)});
    }
    std::sort(md5_.begin(), md5_.end());
    std::sort(sha256_.begin(), sha256_.end());
}

std::vector<qint32> IdentityIndex::withMd5(const std::vector<BMSData>& entries, const Md5Digest& md5) const {
    return lookUp(md5_, entries, md5, &ChartIdentity::Md5);
}

std::vector<qint32> IdentityIndex::withSha256(const std::vector<BMSData>& entries,
                                              const Sha256Digest& sha256) const {
    return lookUp(sha256_, entries, sha256, &ChartIdentity::Sha256);
}

std::vector<std::vector<qint32>> IdentityIndex::md5Groups(const std::vector<BMSData>& entries) const {
    std::vector<std::vector<qint32>> groups;
    auto digestOf = [&](const Slot& slot) -> const Md5Digest& {
        return entries[size_t(slot.index)].Identity.Md5;
    };
    for (auto run = md5_.begin(); run != md5_.end();) {
        const auto runEnd = std::find_if(run, md5_.end(), [&](const Slot& s) { return s.key != run->key; });
        // A run of one slot cannot make a group.
        if (runEnd - run >= 2) {
            // Within a run of one key the digests nearly always agree; when
            // they do not, each digest makes a group of its own.
            std::vector<bool> taken(size_t(runEnd - run), false);
            for (auto first = run; first != runEnd; ++first) {
                if (taken[size_t(first - run)]) continue;
                std::vector<qint32> group{first->index};
                for (auto other = first + 1; other != runEnd; ++other) {
                    // digestOf does not check the index, so entries must still hold every entry
                    // the index was built from.
                    if (taken[size_t(other - run)] || digestOf(*other) != digestOf(*first)) continue;
                    taken[size_t(other - run)] = true;
                    group.push_back(other->index);
                }
                if (group.size() >= 2) groups.push_back(std::move(group));
            }
        }
        run = runEnd;
    }
    // Groups come out in key order; sorting by each group's first index, its smallest, puts them
    // in catalogue order.
    std::sort(groups.begin(), groups.end(), [](const std::vector<qint32>& a, const std::vector<qint32>& b) {
        return a.front() < b.front();
    });
    return groups;
}
