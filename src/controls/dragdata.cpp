/*
 * Reads and writes a file list as URLs in the wrapped drag data. Counting and lookup skip URLs
 * that are not local files, so file(index) is 1-based among local files only.
 */
#include "controls/dragdata.h"

#include <QList>
#include <QUrl>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
}

void DragData::clear() {
    data_->clear();
}

void DragData::declareFileList() {
    // An empty entry makes hasFileList true before any file is added.
    if (!data_->hasFormat(kUriList)) data_->setData(kUriList, QByteArray());
}

void DragData::addFile(const QString& path) {
    addFiles({path});
}

void DragData::addFiles(const QStringList& paths) {
    // Existing URLs are kept; new paths go after them.
    QList<QUrl> urls = data_->urls();
    urls.reserve(urls.size() + paths.size());
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data_->setUrls(urls);
}

bool DragData::hasFileList() const {
    return data_->hasFormat(kUriList);
}

int DragData::fileCount() const {
    int n = 0;
    for (const QUrl& url : data_->urls())
        n += url.isLocalFile() ? 1 : 0;
    return n;
}

QString DragData::file(int index) const {
    int n = 0;
    for (const QUrl& url : data_->urls()) {
        // Index 0, or one past the local-file count, falls through to the empty result.
        if (url.isLocalFile() && ++n == index) return url.toLocalFile();
    }
    return {};
}
