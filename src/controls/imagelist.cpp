/*
 * Holds each key's pixmaps, a new add replacing the old, and joins them into one icon; unknown
 * keys give an empty icon.
 */
#include "controls/imagelist.h"

void ImageList::add(const QString& key, const QList<QPixmap>& resolutions) {
    pictures_.insert(key, resolutions);
}

QIcon ImageList::icon(const QString& key) const {
    QIcon icon;
    for (const QPixmap& pixmap : pictures_.value(key))
        icon.addPixmap(pixmap);
    return icon;
}
