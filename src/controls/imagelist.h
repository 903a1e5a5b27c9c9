#pragma once
// A set of pictures looked up by key, as the tree and the toolbar use them.
// Each picture may come in several resolutions (for high-density screens);
// they are kept as pixmaps so that a control can combine two pictures into one
// icon, say one for a node and one for the same node while selected.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class ImageList {
public:
    explicit ImageList(QSize size = QSize(16, 16))
        : size_(size) {}

    // Adds or replaces a picture, given in one or more resolutions.
    void add(const QString& key, const QList<QPixmap>& resolutions);
    bool contains(const QString& key) const { return pictures_.contains(key); }
    // Empty for an unknown key.
    QList<QPixmap> resolutions(const QString& key) const { return pictures_.value(key); }
    QIcon icon(const QString& key) const;
    QSize imageSize() const { return size_; }
    int count() const { return int(pictures_.size()); }

private:
    QSize size_;
    QHash<QString, QList<QPixmap>> pictures_;
};
