// Importing one path or a whole drop: charts are scanned into new entries,
// archives and folders handed on to their own walks (archiveimport.cpp,
// folderwalk.cpp), and the import's session kept for as long as the outermost
// call runs.
#include "catalogue/importsession.h"
#include "catalogue/rescansession.h"

#include "controls/dragdata.h"
#include "support/modgeneral.h"
#include "support/modsub.h"
#include "support/platform.h"

namespace {

bool isArchiveExtension(const QString& extension) {
    static const QStringList archives{QStringLiteral("LZH"), QStringLiteral("ZIP"), QStringLiteral("CAB"),
                                      QStringLiteral("RAR"), QStringLiteral("R00"), QStringLiteral("7Z"),
                                      QStringLiteral("EXE")};
    return archives.contains(extension);
}

} // namespace

// Defined here, where the sessions are complete types.
clsBMSList::~clsBMSList() = default;

clsBMSList::ImportScope::ImportScope(clsBMSList& list)
    : list_(list) {
    if (list_.importDepth_++ == 0)
        list_.session_ = std::make_unique<ImportSession>(
            [&list](BMSData&& entry) { list.fileScannedEntry(std::move(entry)); });
}

clsBMSList::ImportScope::~ImportScope() {
    if (list_.importDepth_ == 1) list_.finishImport();
    --list_.importDepth_;
}

QString clsBMSList::ImportPatterns() {
    return QStringLiteral("*.bms;*.bme;*.bml;*.pms;*.bmson;*.lzh;*.zip;*.cab;*.rar;*.r00;*.7z;*.exe");
}

void clsBMSList::fileScannedEntry(BMSData&& entry) {
    // Folders are not removed while an import runs, but the stack list may be
    // emptied meanwhile: an entry whose folder has gone is kept in the root,
    // never filed under an id that names no folder.
    if (!validDir(entry.DirID)) entry.DirID = 0;
    if (tables_.entries.empty()) tables_.entries.emplace_back();
    tables_.entries.push_back(std::move(entry));
    if (progress_.chartFiled) progress_.chartFiled();
    identitiesChanged();
}

void clsBMSList::finishImport() {
    ImportSession& session = *session_;
    session.scans.fileAll();
    if (session.treeStale) ExpandTree();
    ShowStatus(session.notice);
    session_.reset();
}

void clsBMSList::treeChangedByImport() {
    // One rebuild when the outermost import ends serves every folder and
    // archive found on the way.
    if (importDepth_ > 1) {
        session_->treeStale = true;
        return;
    }
    session_->scans.fileAll();
    session_->treeStale = false;
    ExpandTree();
}

bool clsBMSList::importStopped() const {
    return session_ && session_->stopRequested;
}

void clsBMSList::StopImport() {
    if (!session_) return;
    // The charts found so far go in now, so that a window closing in the
    // middle of a walk saves them.
    session_->scans.fileAll();
    session_->stopRequested = true;
}

void clsBMSList::ListAdd(const QString& Filename, qint32 toDir) {
    const ImportScope scope(*this);
    if (!modGeneral::FileExists(Filename)) {
        SeekAdd(Filename, toDir);
        treeChangedByImport();
        return;
    }
    if (!isArchiveExtension(modSub::GetExtStr(Filename))) {
        scope.session().status.show(tr("BMS読み込み中... ") + Filename);
        scope.session().scans.add({Filename, Filename, toDir, ChartCopy::Plain});
        return;
    }
    // Dropped straight onto the folder of a running drop, an archive's charts
    // join the others; anywhere else they get a folder named after the
    // archive's own folder.
    if (toDir == lDropDir) {
        SeekArcAdd(Filename, toDir);
    } else {
        const QString folder = Filename.left(Filename.lastIndexOf(QLatin1Char('/')));
        SeekArcAdd(Filename, ListMkDir(modSub::GetNamePart(folder), toDir));
    }
    treeChangedByImport();
}

void clsBMSList::FileDnDProcess(DragData* Data, int, int, int, float, float) {
    if (!Data) return;
    const ImportScope scope(*this);
    const qint16 dropDir = iAtDir;
    lDropDir = dropDir;
    const int count = Data->fileCount();
    if (count >= 1 && Data->file(1).toUpper().endsWith(QStringLiteral(".VSK"))) {
        // Whatever this import scanned before goes in before the catalogue is replaced.
        scope.session().scans.fileAll();
        ListLoad(Data->file(1), false);
        return;
    }
    // Every file goes into the folder of the drop: an archive imported on the
    // way leaves iAtDir at the archive's own folder, which must not catch the
    // files dropped after it.
    for (int i = 1; i <= count && !importStopped(); ++i) {
        QString path = Data->file(i);
        if (modGeneral::FileExists(path))
            ListAdd(path, dropDir);
        else
            SearchFolder(path, ImportPatterns(), dropDir);
    }
    iAtDir = dropDir;
    lDropDir = -1;
}
