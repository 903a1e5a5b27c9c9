// Importing the charts inside one archive: the chart members are listed,
// extracted together (archivecharts.h), read, and filed in the order of the
// archive's table of contents under the archive form of their path (archive
// ">" member path).
#include "catalogue/archivecharts.h"
#include "catalogue/importsession.h"

#include "archive/extractionbudget.h"

void clsBMSList::SeekArcAdd(const QString& Filename, qint32 toDir) {
    const ImportScope scope(*this);
    iAtDir = qint16(toDir);
    std::vector<BMSData> entries;
    bool boundReached = false;
    {
        const archivecharts::ExtractedCharts charts(Filename, archivecharts::chartMembers(Filename));
        boundReached = charts.boundReached();
        // Read before anything else is extracted: the next archive may hold
        // charts of the same names.
        entries = scanChartJobs(charts.jobs(toDir));
    }
    // The entries' own dates are 0 (a member has none); the archive's tells
    // a later rescan whether their digests still hold.
    const double archiveDate = catalogueFileDate(Filename).value_or(0.0);
    for (BMSData& entry : entries)
        entry.Identity.ArchiveDate = archiveDate;

    if (boundReached) {
        scope.session().notice =
            tr("展開が上限の %1 MB に達したため、書庫の残りは読み込みませんでした: ")
                .arg(arc::kMaxExtractBytes >> 20) +
            Filename;
    }
    for (BMSData& entry : entries) {
        scope.session().status.show(tr("BMS読み込み中... ") + entry.FileName);
        scope.session().scans.addScanned(std::move(entry));
    }
    scope.session().status.show(QString());
    iAtDir = qint16(toDir);
}
