/*
 * Splits [0, count) into equal runs, hands every run but the first to the global thread pool, does
 * the first on the calling thread, then waits for all and rethrows the first failure.
 */
#include "support/parallelruns.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <future>
#include <memory>
#include <vector>

namespace parallelruns {

size_t runCount(size_t count, size_t minPerRun) {
    const size_t cores = size_t(std::max(1, QThread::idealThreadCount()));
    // 1000 items with minPerRun 300 give 3 runs, fewer when there are fewer cores.
    return std::clamp<size_t>(minPerRun == 0 ? count : count / minPerRun, 1, cores);
}

void forEachRun(size_t count, size_t minPerRun,
                const std::function<void(size_t run, size_t first, size_t end)>& work) {
    const size_t runs = runCount(count, minPerRun);
    // Rounds up: 10 items in 3 runs give [0,4), [4,8), [8,10).
    const size_t perRun = (count + runs - 1) / runs;
    std::vector<std::future<void>> others;
    for (size_t run = 1; run < runs; ++run) {
        // Rounding up can leave late runs empty: 5 items in 4 runs make run 3 [5,5).
        const size_t first = std::min(run * perRun, count);
        const size_t end = std::min(first + perRun, count);
        auto task =
            std::make_shared<std::packaged_task<void()>>([&work, run, first, end] { work(run, first, end); });
        others.push_back(task->get_future());
        QThreadPool::globalInstance()->start([task] { (*task)(); });
    }
    // The other runs use what the caller lent them, so they are waited for
    // even when this one fails.
    std::exception_ptr failed;
    try {
        work(0, 0, std::min(perRun, count));
    } catch (...) {
        failed = std::current_exception();
    }
    for (std::future<void>& other : others) {
        try {
            other.get();
        } catch (...) {
            // The calling thread's failure comes first, then the earliest run's.
            if (!failed) failed = std::current_exception();
        }
    }
    if (failed) std::rethrow_exception(failed);
}

} // namespace parallelruns
