#include "catalogue/archivecharts.h"

#include "archive/carc.h"
#include "archive/commandline.h"
#include "archive/extractionbudget.h"
#include "archive/modarcglobal.h"
#include "chart/chartformat.h"
#include "chart/charttext.h"
#include "support/errors.h"
#include "support/globals.h"
#include "support/modsub.h"

#include <QFile>
#include <QSet>

namespace archivecharts {
namespace {

// Writes the member list and extracts every member into the folder in one
// command. Members extract without their folders, so two of one name
// (easy/song.bms and hard/song.bms) would land on one file: every later one
// goes under a temporary name of its own instead, which no chart name can
// match (outputNames, parallel to members, says which). A member whose name
// holds a line break cannot be a line of the list and goes on the command
// line itself.
void extractMembers(const QString& archive, const QStringList& members, const QStringList& outputNames,
                    const QString& folder, const QString& listFile) {
    QByteArray list;
    QString onCommandLine;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QString& member = members[i];
        if (member.contains(QLatin1Char('\n')) || member.contains(QLatin1Char('\r')))
            onCommandLine += QLatin1Char(' ') + arc::quoteForCommand(member);
        else
            list += arc::memberListLine(member, outputNames[i]);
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

QStringList chartMembers(const QString& archive) {
    QStringList members;
    try {
        modArcGlobal::DetectArchiver(archive);
        if (!oArc) return {};
        const qint16 count = oArc->SetArcFile(archive, QStringLiteral("*.*"));
        for (qint16 i = 0; i < count; ++i) {
            const QString name = oArc->Filename(i);
            if (!isChartName(name) || name.startsWith(QLatin1Char('.'))) continue;
            QString path = oArc->filepath(i) + name;
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            members.append(path);
        }
    } catch (const VeskError&) {
        // An archiver that cannot be reached lists nothing from this archive.
        return {};
    }
    return members;
}

ExtractedCharts::ExtractedCharts(const QString& archive, const QStringList& members)
    : archive_(archive)
    , folder_(arc::ExtractionFolder::make(sTempPath)) {
    QStringList outputNames;
    QSet<QString> taken;
    for (const QString& member : members) {
        const QString bareName = modSub::GetNamePart(member);
        const bool first = !taken.contains(bareName);
        taken.insert(bareName);
        const QString outputName = first ? QString() : modSub::GetNamePart(modSub::GetTempName());
        outputNames.append(outputName);
        copies_.push_back({member, folder_ ? folder_->path() + (first ? bareName : outputName) : QString()});
    }
    if (!folder_ || members.isEmpty()) return;

    arc::ExtractionBudget budget(arc::kMaxExtractBytes, charttext::kMaxChartBytes);
    {
        const arc::ExtractionBudgetScope drawOn(budget);
        const QString listFile = modSub::GetTempName();
        try {
            extractMembers(archive, members, outputNames, folder_->path(), listFile);
        } catch (const VeskError&) {
            // Nothing extracted: the charts are read as failed.
        }
        QFile::remove(listFile);
    }
    boundReached_ = budget.reached();
}

std::vector<ChartScanJob> ExtractedCharts::jobs(qint32 toDir) const {
    std::vector<ChartScanJob> jobs;
    jobs.reserve(copies_.size());
    for (const Copy& copy : copies_) {
        if (boundReached_ && !QFile::exists(copy.file)) continue;
        jobs.push_back({copy.file, archive_ + QLatin1Char('>') + copy.member, toDir, ChartCopy::Extracted});
    }
    return jobs;
}

} // namespace archivecharts
