#pragma once
// How much may lie extracted in the temporary folder at one time.
//
// A member is refused beyond kMaxMemberBytes, but a small archive may hold
// thousands of members that each stay below that and still expand to
// terabytes. So the extraction commands whose files are in use together (one
// archive's charts while they are read, one play's chart and keysounds) draw
// on one budget: the bytes they write are counted (those of a member refused
// half-way too, so that the budget bounds the time spent as well), and a
// member that would pass what is left is not written, nor is anything after
// it in that archive. Nor does any command ever take the disk below
// kFreeSpaceMargin.

#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace arc {

// A pack's charts, keysounds and images come to a few hundred megabytes at
// most; an archive that expands beyond this is no pack.
inline constexpr qint64 kMaxExtractBytes = qint64(1) << 30;
// Left free on the temporary folder's disk, for the rest of the system.
inline constexpr qint64 kFreeSpaceMargin = qint64(256) << 20;

class ExtractionBudget {
public:
    ExtractionBudget()
        : ExtractionBudget(kMaxExtractBytes) {}
    // `memberLimit`: what any one member may take, where the user of the
    // members knows a tighter bound than the layer's own.
    explicit ExtractionBudget(qint64 bytes, qint64 memberLimit = std::numeric_limits<qint64>::max())
        : remaining_(bytes)
        , memberLimit_(memberLimit) {}

    qint64 remaining() const { return remaining_; }
    qint64 memberLimit() const { return memberLimit_; }
    void spend(qint64 bytes) { remaining_ = std::max<qint64>(0, remaining_ - bytes); }
    // True once a member was refused because the budget, or the disk, had no
    // room for it.
    bool reached() const { return reached_; }
    void markReached() { reached_ = true; }

private:
    qint64 remaining_;
    qint64 memberLimit_;
    bool reached_ = false;
};

// While it lives, the extraction commands of this thread draw on the budget;
// a command run outside any scope gets a whole budget of its own.
class ExtractionBudgetScope {
public:
    explicit ExtractionBudgetScope(ExtractionBudget& budget);
    ~ExtractionBudgetScope();
    ExtractionBudgetScope(const ExtractionBudgetScope&) = delete;
    ExtractionBudgetScope& operator=(const ExtractionBudgetScope&) = delete;

    // The budget in force on this thread; null outside any scope.
    static ExtractionBudget* current();

private:
    ExtractionBudget* previous_;
};

} // namespace arc
