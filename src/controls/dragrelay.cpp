#include "controls/dragrelay.h"

#include "controls/dragdata.h"
#include "controls/inputcodes.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDropEvent>

using namespace inputcodes;

namespace {

// Until its handler says otherwise a drag offers both copy and move, and the
// target picks by the keys held.
constexpr int kDefaultAllowedEffects = kEffectCopy | kEffectMove;

// Drag-over and drop handlers read the data of someone else's drag; DragData
// wraps it for reading and writing alike, and they only read.
QMimeData* incoming(const QDropEvent* event) {
    return const_cast<QMimeData*>(event->mimeData());
}

} // namespace

DragRelay::DragRelay(QAbstractItemView* view, Handlers handlers)
    : view_(view)
    , handlers_(std::move(handlers)) {}

std::unique_ptr<QMimeData> DragRelay::prepare(int* allowedEffects) {
    auto mime = std::make_unique<QMimeData>();
    DragData data(mime.get());
    int allowed = kDefaultAllowedEffects;
    handlers_.start(&data, &allowed);
    *allowedEffects = allowed;
    if (!dropActions(allowed)) return nullptr;
    return mime;
}

void DragRelay::run() {
    int allowed = 0;
    std::unique_ptr<QMimeData> mime = prepare(&allowed);
    if (!mime) return;
    // Qt owns the drag from here and deletes it once it has ended.
    auto* drag = new QDrag(view_);
    drag->setMimeData(mime.release());
    const Qt::DropActions actions = dropActions(allowed);
    const Qt::DropAction preferred = actions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
    const Qt::DropAction result = drag->exec(actions, preferred);
    handlers_.complete(effectsOf(result));
}

void DragRelay::over(QDragMoveEvent* event, int state) {
    lastData_ = incoming(event);
    DragData data(lastData_);
    int effect = effectsOf(event->possibleActions());
    const QPoint pos = event->position().toPoint();
    handlers_.over(&data, &effect, buttonState(event->buttons()), shiftState(event->modifiers()), pos.x(),
                   pos.y(), state);
    lastEffect_ = effect;
    const Qt::DropAction action = actionFor(effect, event->proposedAction());
    // Ignoring still brings the next move events, so a handler that refuses now
    // can accept once the user presses another key.
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void DragRelay::leave() {
    if (!lastData_) return;
    DragData data(lastData_);
    int effect = lastEffect_;
    const QPoint pos = view_->viewport()->mapFromGlobal(QCursor::pos());
    handlers_.over(&data, &effect, 0, 0, pos.x(), pos.y(), kDragLeave);
    lastData_ = nullptr;
}

void DragRelay::drop(QDropEvent* event) {
    // The effect the handler chose while the same drag moved over us, or what
    // the source offers when it was dropped without moving first.
    int effect = lastData_ == event->mimeData() ? lastEffect_ : effectsOf(event->possibleActions());
    lastData_ = nullptr;
    DragData data(incoming(event));
    const QPoint pos = event->position().toPoint();
    handlers_.drop(&data, &effect, buttonState(event->buttons()), shiftState(event->modifiers()), pos.x(),
                   pos.y());
    const Qt::DropAction action = actionFor(effect, event->proposedAction());
    // A drop the handler reports as no effect is refused towards the source, so
    // that a file manager leaves its files where they are.
    if (action == Qt::IgnoreAction) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}
