#pragma once
// The chart members of one archive, listed and taken out together to be read:
// by the import, which reads them all, and by the rescan, which reads those
// whose entries need it. Members are extracted without their folders, in one
// archiver command, into a private folder of their own that goes, with
// whatever is left in it, when the object goes.

#include "archive/scratchfiles.h"
#include "catalogue/scanqueue.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace archivecharts {

// The paths inside the archive ("/" between folders) of its chart members,
// in the order listed, through a wrapper chosen for it (left in oArc).
// Hidden names (beginning with ".") are no charts, as in folders: archives
// made on some systems hold "._song.bms" beside every chart. Nothing when no
// wrapper can list the archive.
QStringList chartMembers(const QString& archive);

class ExtractedCharts {
public:
    // Extracts the members (paths as chartMembers gives them) with oArc, in
    // one command, drawing on one import's extraction budget; a member beyond
    // the size of a chart is not worth extracting and is left.
    ExtractedCharts(const QString& archive, const QStringList& members);

    // A scan job per member that lies extracted, in the order given, naming
    // it by its archive form (archive ">" member path) in folder toDir. Past
    // the extraction bound the rest of the archive has none; without the
    // bound, a member that did not extract still gets its job, so that the
    // scan says which chart failed.
    std::vector<ChartScanJob> jobs(qint32 toDir) const;
    // True when the budget stopped the extraction part way.
    bool boundReached() const { return boundReached_; }

private:
    struct Copy {
        QString member; // inside the archive
        QString file;   // where it was extracted; empty without a folder
    };
    QString archive_;
    std::optional<arc::ExtractionFolder> folder_;
    std::vector<Copy> copies_;
    bool boundReached_ = false;
};

} // namespace archivecharts
