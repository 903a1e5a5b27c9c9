#pragma once
// Drag-and-drop data that carries a list of files, as file URLs
// (text/uri-list), so that file managers understand what we drag and we
// understand what they drop.

#include <QMimeData>
#include <QString>
#include <QStringList>

class DragData {
public:
    // Wraps the data of a drag; the data must outlive this object.
    explicit DragData(QMimeData* data)
        : data_(data) {}

    void clear();
    // Announces a file list without any file in it yet.
    void declareFileList();
    void addFile(const QString& path);
    // Adds many paths at once; adding them one by one re-reads the list each time.
    void addFiles(const QStringList& paths);
    bool hasFileList() const;
    int fileCount() const;
    QString file(int index) const; // 1-based; empty when out of range

private:
    QMimeData* data_;
};
