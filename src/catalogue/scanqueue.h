#pragma once
// Chart scans of an import, run on worker threads while the walk goes on, and
// filed in the order in which the walk found the charts: the catalogue looks
// exactly as if each chart had been scanned the moment it was found. Reading
// and scanning touch nothing shared; only filing, which happens on the calling
// thread, touches the catalogue.

#include "catalogue/chartscanfile.h"
#include "support/records.h"

#include <QString>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <vector>

// Enough scans ahead of the filing to keep every worker busy while the walk
// lists folders; more would only hold entries back from the catalogue.
inline constexpr std::size_t kMaxScansAhead = 64;

// Runs fn on a worker thread of the pool; its result comes through the future.
template <typename Fn> auto onWorker(Fn fn) -> std::future<decltype(fn())> {
    using Result = decltype(fn());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(fn));
    std::future<Result> result = task->get_future();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
    return result;
}

// One chart to read: the file on disk, the name the catalogue gives it, and
// the folder it goes into.
struct ChartScanJob {
    QString file;
    QString Path;
    qint32 toDir = 0;
    ChartCopy copy = ChartCopy::Plain;
};

// The entry for one chart. A chart whose file is gone (an archive member that
// did not extract) keeps its name and folder with empty header values, so the
// user sees which chart failed and where.
BMSData scanChartJob(const ChartScanJob& job);

// Scans every job on the worker threads and waits for all of them; the
// entries come back in the order of the jobs.
std::vector<BMSData> scanChartJobs(const std::vector<ChartScanJob>& jobs);

class ChartScanQueue {
public:
    // `file` receives each entry, in order, on the thread that adds the jobs.
    explicit ChartScanQueue(std::function<void(BMSData&&)> file);
    // Waits for scans still running; their entries are not filed.
    ~ChartScanQueue();
    ChartScanQueue(const ChartScanQueue&) = delete;
    ChartScanQueue& operator=(const ChartScanQueue&) = delete;

    // Starts a scan; files whatever has finished at the head of the queue.
    void add(ChartScanJob job);
    // An entry that is complete already, filed after everything added before it.
    void addScanned(BMSData entry);
    // Files every finished entry at the head of the queue.
    void fileReady();
    // Waits for every scan and files all entries.
    void fileAll();

private:
    void push(std::future<BMSData> scan);

    std::function<void(BMSData&&)> file_;
    std::deque<std::future<BMSData>> pending_;
};
