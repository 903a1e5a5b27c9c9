// Importing the charts inside one archive: the chart members are listed,
// extracted without their folders into a private folder of this archive's own
// by the archiver's own command, read, and filed in the order of the archive's
// table of contents under the archive form of their path (archive ">" member
// path). The folder goes, with whatever is left in it, once they are read.
#include "catalogue/importsession.h"

#include "archive/carc.h"
#include "archive/commandline.h"
#include "archive/extractionbudget.h"
#include "archive/modarcglobal.h"
#include "archive/scratchfiles.h"
#include "chart/chartformat.h"
#include "chart/charttext.h"
#include "support/errors.h"
#include "support/globals.h"
#include "support/modsub.h"

#include <QFile>
#include <QSet>

namespace {

struct ChartMember {
    QString path;       // inside the archive, "/" between folders
    QString bareName;   // its name without folders
    QString outputName; // the name to extract it as instead; empty for its own

    QString extractedAs() const { return outputName.isEmpty() ? bareName : outputName; }
};

// The chart members of the archive oArc has listed, in the order listed.
// Members extract without their folders, so two of one name (easy/song.bms
// and hard/song.bms) would land on one file: every later one is extracted
// under a temporary name of its own instead, which no chart name can match.
// Names that begin with "." are hidden, as they are in folders (and archives
// made on some systems hold "._song.bms" beside every chart, which is no
// chart): they are neither extracted nor filed.
std::vector<ChartMember> chartMembers(qint16 count) {
    std::vector<ChartMember> members;
    QSet<QString> taken;
    for (qint16 i = 0; i < count; ++i) {
        const QString name = oArc->Filename(i);
        if (!isChartName(name) || name.startsWith(QLatin1Char('.'))) continue;
        QString path = oArc->filepath(i) + name;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool first = !taken.contains(name);
        taken.insert(name);
        members.push_back({path, name, first ? QString() : modSub::GetNamePart(modSub::GetTempName())});
    }
    return members;
}

// Writes the member list and extracts every chart member into the folder in
// one command. A member whose name holds a line break cannot be a line of
// the list and goes on the command line itself.
void extractMembers(const QString& archive, const std::vector<ChartMember>& members, const QString& folder,
                    const QString& listFile) {
    QByteArray list;
    QString onCommandLine;
    for (const ChartMember& member : members) {
        if (member.path.contains(QLatin1Char('\n')) || member.path.contains(QLatin1Char('\r')))
            onCommandLine += QLatin1Char(' ') + arc::quoteForCommand(member.path);
        else
            list += arc::memberListLine(member.path, member.outputName);
    }
    QFile file(listFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(list);
        file.close();
    }
    if (!oArc) return;
    oArc->setCommandLine(oArc->DefaultCommand() + QLatin1Char(' ') + arc::quoteForCommand(archive) +
                         QLatin1Char(' ') + arc::quoteForCommand(folder) + onCommandLine +
                         QStringLiteral(" @") + arc::quoteForCommand(listFile));
}

} // namespace

void clsBMSList::SeekArcAdd(const QString& Filename, qint32 toDir) {
    const ImportScope scope(*this);
    iAtDir = qint16(toDir);
    std::vector<ChartMember> members;
    try {
        modArcGlobal::DetectArchiver(Filename);
        if (oArc) members = chartMembers(oArc->SetArcFile(Filename, QStringLiteral("*.*")));
    } catch (const VeskError&) {
        // An archiver that cannot be reached imports nothing from this archive.
        members.clear();
    }

    // A chart beyond the size the scan reads is not worth extracting.
    arc::ExtractionBudget budget(arc::kMaxExtractBytes, charttext::kMaxChartBytes);
    const std::optional<arc::ExtractionFolder> folder = arc::ExtractionFolder::make(sTempPath);
    if (folder && !members.empty()) {
        const arc::ExtractionBudgetScope drawOn(budget);
        const QString listFile = modSub::GetTempName();
        try {
            extractMembers(Filename, members, folder->path(), listFile);
        } catch (const VeskError&) {
            // Nothing extracted: the charts are filed as failed below.
        }
        QFile::remove(listFile);
    }
    std::vector<ChartScanJob> jobs;
    jobs.reserve(members.size());
    for (const ChartMember& member : members) {
        const QString copy = folder ? folder->path() + member.extractedAs() : QString();
        // Past the extraction bound the rest of the archive is not imported,
        // rather than filed as charts that failed.
        if (budget.reached() && !QFile::exists(copy)) continue;
        jobs.push_back({copy, Filename + QLatin1Char('>') + member.path, toDir, ChartCopy::Extracted});
    }
    // Read before anything else is extracted: the next archive may hold
    // charts of the same names.
    std::vector<BMSData> entries = scanChartJobs(jobs);

    if (budget.reached()) {
        scope.session().notice = tr("展開が上限の %1 MB に達したため、書庫の残りは読み込みませんでした: ")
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
