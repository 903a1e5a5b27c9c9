// Rescan: reading again the charts of a folder and its subfolders. Plain
// charts are looked at on the worker threads (their date first; the file is
// read only when the date changed or the digests are missing); the charts of
// one archive together, since listing and extracting an archive is one pass
// through it. Findings are applied in catalogue order on the window's thread,
// which processes its messages meanwhile, so the user can stop the rescan,
// and can remove entries: the rescan follows every removal.
#include "catalogue/bmslist.h"

#include "catalogue/archivecharts.h"
#include "catalogue/chartscanfile.h"
#include "catalogue/entryremoval.h"
#include "catalogue/rescansession.h"
#include "support/modgeneral.h"
#include "support/platform.h"

#include <QHash>
#include <QSet>
#include <cstring>
#include <deque>

namespace {

// How often the window processes its messages while a rescan runs: often
// enough that Esc and Stop answer at once, seldom enough to cost nothing.
constexpr qint64 kEventsIntervalMs = 50;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a look at one entry's chart found.
struct Finding {
    enum class Kind {
        Unknown,   // nothing could be told: the entry stays as it is
        Unchanged, // there, same date, digests known (or not readable whole)
        Gone,      // no file
        Digested,  // same date; identity holds the digests it lacked
        Refreshed, // another date: entry holds the chart read anew
    };
    Kind kind = Kind::Unknown;
    BMSData entry;
};

// The look at a plain chart, on a worker thread.
struct PlainLook {
    QString path;
    double fileDate = 0.0;
    bool knowsDigests = false;
    qint32 dir = 0;

    Finding operator()() const {
        Finding finding{Finding::Kind::Unchanged, {}};
        const std::optional<double> date =
            modGeneral::FileExists(path) ? catalogueFileDate(path) : std::nullopt;
        if (!date) {
            finding.kind = Finding::Kind::Gone;
        } else if (!sameBits(*date, fileDate)) {
            finding.kind = Finding::Kind::Refreshed;
            scanChartFrom(path, path, dir, ChartCopy::Plain, finding.entry);
        } else if (!knowsDigests && digestChartFile(path, finding.entry.Identity)) {
            finding.kind = Finding::Kind::Digested;
        }
        return finding;
    }
};

// The entries of one archive, or one plain entry (archive empty), by their
// positions in the rescan's targets.
struct Unit {
    QString archive;
    std::vector<size_t> positions;
};

} // namespace

class clsBMSList::RescanRun {
public:
    RescanRun(clsBMSList& list, RescanSummary& summary)
        : list_(list)
        , session_(*list.rescan_)
        , summary_(summary) {}

    void run() {
        for (const Unit& unit : units()) {
            if (session_.stopRequested) break;
            if (unit.archive.isEmpty())
                startLook(unit.positions.front());
            else
                lookAtArchive(unit);
            pace();
        }
        while (!pending_.empty() && !session_.stopRequested) {
            applyFront();
            pace();
        }
        // Looks still running are waited for and dropped.
        for (Pending& look : pending_)
            look.finding.wait();
        summary_.stopped = session_.stopRequested;
    }

private:
    struct Pending {
        size_t position;
        QString path;
        std::future<Finding> finding;
    };

    BMSData* target(size_t position, const QString& path) {
        const qint32 index = session_.targets[position];
        if (index < 1 || index > list_.lBMSsCount()) return nullptr;
        BMSData& entry = list_.tables_.entries[size_t(index)];
        // Nothing moves entries about but removals, which the targets follow;
        // the name is checked all the same, so a finding never lands on
        // another chart.
        return entry.FileName == path ? &entry : nullptr;
    }

    std::vector<Unit> units() const {
        std::vector<Unit> units;
        QHash<QString, size_t> archiveUnit;
        for (size_t position = 0; position < session_.targets.size(); ++position) {
            const QString& name = list_.tables_.entries[size_t(session_.targets[position])].FileName;
            const qsizetype mark = modGeneral::ArchiveMark(name);
            if (mark < 0) {
                units.push_back({QString(), {position}});
                continue;
            }
            const QString archive = name.first(mark);
            auto unit = archiveUnit.find(archive);
            if (unit == archiveUnit.end()) {
                unit = archiveUnit.insert(archive, units.size());
                units.push_back({archive, {}});
            }
            units[*unit].positions.push_back(position);
        }
        return units;
    }

