#pragma once
// One catalogue: a tree of user folders and a flat table of chart entries, each
// entry in one folder. The window keeps three: the user's catalogue, the stack
// list and the search results. A catalogue shows itself in the views it is
// given; without views the view steps of its operations do nothing.
//
// Folder ids are 1..lDirCount in creation order (0 is the root), entry indices
// 1..lBMSsCount in insertion order; both close up when one is removed. Slot 0 of
// each table is a blank record that nothing uses. A table that has never held
// anything since the last clear does not exist (no slot 0 either).

#include "catalogue/chartplaces.h"
#include "catalogue/entrycolumns.h"
#include "catalogue/findindex.h"
#include "catalogue/identityindex.h"
#include "catalogue/tables.h"
#include "support/records.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class EntryRemoval;

class DragData;
class ListView;
class TreeView;
struct ImportSession;
struct RescanSession;

class clsBMSList {
    Q_DECLARE_TR_FUNCTIONS(clsBMSList)

public:
    // Folder ids 16 bits wide travel through the import and the records, so
    // no more folders than this can be made.
    static constexpr qint32 kMaxFolders = 32767;

    clsBMSList();
    ~clsBMSList();
    clsBMSList(const clsBMSList&) = delete;
    clsBMSList& operator=(const clsBMSList&) = delete;

    // Keys of folder nodes and list items: "#" and the id or index. The number
    // of a key is the decimal value from its second character on (0 when
    // there are no digits there, as for "sresult").
    static QString KeyFor(qint32 number);
    static qint32 NumberOfKey(const QString& key);

    // Views. Setting one builds its fixed nodes or its columns.
    ListView* oListView() const { return listView_; }
    void setOListView(ListView* view);
    TreeView* oTreeView() const { return treeView_; }
    void setOTreeView(TreeView* view);
    // Called whenever the tree is built afresh with its fixed nodes (binding
    // it, New, Open), so that the window can put nodes of its own after them.
    void setTreeBuiltHandler(std::function<void()> handler) { treeBuilt_ = std::move(handler); }

    // Read access to the tables.
    qint32 lBMSsCount() const { return tables_.entryCount(); }
    qint32 lDirCount() const { return tables_.dirCount(); }
    const CatalogueTables& tables() const { return tables_; }
    QString sListInfo() const;

    // Exchange through tBMSData. An index without a slot throws IndexOutOfRange.
    void GetlBMSsData(qint32 Index);
    void SetlBMSsData(qint32 Index);
    QString sDirName(qint32 Index) const;
    void setSDirName(qint32 Index, const QString& tname);

    // Entries.
    void ListAddtData(qint32 toDir);
    void ListRemove(qint32 Index);
    void ListRemoveSelected();
    void ListSelectAll();
    void ListSwap(qint32 item1, qint32 item2);
    void ListClear();

    // Folders. ListMkDir with a parent that is no folder makes nothing and
    // returns 0; with kMaxFolders folders it makes nothing and returns the
    // parent, so whatever the caller puts there stays reachable.
    qint32 ListMkDir(const QString& DirName, qint32 dirParent);
    qint32 ListRmDir(qint32 dirID);
    qint32 ListMvDir(qint32 dirID, qint32 dirTo);

    // Find by a word in title, artist or genre.
    qint32 listFindFirst(const QString& word);
    qint32 listFindNext();

    // The list file. Both report through the status line and, unless
    // IgnoreError, through a message box; the result says whether all went well.
    bool ListSave(const QString& Filename, bool IgnoreError);
    bool ListLoad(const QString& Filename, bool IgnoreError);
    // The save nobody asked for, when the program ends: refused, with a
    // message, for a list file whose load failed and that could be neither
    // copied nor moved aside, so that what the user had is never replaced by
    // what little was loaded. Saving it with ListSave (the user's own act) or
    // loading it whole lifts the refusal.
    bool ListSaveAtExit(const QString& Filename);

    // Reads one chart's header into entry Index.
    void ScanChart(const QString& Path, qint32 Index, qint32 toDir);
    static QString GetLenStr(qint32 Length);
    static QString GetRankStr(int rval);

    // Importing chart files, folders and archives. Charts are ".bms" and
    // ".bme" files and the members of those names in archives; the archives
    // are the files of the other extensions of ImportPatterns. A walk lets
    // the window process its messages at the start of every folder and before
    // every subfolder. Entries are complete, in the order found, when the
    // outermost import returns.
    static QString ImportPatterns();
    // One path: a chart, an archive or a folder.
    void ListAdd(const QString& Filename, qint32 toDir);
    // A folder and everything below it.
    void SeekAdd(const QString& Fold, qint32 toDir);
    // Walks one folder and its subfolders; sSourcepath gets a trailing "/".
    void SearchFolder(QString& sSourcepath, const QString& sFileType, qint16 atDir);
    // The files of one folder (sSourcepath ends in "/") that match the patterns.
    void SearchFileSpec(const QString& sSourcepath, const QString& sFileType, qint16 atDir);
    // The charts inside one archive.
    void SeekArcAdd(const QString& Filename, qint32 toDir);
    // Everything in a drop's file list, into folder iAtDir; a list file
    // (".vsk") named first replaces the catalogue instead.
    void FileDnDProcess(DragData* Data, int Effect, int Button, int Shift, float x, float y);
    // Files the charts a running import has found so far and asks it to stop
    // at the next folder or file it would start. For a window that closes
    // while a walk is under way.
    void StopImport();

    // The charts' identities (BMSData::Identity). The entries whose chart has
    // this digest, in catalogue order; an entry whose digests are not known
    // has none.
    std::vector<qint32> EntriesWithMd5(const Md5Digest& md5) const;
    std::vector<qint32> EntriesWithSha256(const Sha256Digest& sha256) const;
    // Every set of two or more entries whose charts share one md5: a set per
    // md5, in catalogue order within a set, the sets in the order of their
    // first entries.
    std::vector<std::vector<qint32>> DuplicateGroups() const;

