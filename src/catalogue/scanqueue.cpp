/*
 * Runs chart scans on the global thread pool and passes their entries to a filing callback in the
 * order they were queued. ChartScanQueue keeps a deque of futures. Each push appends one, files
 * every finished entry at the head, then blocks on the head while more than kMaxScansAhead remain,
 * so the filing order never depends on which worker ends first. scanChartJobs instead starts every
 * job at once and collects the entries in job order.
 */
#include "catalogue/scanqueue.h"

#include "support/modgeneral.h"

namespace {

std::future<BMSData> startScan(ChartScanJob job) {
    return onWorker([job = std::move(job)] { return scanChartJob(job); });
}

bool finished(const std::future<BMSData>& scan) {
    return scan.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

BMSData scanChartJob(const ChartScanJob& job) {
    BMSData entry;
    // A missing file still yields an entry with the job's name and folder, so a job is never
    // dropped.
    if (modGeneral::FileExists(job.file)) {
        scanChartFrom(job.file, job.Path, job.toDir, job.copy, entry);
    } else {
        entry.FileName = job.Path;
        entry.DirID = job.toDir;
    }
    return entry;
}

std::vector<BMSData> scanChartJobs(const std::vector<ChartScanJob>& jobs) {
    std::vector<std::future<BMSData>> scans;
    scans.reserve(jobs.size());
    for (const ChartScanJob& job : jobs)
        scans.push_back(startScan(job));
    std::vector<BMSData> entries;
    entries.reserve(jobs.size());
    for (std::future<BMSData>& scan : scans)
        entries.push_back(scan.get());
    return entries;
}

ChartScanQueue::ChartScanQueue(std::function<void(BMSData&&)> file)
    : file_(std::move(file)) {}

ChartScanQueue::~ChartScanQueue() {
    for (std::future<BMSData>& scan : pending_)
        scan.wait();
}

void ChartScanQueue::push(std::future<BMSData> scan) {
    pending_.push_back(std::move(scan));
    fileReady();
    // Waits on the oldest scan rather than on any finished one, so entries keep queue order even
    // when later scans are done.
    while (pending_.size() > kMaxScansAhead) {
        file_(pending_.front().get());
        pending_.pop_front();
    }
}

void ChartScanQueue::add(ChartScanJob job) {
    push(startScan(std::move(job)));
}

void ChartScanQueue::addScanned(BMSData entry) {
    // An already-complete future lets a ready entry wait its turn behind earlier scans instead of
    // being filed at once.
    std::promise<BMSData> done;
    done.set_value(std::move(entry));
    push(done.get_future());
}

void ChartScanQueue::fileReady() {
    while (!pending_.empty() && finished(pending_.front())) {
        file_(pending_.front().get());
        pending_.pop_front();
    }
}

void ChartScanQueue::fileAll() {
    while (!pending_.empty()) {
        file_(pending_.front().get());
        pending_.pop_front();
    }
}