    void startLook(size_t position) {
        const qint32 index = session_.targets[position];
        if (index < 1 || index > list_.lBMSsCount()) return;
        const BMSData& entry = list_.tables_.entries[size_t(index)];
        pending_.push_back(
            {position, entry.FileName,
             onWorker(PlainLook{entry.FileName, entry.FileDate, entry.Identity.Known, entry.DirID})});
        while (!pending_.empty() &&
               (pending_.size() > kMaxScansAhead ||
                pending_.front().finding.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            applyFront();
    }

    void applyFront() {
        Pending look = std::move(pending_.front());
        pending_.pop_front();
        if (BMSData* entry = target(look.position, look.path)) apply(*entry, look.finding.get());
    }

    void apply(BMSData& entry, Finding&& finding) {
        ++summary_.looked;
        ChartIdentity& id = entry.Identity;
        switch (finding.kind) {
        case Finding::Kind::Unknown:
            return;
        case Finding::Kind::Gone:
            id.FileGone = true;
            ++summary_.gone;
            return;
        case Finding::Kind::Unchanged:
            id.FileGone = false;
            return;
        case Finding::Kind::Digested:
            id.Md5 = finding.entry.Identity.Md5;
            id.Sha256 = finding.entry.Identity.Sha256;
            id.Known = finding.entry.Identity.Known;
            id.FileGone = false;
            ++summary_.digested;
            break;
        case Finding::Kind::Refreshed:
            // The user's folder for the chart, and a result's pointer, stay.
            finding.entry.DirID = entry.DirID;
            finding.entry.SourceIndex = entry.SourceIndex;
            entry = std::move(finding.entry);
            ++summary_.refreshed;
            break;
        }
        list_.identitiesChanged();
    }

    // The charts of one archive: those whose member is gone are marked, and
    // those that need reading are extracted together and read on the
    // workers. An archive changed since its charts were read (or never
    // dated) has them read anew; an unchanged one only gives missing digests.
    void lookAtArchive(const Unit& unit) {
        while (!pending_.empty())
            applyFront();
        session_.status.show(clsBMSList::tr("再スキャン中... ") + unit.archive);
        if (list_.progress_.folderEntered) list_.progress_.folderEntered(unit.archive);
        const QString& archive = unit.archive;
        const std::optional<double> date =
            modGeneral::FileExists(archive) ? catalogueFileDate(archive) : std::nullopt;
        const QStringList members = date ? archivecharts::chartMembers(archive) : QStringList();
        const QSet<QString> listed(members.begin(), members.end());
        const double archiveDate = date.value_or(0.0);
        auto memberOf = [&](const BMSData& entry) { return entry.FileName.sliced(archive.size() + 1); };

        QStringList toRead;
        QSet<QString> asked;
        std::vector<std::pair<size_t, QString>> waiting; // positions and names of the entries read below
        for (size_t position : unit.positions) {
            const qint32 index = session_.targets[position];
            if (index < 1 || index > list_.lBMSsCount()) continue;
            BMSData& entry = list_.tables_.entries[size_t(index)];
            const QString member = memberOf(entry);
            Finding finding;
            // An archive that lists no chart at all may simply not have been
            // readable: its entries are not taken for gone.
            if (!listed.contains(member)) {
                finding.kind = listed.isEmpty() && date ? Finding::Kind::Unknown : Finding::Kind::Gone;
            } else if (!entry.Identity.Known || !sameBits(entry.Identity.ArchiveDate, archiveDate)) {
                if (!asked.contains(member)) {
                    asked.insert(member);
                    toRead.append(member);
                }
                waiting.emplace_back(position, entry.FileName);
                continue;
            } else {
                finding.kind = Finding::Kind::Unchanged;
            }
            apply(entry, std::move(finding));
        }
        if (toRead.isEmpty()) return;

        std::vector<BMSData> read;
        {
            const archivecharts::ExtractedCharts charts(archive, toRead);
            read = scanChartJobs(charts.jobs(0));
        }
        QHash<QString, BMSData*> byName;
        for (BMSData& chart : read)
            if (chart.Identity.Known) byName.insert(chart.FileName, &chart);
        for (const auto& [position, name] : waiting) {
            BMSData* entry = target(position, name);
            if (!entry) continue;
            // A member that did not extract (past the extraction bound) is
            // left as it was.
            Finding finding;
            if (const BMSData* chart = byName.value(name)) {
                finding.entry = *chart;
                finding.entry.Identity.ArchiveDate = archiveDate;
                finding.kind = sameBits(entry->Identity.ArchiveDate, archiveDate) ? Finding::Kind::Digested
                                                                                  : Finding::Kind::Refreshed;
            }
            apply(*entry, std::move(finding));
        }
    }

    // Shows the progress and lets the window run, now and then.
    void pace() {
        const qint64 now = platform::tickCount();
        if (now - session_.lastEvents < kEventsIntervalMs) return;
        session_.lastEvents = now;
        session_.status.show(
            clsBMSList::tr("再スキャン中... %1 / %2").arg(summary_.looked).arg(session_.targets.size()));
        if (list_.progress_.rescanned) list_.progress_.rescanned(summary_.looked, qint64(session_.targets.size()));
        platform::doEvents();
    }

    clsBMSList& list_;
    RescanSession& session_;
    RescanSummary& summary_;
    std::deque<Pending> pending_;
};

clsBMSList::RescanSummary clsBMSList::Rescan(qint32 top) {
    RescanSummary summary;
    if (busy() || !validDir(top)) return summary;
    rescan_ = std::make_unique<RescanSession>();
    rescan_->lastEvents = platform::tickCount();
    std::vector<bool> inScope(size_t(lDirCount()) + 1, false);
    for (qint32 id : folderSubtree(subfolderLists(tables_), top))
        inScope[size_t(id)] = true;
    for (qint32 i = 1; i <= lBMSsCount(); ++i) {
        const qint32 dir = tables_.entries[size_t(i)].DirID;
        if (dir >= 0 && dir <= lDirCount() && inScope[size_t(dir)]) rescan_->targets.push_back(i);
    }

    RescanRun(*this, summary).run();

    rescan_.reset();
    const QString counts = tr("%1 件 (読み直し %2, ハッシュ値 %3, ファイルなし %4)")
                               .arg(summary.looked)
                               .arg(summary.refreshed)
                               .arg(summary.digested)
                               .arg(summary.gone);
    ShowStatus((summary.stopped ? tr("再スキャンを中止しました: ")
                                : tr("再スキャン完了: ")) +
               counts);
    return summary;
}

void clsBMSList::StopRescan() {
    if (rescan_) rescan_->stopRequested = true;
}

void clsBMSList::rescanFollowsRemoval(const EntryRemoval& removal) {
    if (!rescan_) return;
    // A catalogue emptied or replaced has nothing left of what was to be read.
    if (removal.removesEverything()) rescan_->stopRequested = true;
    for (qint32& index : rescan_->targets)
        index = removal.newIndex(index);
}
