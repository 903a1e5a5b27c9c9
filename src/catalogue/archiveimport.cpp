// Importing the charts inside one archive: the chart members are listed,
// extracted without their folders into sTempPath by the archiver's own
// command, read, and filed in the order of the archive's table of contents
// under the archive form of their path (archive ">" member path).
#include "catalogue/importsession.h"

#include "archive/carc.h"
#include "archive/commandline.h"
#include "archive/modarcglobal.h"
#include "support/errors.h"
#include "support/globals.h"
#include "support/modsub.h"

#include <QFile>
#include <QHash>

namespace {

struct ChartMember {
    QString path; // inside the archive, "/" between folders
    QString bareName;
};

bool isChartName(const QString& name) {
    const QString extension = modSub::GetExtStr(name);
    return extension == u"BMS" || extension == u"BME";
}

// The archiver reads a member name that holds "*" or "?" as a pattern, which
// may pick further members of other names.
bool readAsPattern(const QString& path) {
    return path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}

// Every member extracts to its bare name, so two members of one name would
// overwrite each other. They are extracted in rounds instead: the n-th member
// of a name goes into round n, and one command per round extracts them. A
// member read as a pattern gets a round of its own, ahead of the others, so
// that whatever else it picks is overwritten by its own round later.
std::vector<std::vector<qsizetype>> extractionRounds(const std::vector<ChartMember>& members) {
    std::vector<std::vector<qsizetype>> patternRounds;
    std::vector<std::vector<qsizetype>> rounds;
    QHash<QString, qsizetype> seen;
    for (qsizetype i = 0; i < qsizetype(members.size()); ++i) {
        if (readAsPattern(members[size_t(i)].path)) {
            patternRounds.push_back({i});
            continue;
        }
        const qsizetype round = seen[members[size_t(i)].bareName]++;
        if (round == qsizetype(rounds.size())) rounds.emplace_back();
        rounds[size_t(round)].push_back(i);
    }
    patternRounds.insert(patternRounds.end(), rounds.begin(), rounds.end());
    if (patternRounds.empty()) patternRounds.emplace_back(); // the command runs even with nothing to extract
    return patternRounds;
}

// The chart members of the archive oArc has listed, in the order listed.
std::vector<ChartMember> chartMembers(qint16 count) {
    std::vector<ChartMember> members;
    for (qint16 i = 0; i < count; ++i) {
        const QString name = oArc->Filename(i);
        if (!isChartName(name)) continue;
        QString path = oArc->filepath(i) + name;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        members.push_back({path, name});
    }
    return members;
}

// Writes the member list for one round and extracts the round's members into
// sTempPath. A member whose name holds a line break cannot be a line of the
// list and goes on the command line itself.
void extractRound(const QString& archive, const std::vector<ChartMember>& members,
                  const std::vector<qsizetype>& round, const QString& listFile) {
    QByteArray list;
    QString onCommandLine;
    for (qsizetype i : round) {
        const QString& path = members[size_t(i)].path;
        if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
            onCommandLine += QLatin1Char(' ') + arc::quoteForCommand(path);
        else
            list += arc::memberListLine(path);
    }
    QFile file(listFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(list);
        file.close();
    }
    if (!oArc) return;
    oArc->setCommandLine(oArc->DefaultCommand() + QLatin1Char(' ') + arc::quoteForCommand(archive) +
                         QLatin1Char(' ') + arc::quoteForCommand(sTempPath) + onCommandLine +
                         QStringLiteral(" @") + arc::quoteForCommand(listFile));
}

} // namespace

void clsBMSList::SeekArcAdd(const QString& Filename, qint32 toDir) {
    const ImportScope scope(*this);
    iAtDir = qint16(toDir);
    std::vector<ChartMember> members;
    try {
        modArcGlobal::DetectArchiver(Filename);
        if (oArc) members = chartMembers(oArc->SetArcFile(Filename, QStringLiteral("*.bm?")));
    } catch (const VeskError&) {
        // An archiver that cannot be reached imports nothing from this archive.
        members.clear();
    }

    // Each member keeps its place in the table of contents, whatever round it
    // was extracted in.
    std::vector<BMSData> entries(members.size());
    const QString listFile = modSub::GetTempName();
    for (const std::vector<qsizetype>& round : extractionRounds(members)) {
        try {
            extractRound(Filename, members, round, listFile);
        } catch (const VeskError&) {
            // Nothing extracted: the round's charts are filed as failed below.
        }
        std::vector<ChartScanJob> jobs;
        for (qsizetype i : round)
            jobs.push_back({sTempPath + members[size_t(i)].bareName,
                            Filename + QLatin1Char('>') + members[size_t(i)].path, toDir,
                            ChartCopy::Extracted});
        std::vector<BMSData> scanned = scanChartJobs(jobs);
        for (size_t j = 0; j < round.size(); ++j)
            entries[size_t(round[j])] = std::move(scanned[j]);
    }
    QFile::remove(listFile);

    for (BMSData& entry : entries) {
        scope.session().status.show(QStringLiteral("BMS読み込み中... ") + entry.FileName);
        scope.session().scans.addScanned(std::move(entry));
    }
    scope.session().status.show(QString());
    iAtDir = qint16(toDir);
}
