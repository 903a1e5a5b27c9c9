#pragma once
// The drag-and-drop plumbing the tree and the lists share: a drag the user
// starts asks the control's handler for its data and allowed effects and then
// runs as a QDrag; drags over and drops onto the control are handed to the
// handlers with the data wrapped as DragData, and the effect they choose is
// what the drag reports back to its source.

#include <QMimeData>
#include <functional>
#include <memory>

class DragData;
class QAbstractItemView;
class QDragMoveEvent;
class QDropEvent;

class DragRelay {
public:
    struct Handlers {
        std::function<void(DragData*, int* allowedEffects)> start;
        std::function<void(DragData*, int* effect, int button, int shift, int x, int y, int state)> over;
        std::function<void(DragData*, int* effect, int button, int shift, int x, int y)> drop;
        std::function<void(int effect)> complete;
    };

    DragRelay(QAbstractItemView* view, Handlers handlers);

    // Handlers that pass everything on as the control's signals of the same names.
    template <class Control> static Handlers signalsOf(Control* control);

    // The data of a new drag, or null when the handler allows no effect.
    std::unique_ptr<QMimeData> prepare(int* allowedEffects);
    // Runs a drag from the view until it is dropped or abandoned.
    void run();
    // Enter or move; state is inputcodes::kDragEnter or kDragOver.
    void over(QDragMoveEvent* event, int state);
    void leave();
    void drop(QDropEvent* event);

private:
    QAbstractItemView* view_;
    Handlers handlers_;
    QMimeData* lastData_ = nullptr; // the data of the drag over the view, while it is there
    int lastEffect_ = 0;            // what the handler chose at the last drag-over
};

template <class Control> DragRelay::Handlers DragRelay::signalsOf(Control* control) {
    Handlers handlers;
    handlers.start = [control](DragData* data, int* allowed) { Q_EMIT control->dragStart(data, allowed); };
    handlers.over = [control](DragData* data, int* effect, int button, int shift, int x, int y, int state) {
        Q_EMIT control->dragOver(data, effect, button, shift, x, y, state);
    };
    handlers.drop = [control](DragData* data, int* effect, int button, int shift, int x, int y) {
        Q_EMIT control->dragDrop(data, effect, button, shift, x, y);
    };
    handlers.complete = [control](int effect) { Q_EMIT control->dragComplete(effect); };
    return handlers;
}
