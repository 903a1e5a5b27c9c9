#include "catalogue/chartscanfile.h"

#include "catalogue/bmslist.h"
#include "catalogue/chartdigests.h"
#include "chart/chartscan.h"
#include "chart/charttext.h"
#include "support/globals.h"
#include "support/modgeneral.h"
#include "support/modsub.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

struct ChartBytes {
    QByteArray bytes;
    bool whole = false; // every byte of the file is there, so its digests are the file's
};

// The whole file, or nothing when it cannot be read or is too large to be a
// chart (its entry then gets the values of an empty chart, and no digests).
ChartBytes readChart(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const qint64 size = f.size();
    if (size == 0) return {{}, true};
    if (size < 0 || size > charttext::kMaxChartBytes) return {};
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = f.read(bytes.data(), size);
    bytes.truncate(got > 0 ? got : 0);
    return {bytes, got == size};
}

// Days since 30 December 1899 with the time of day as the fraction, to the
// second. Before that day the count is negative and the fraction still counts
// forward into the day, so it is subtracted.
double daysSince1899(const QDateTime& local) {
    const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
    const double dayFraction = local.time().msecsSinceStartOfDay() / 1000 / 86400.0;
    return days >= 0 ? double(days) + dayFraction : double(days) - dayFraction;
}

} // namespace

std::optional<double> catalogueFileDate(const QString& file) {
    const QDateTime modified = QFileInfo(file).lastModified();
    if (!modified.isValid()) return std::nullopt;
    return daysSince1899(modified);
}

bool digestChartFile(const QString& file, ChartIdentity& identity) {
    const ChartBytes chart = readChart(file);
    if (chart.whole) digestChart(chart.bytes, identity);
    return chart.whole && identity.Known;
}

void scanChartFile(const QString& Path, qint32 toDir, BMSData& entry) {
    // ">" marks the archive form; on this platform a file name may hold ">"
    // too, so a path that names a file as a whole is a plain path.
    const qsizetype mark = Path.indexOf(QLatin1Char('>'));
    const bool extractedCopy = mark >= 0 && !modGeneral::FileExists(Path);
    // Without a private temporary folder nothing was extracted; a file of the
    // member's name in the working folder is someone else's, not to be read or deleted.
    if (extractedCopy && sTempPath.isEmpty()) return;
    const QString file = extractedCopy ? sTempPath + modSub::GetNamePart(Path.sliced(mark + 1)) : Path;
    if (!modGeneral::FileExists(file)) return;
    scanChartFrom(file, Path, toDir, extractedCopy ? ChartCopy::Extracted : ChartCopy::Plain, entry);
}

void scanChartFrom(const QString& file, const QString& Path, qint32 toDir, ChartCopy copy, BMSData& entry) {
    const ChartBytes chart = readChart(file);
    entry.FileName = Path;
    entry.DirID = toDir;
    scanChart(chart.bytes, chartFormatOf(Path), entry);
    // In the same read: the digests of the bytes just scanned.
    if (chart.whole) digestChart(chart.bytes, entry.Identity);

    if (copy == ChartCopy::Extracted) {
        // The archive form names no file of its own, so it has no date.
        QFile::remove(file);
    } else if (const std::optional<double> date = catalogueFileDate(file)) {
        entry.FileDate = *date;
    }
}

void clsBMSList::ScanChart(const QString& Path, qint32 Index, qint32 toDir) {
    ShowStatus(tr("BMS読み込み中... ") + Path);
    // Import always hands over a fresh slot; any other index has no entry to
    // fill, and the scan still runs so that an extracted copy is removed.
    BMSData unfiled;
    BMSData& entry = Index >= 1 && Index <= tables_.entryCount() ? tables_.entries[size_t(Index)] : unfiled;
    scanChartFile(Path, toDir, entry);
    if (&entry != &unfiled) EntryRewritten(Index);
    identitiesChanged();
}
