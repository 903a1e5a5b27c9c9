#pragma once
// The state of one import, from the moment the outermost ListAdd, SeekAdd,
// SearchFolder, SeekArcAdd or FileDnDProcess begins until it returns: the
// chart scans under way, the status line, the folders walked, and whether the
// tree needs rebuilding or the user has asked the import to stop.

#include "catalogue/bmslist.h"
#include "catalogue/folderlisting.h"
#include "catalogue/scanqueue.h"

#include <QSet>
#include <QString>

// Shows the import's progress texts at most every kIntervalMs: the status line
// repaints at once, and a repaint per chart would cost more than the scan.
class ThrottledStatus {
public:
    static constexpr qint64 kIntervalMs = 50;

    void show(const QString& text);

private:
    qint64 lastShown_ = 0;
    bool shownAny_ = false;
};

struct ImportSession {
    explicit ImportSession(std::function<void(BMSData&&)> file)
        : scans(std::move(file)) {}

    ChartScanQueue scans;
    ThrottledStatus status;
    // Folders of the walk under way; a folder reached again through a link is
    // not walked again, so a link loop ends.
    QSet<FolderIdentity> walked;
    int walkDepth = 0;
    // What the status line says when the import ends, when something on the
    // way was cut short (an archive stopped at the extraction bound).
    QString notice;
    bool treeStale = false; // an inner step added folders and left the tree to the outermost
    bool stopRequested = false;
};

// Counts an import in for as long as it runs. The outermost one opens the
// session and, when it ends, files the last entries, rebuilds the tree if an
// inner step left that to it, and clears the status line.
class clsBMSList::ImportScope {
public:
    explicit ImportScope(clsBMSList& list);
    ~ImportScope();
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

    ImportSession& session() const { return *list_.session_; }
    bool outermost() const { return list_.importDepth_ == 1; }

private:
    clsBMSList& list_;
};
