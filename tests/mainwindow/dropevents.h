#pragma once
// Drags synthesised as a pointer makes them: the drag enters a view at a
// point, moves there, and is dropped or leaves. The data comes from outside
// (file URLs, as a file manager sends them) or from one of the window's own
// lists or its tree (what their drag start puts in).

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace droptest {

struct Outcome {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// What a file manager drags: the files and folders as file URLs.
inline std::unique_ptr<QMimeData> fileUrls(const QStringList& paths) {
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

// Enters and moves over the view at the point; what the view answers the move.
inline Outcome dragOver(QAbstractItemView* view, QPoint at, const QMimeData* mime, Qt::DropActions offered,
                        Qt::KeyboardModifiers keys = {}) {
    QDragEnterEvent enter(at, offered, mime, Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, offered, mime, Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &move);
    return {move.isAccepted(), move.isAccepted() ? move.dropAction() : Qt::IgnoreAction};
}

inline void leave(QAbstractItemView* view) {
    QDragLeaveEvent event;
    QApplication::sendEvent(view->viewport(), &event);
}

// Enters, moves and drops at the point; what the view reports to the source.
inline Outcome dragAndDrop(QAbstractItemView* view, QPoint at, const QMimeData* mime, Qt::DropActions offered,
                           Qt::KeyboardModifiers keys = {}) {
    dragOver(view, at, mime, offered, keys);
    QDropEvent drop(QPointF(at), offered, mime, Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &drop);
    return {drop.isAccepted(), drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction};
}

} // namespace droptest
