#pragma once
// Comparing catalogue tables bit for bit, for the fuzz targets whose readers
// must give back exactly what they were given: a NaN tempo equals itself here,
// and -0 differs from 0.

#include "catalogue/tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzcheck {

// Ends the run, naming the check that failed, so that a finding says which
// property it broke.
// (clang 14 has no std::source_location; both compilers have these builtins.)
inline void check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "check failed at %s:%d\n", file, line);
    std::abort();
}

template <typename T> bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameIdentity(const ChartIdentity& a, const ChartIdentity& b) {
    return a.Known == b.Known && a.Md5 == b.Md5 && a.Sha256 == b.Sha256 &&
           sameBits(a.ArchiveDate, b.ArchiveDate) && a.FileGone == b.FileGone;
}

inline bool sameEntry(const BMSData& a, const BMSData& b) {
    return a.SourceIndex == b.SourceIndex && a.DirID == b.DirID && a.Title == b.Title &&
           a.Artist == b.Artist && a.Genre == b.Genre && sameBits(a.BPM, b.BPM) && a.Player == b.Player &&
           a.PlayLevel == b.PlayLevel && a.Rank == b.Rank && a.Midi == b.Midi &&
           a.RandomFlag == b.RandomFlag && a.Line7Flag == b.Line7Flag && a.WavCount == b.WavCount &&
           a.BmpCount == b.BmpCount && a.VolWav == b.VolWav && a.Total == b.Total && a.Length == b.Length &&
           a.KeySlotCount == b.KeySlotCount && a.Reserved == b.Reserved && a.StageBmp == b.StageBmp &&
           a.FileName == b.FileName && sameBits(a.FileDate, b.FileDate) &&
           sameIdentity(a.Identity, b.Identity);
}

// Same reserved area, folders and entries.
inline bool sameTables(const CatalogueTables& a, const CatalogueTables& b) {
    if (a.listInfo != b.listInfo || a.dirCount() != b.dirCount() || a.entryCount() != b.entryCount())
        return false;
    for (qint32 i = 1; i <= a.dirCount(); ++i)
        if (!(a.dirs[size_t(i)] == b.dirs[size_t(i)])) return false;
    for (qint32 i = 1; i <= a.entryCount(); ++i)
        if (!sameEntry(a.entries[size_t(i)], b.entries[size_t(i)])) return false;
    return true;
}

} // namespace fuzzcheck