    // Rescan: reads again the charts of folder `top` and of every folder
    // below it (the root, 0: the whole catalogue). An entry whose file is
    // gone is marked so (Identity.FileGone) and kept; one whose file date
    // changed (for a chart in an archive, the archive's) is read anew, header
    // and digests; one whose digests are missing gets them; the others are
    // only looked at. Folders, order and the entries' own folders stay. Lets
    // the window process its messages as it goes, shows its progress in the
    // status line and stops at StopRescan. Refused (returning a summary of
    // nothing) while an import or another rescan runs.
    struct RescanSummary {
        qint32 looked = 0;    // entries looked at
        qint32 refreshed = 0; // read anew
        qint32 digested = 0;  // given their missing digests
        qint32 gone = 0;      // found without a file
        bool stopped = false;
    };
    RescanSummary Rescan(qint32 top);
    void StopRescan();
    bool rescanRunning() const { return rescan_ != nullptr; }
    // An import or a rescan is under way: handlers that renumber, move or
    // replace folders, or replace the catalogue, must wait.
    bool busy() const { return importRunning() || rescanRunning(); }

    // Presentation in the attached views.
    void ExpandTree();
    void ExpandList(qint32 FOLDER);
    void SaveListHeaderPos();
    void LoadListHeaderPos();

    // State of a running import and of the find.
    qint16 iAtDir = 0;
    qint32 lDropDir = 0;
    // Told of a running import's progress: each folder its walk enters and
    // each chart it files; and of a rescan's: how many of its charts it has
    // looked at, and each archive it opens (as a folder entered).
    struct ImportProgressHandlers {
        std::function<void(const QString& folder)> folderEntered;
        std::function<void()> chartFiled;
        std::function<void(qint64 looked, qint64 total)> rescanned;
    };
    void setImportProgressHandlers(ImportProgressHandlers handlers) { progress_ = std::move(handlers); }
    // True while an import walks folders or archives. The walk lets the window
    // process its messages, so handlers that renumber, move or replace folders
    // must not run meanwhile.
    bool importRunning() const { return importDepth_ > 0; }

    // Removes every entry whose index is listed (indices without an entry
    // are ignored) in one pass. The result is that of removing them one at a
    // time with every index naming the entry it named before the first removal.
    void ListRemoveEntries(const std::vector<qint32>& indices);
    // Called after every removal of entries (ListRemove, ListRemoveSelected,
    // ListRemoveEntries, ListRmDir, ListClear and so ListLoad), once the
    // catalogue is consistent again, with what became of the indices.
    void setEntriesRemovedHandler(std::function<void(const EntryRemoval&)> handler);
    // Makes every entry's SourceIndex follow a removal from the catalogue it
    // points into: renumbered, or 0 when its chart went.
    void RenumberSourceIndex(const EntryRemoval& removal);

private:
    class ImportScope;
    class RescanRun;
    void fileScannedEntry(BMSData&& entry);
    void finishImport();
    void treeChangedByImport();
    bool importStopped() const;
    void searchListedFiles(const QString& sSourcepath, const QStringList& names, const QString& sFileType,
                           qint16 atDir);

    void InitTree();
    void InitColumns();
    void ShowStatus(const QString& text);
    qint32 FindFrom();
    // Texts of entries changed, or entries moved or went: what was worked out
    // from the texts (folded for the find, ranked for sorting) is made anew.
    // Entries filed at the end need no call: those are seen by their number.
    void EntriesChanged();
    // Entry Index holds another record now, maybe of another file.
    void EntryRewritten(qint32 Index);
    bool validDir(qint32 id) const { return id >= 0 && id <= lDirCount(); }
    // Drops the entries flagged in `doomed` (indexed like the entry table).
    EntryRemoval RemoveDoomed(const std::vector<bool>& doomed);
    // Keeps the find cursor on its entry and tells the handler.
    void EntriesRemoved(const EntryRemoval& removal);
    // Keeps the file of a failed load from the next save; the text tells the
    // user what became of it (empty when a copy was made).
    QString keepFailedList(const QString& Filename);
    // The companion file of the list file (identityfilecodec.h), written
    // after the list and read after it; the texts tell the status line what
    // went wrong, empty when nothing did.
    QString saveIdentities(const QString& listFile);
    QString loadIdentities(const QString& identityFile);
    // Entries were added, replaced, moved or removed: the index is made
    // again at its next use.
    void identitiesChanged() { identityIndexStale_ = true; }
    const IdentityIndex& identityIndex() const;
    // Keeps a running rescan's entry indices on their entries.
    void rescanFollowsRemoval(const EntryRemoval& removal);

    CatalogueTables tables_;
    int importDepth_ = 0;                    // nested imports under way
    std::unique_ptr<ImportSession> session_; // while importDepth_ > 0
    ImportProgressHandlers progress_;
    std::unique_ptr<RescanSession> rescan_;  // while a rescan runs
    mutable IdentityIndex identityIndex_;
    mutable bool identityIndexStale_ = true;
    QString unreadList_; // absolute path of a failed list file left in place; empty for none
    qint32 lFindPos_ = 0;
    QString sFindWord_;
    FindIndex findIndex_;               // the texts searched, folded once per change of the catalogue
    ChartPlaces places_;                // which entries are charts inside archives
    EntryColumnsHold columns_{tables_}; // the entries as the list's rows
    ListView* listView_ = nullptr;
    TreeView* treeView_ = nullptr;
    std::function<void(const EntryRemoval&)> entriesRemoved_;
    std::function<void()> treeBuilt_;
};
