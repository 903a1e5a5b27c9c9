// Walking folders: each folder's own charts and archives go into the catalogue
// folder of the walk that reached it, and a folder that has subfolders gets a
// catalogue folder of its name for them, so a song folder's charts land in the
// folder named after the collection that holds it.
#include "catalogue/importsession.h"

#include "support/modsub.h"
#include "support/platform.h"

namespace {

// Chart collections nest a few levels deep; a walk goes no deeper than this,
// which keeps its recursion within the stack whatever the file system holds.
constexpr int kMaxFolderDepth = 128;

} // namespace

void clsBMSList::SeekAdd(const QString& Fold, qint32 toDir) {
    const ImportScope scope(*this);
    iAtDir = qint16(toDir);
    QString folder = Fold;
    SearchFolder(folder, ImportPatterns(), qint16(toDir));
    scope.session().status.show(QString());
    iAtDir = qint16(toDir);
}

void clsBMSList::SearchFolder(QString& sSourcepath, const QString& sFileType, qint16 atDir) {
    const ImportScope scope(*this);
    ImportSession& session = scope.session();
    session.status.show(tr("検索中...") + sSourcepath);
    platform::doEvents();
    if (importStopped()) return;

    if (sSourcepath.endsWith(QLatin1Char('/'))) sSourcepath.chop(1);
    const QString ownName = modSub::GetNamePart(sSourcepath);
    sSourcepath += QLatin1Char('/');

    // A walk begins afresh with every folder handed to it from outside.
    if (session.walkDepth == 0) session.walked.clear();
    if (session.walkDepth >= kMaxFolderDepth) return;
    const std::optional<FolderListing> listing = listFolder(sSourcepath);
    if (!listing || session.walked.contains(listing->identity)) return;
    session.walked.insert(listing->identity);
    if (progress_.folderEntered) progress_.folderEntered(sSourcepath);

    // The folder's own files count as inside the walk too: a name among them
    // that is no file is looked for as a folder, and that look must not
    // start the walk afresh and forget the folders visited so far.
    ++session.walkDepth;
    searchListedFiles(sSourcepath, listing->others, sFileType, atDir);
    if (!listing->subfolders.isEmpty()) {
        const qint16 subfolderTarget = qint16(ListMkDir(ownName, atDir));
        for (const QString& subfolder : listing->subfolders) {
            platform::doEvents();
            if (importStopped()) break;
            QString path = sSourcepath + subfolder;
            SearchFolder(path, sFileType, subfolderTarget);
        }
    }
    --session.walkDepth;
}

void clsBMSList::SearchFileSpec(const QString& sSourcepath, const QString& sFileType, qint16 atDir) {
    const ImportScope scope(*this);
    if (const std::optional<FolderListing> listing = listFolder(sSourcepath))
        searchListedFiles(sSourcepath, listing->others, sFileType, atDir);
}

void clsBMSList::searchListedFiles(const QString& sSourcepath, const QStringList& names,
                                   const QString& sFileType, qint16 atDir) {
    // Pattern by pattern, so a folder's ".bms" charts come first, then its
    // ".bme" charts, then its archives.
    for (const QString& pattern : sFileType.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString& name : namesMatching(names, pattern)) {
            if (importStopped()) return;
            ListAdd(sSourcepath + name, atDir);
        }
    }
}
