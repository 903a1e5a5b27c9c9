/*
 * A fixed, icon-only toolbar whose buttons are QActions carrying their key as data. button and
 * buttonKey find buttons by that data, and a click emits buttonClick with the key.
 */
#include "controls/toolbarcontrol.h"

#include <QAction>
#include <QEvent>

ToolBarControl::ToolBarControl(ImageList images, QWidget* parent)
    : QToolBar(parent)
    , images_(std::move(images)) {
    setMovable(false);
    setFloatable(false);
    setIconSize(images_.imageSize());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool ToolBarControl::addButton(const QString& key, const QString& image, const QString& description,
                               const QString& toolTip) {
    // An empty key or one already used fails before any action is added.
    if (key.isEmpty() || button(key)) return false;
    QAction* action = addAction(images_.icon(image), description);
    action->setData(key);
    action->setToolTip(toolTip);
    // Without a tip of its own a button would show its text as one.
    if (toolTip.isEmpty()) widgetForAction(action)->installEventFilter(this);
    connect(action, &QAction::triggered, this, [this, key] { Q_EMIT buttonClick(key); });
    buttons_.append(action);
    return true;
}

void ToolBarControl::addGap() {
    addSeparator();
}

int ToolBarControl::buttonCount() const {
    return int(buttons_.size());
}

QString ToolBarControl::buttonKey(int position) const {
    if (position < 1 || position > buttonCount()) return {};
    return buttons_[position - 1]->data().toString();
}

QAction* ToolBarControl::button(const QString& key) const {
    for (QAction* action : buttons_) {
        if (action->data().toString() == key) return action;
    }
    return nullptr;
}

int ToolBarControl::barHeight() const {
    return sizeHint().height();
}

bool ToolBarControl::eventFilter(QObject* watched, QEvent* event) {
    // Only buttons without a tip carry this filter, so swallowing their tool-tip events keeps them
    // silent; every other event goes on.
    if (event->type() == QEvent::ToolTip) return true;
    return QToolBar::eventFilter(watched, event);
}
