#pragma once
// Work over many items split in runs, one per core, for the few places where
// one user action has a hundred thousand items to go through at once (a
// catalogue's texts to sort, its records to write or read). The calling
// thread does the first run itself, the others go to the application's
// thread pool, and the call returns when every run is done.

#include <QtGlobal>
#include <cstddef>
#include <functional>

namespace parallelruns {

// How many runs forEachRun makes of count items: one per core, but none
// shorter than minPerRun items, and always at least one.
size_t runCount(size_t count, size_t minPerRun);

// Calls work(run, first, end) for every run of the items [0, count), each
// exactly once; runs are numbered from 0 in the items' order.
void forEachRun(size_t count, size_t minPerRun,
                const std::function<void(size_t run, size_t first, size_t end)>& work);

} // namespace parallelruns
