/*
 * Wraps a one-column QTreeWidget whose nodes are addressed by string keys. nodes_ maps each key to
 * its NodeItem, and the methods that take a key look the node up there. Icons come from the image
 * list through iconCache_, one per pair of normal and selected picture. TreeEditDelegate paints
 * the drop-highlight node and routes a finished label edit through afterLabelEdit. Mouse and key
 * input go out as signals with inputcodes values, and each drag event is handed to the DragRelay.
 */
#include "controls/treecontrol.h"

#include "controls/dragrelay.h"
#include "controls/inputcodes.h"
#include "support/displaytext.h"

#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QStyledItemDelegate>

using namespace inputcodes;

namespace {
// Where a node's key is found through the model, for the delegate.
constexpr int kKeyRole = Qt::UserRole + 1;
} // namespace

// A node keeps its key, tag and picture keys beside the text Qt stores.
class NodeItem : public QTreeWidgetItem {
public:
    // Built as UserType. Every node is made by addNode, which keyOf relies on when it casts items
    // back to NodeItem. The flags allow selecting, label editing, dragging and dropping.
    NodeItem(const QString& key, const QString& text, const QString& image, const QString& selectedImage,
             const QIcon& icon)
        : QTreeWidgetItem(UserType)
        , key(key)
        , image(image)
        , selectedImage(selectedImage) {
        setText(0, text);
        setIcon(0, icon);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                 Qt::ItemIsDropEnabled);
    }

    // The text is kept as it was set (the edit role gives it back as well);
    // bytes in it that are no character are shown as replacement characters.
    QVariant data(int column, int role) const override {
        if (role == kKeyRole) return key;
        if (role == Qt::DisplayRole)
            return support::displayText(QTreeWidgetItem::data(column, role).toString());
        return QTreeWidgetItem::data(column, role);
    }

    QString key;
    QString tag;
    QString image;
    QString selectedImage;
};

// Paints the drop-highlight node as selected and hands a finished label edit
// to the tree, which may refuse it.
class TreeEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Both are set by TreeControl's constructor before the delegate is installed, and they are
    // called without a check.
    std::function<bool(const QModelIndex&)> highlighted;
    std::function<bool(const QModelIndex&, const QString&)> accept;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!highlighted(index)) return;
        // Highlighted like a selection, but with the node's own picture: the
        // selected picture belongs to the node that is really selected.
        if (!(option->state & QStyle::State_Selected))
            option->icon = QIcon(option->icon.pixmap(option->decorationSize, QIcon::Normal));
        // Set only after the icon test above, which needs the node's real selection state.
        option->state |= QStyle::State_Selected;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The editor's user property holds the edited value. It is read before the model is
        // written, so a refused text leaves the node's text as it was.
        const QString text = editor->metaObject()->userProperty().read(editor).toString();
        if (accept(index, text)) QStyledItemDelegate::setModelData(editor, model, index);
    }
};

TreeControl::TreeControl(ImageList images, QWidget* parent)
    : QTreeWidget(parent)
    , images_(std::move(images))
    , delegate_(new TreeEditDelegate(this)) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key starts an edit; editing begins only through startLabelEdit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's drop line is hidden; setDropHighlight shows the target instead.
    setDropIndicatorShown(false);
    setIconSize(images_.imageSize());
    delegate_->highlighted = [this](const QModelIndex& index) {
        return !dropHighlight_.isEmpty() && index.data(kKeyRole).toString() == dropHighlight_;
    };
    delegate_->accept = [this](const QModelIndex& index, const QString& text) {
        return commitLabelEdit(index, text);
    };
    setItemDelegate(delegate_);
    relay_ = std::make_unique<DragRelay>(this, DragRelay::signalsOf(this));
}

TreeControl::~TreeControl() = default;

NodeItem* TreeControl::find(const QString& key) const {
    return nodes_.value(key);
}

// A null item gives an empty key, so parentKey returns an empty key for a top-level node.
QString TreeControl::keyOf(const QTreeWidgetItem* item) const {
    return item ? static_cast<const NodeItem*>(item)->key : QString();
}

QIcon TreeControl::iconFor(const QString& image, const QString& selectedImage) {
    // One icon per picture pair, shared by every node that shows it.
    const QString pair = image + QLatin1Char('\n') + selectedImage;
    auto cached = iconCache_.constFind(pair);
    if (cached != iconCache_.constEnd()) return *cached;
    QIcon icon;
    for (const QPixmap& pixmap : images_.resolutions(image))
        icon.addPixmap(pixmap, QIcon::Normal);
    // With no selected picture, the normal one is also used in the selected state.
    const QString shownSelected = selectedImage.isEmpty() ? image : selectedImage;
    for (const QPixmap& pixmap : images_.resolutions(shownSelected))
        icon.addPixmap(pixmap, QIcon::Selected);
    iconCache_.insert(pair, icon);
    return icon;
}

// Nodes.

void TreeControl::clearNodes() {
    clear();
    // clear deletes the items, so the hash must be emptied too or it would keep pointers to
    // deleted nodes.
    nodes_.clear();
    dropHighlight_.clear();
}

bool TreeControl::addNode(const QString& parentKey, const QString& key, const QString& text,
                          const QString& image, const QString& selectedImage) {
    // A node without a key could never be found again.
    if (key.isEmpty() || nodes_.contains(key)) return false;
    // An empty parentKey adds a top-level node; an unknown one fails before any node is made.
    NodeItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = find(parentKey);
        if (!parent) return false;
    }
    auto* node = new NodeItem(key, text, image, selectedImage, iconFor(image, selectedImage));
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    nodes_.insert(key, node);
    return true;
}

// Drops the keys of the node and all its descendants and clears the drop highlight if it is among
// them. removeNode calls this before delete, because deleting an item deletes its children too.
void TreeControl::forgetSubtree(QTreeWidgetItem* item) {
    nodes_.remove(keyOf(item));
    if (keyOf(item) == dropHighlight_) dropHighlight_.clear();
    for (int i = 0; i < item->childCount(); ++i)
        forgetSubtree(item->child(i));
}

bool TreeControl::removeNode(const QString& key) {
    NodeItem* node = find(key);
    if (!node) return false;
    forgetSubtree(node);
    delete node;
    return true;
}

bool TreeControl::hasNode(const QString& key) const {
    return nodes_.contains(key);
}

bool TreeControl::setNodeKey(const QString& key, const QString& newKey) {
    NodeItem* node = find(key);
    // Renaming to the same key is allowed; any other new key must be non-empty and free.
    if (!node || newKey.isEmpty() || (newKey != key && nodes_.contains(newKey))) return false;
    nodes_.remove(key);
    node->key = newKey;
    nodes_.insert(newKey, node);
    // The highlight is held by key, so it follows the rename.
    if (dropHighlight_ == key) dropHighlight_ = newKey;
    return true;
}

QString TreeControl::nodeText(const QString& key) const {
    const NodeItem* node = find(key);
    return node ? node->data(0, Qt::EditRole).toString() : QString();
}

bool TreeControl::setNodeText(const QString& key, const QString& text) {
    NodeItem* node = find(key);
    if (!node) return false;
    node->setText(0, text);
    return true;
}

QString TreeControl::nodeTag(const QString& key) const {
    const NodeItem* node = find(key);
    return node ? node->tag : QString();
}

bool TreeControl::setNodeTag(const QString& key, const QString& tag) {
    NodeItem* node = find(key);
    if (!node) return false;
    node->tag = tag;
    return true;
}

QString TreeControl::nodeImage(const QString& key) const {
    const NodeItem* node = find(key);
    return node ? node->image : QString();
}

QString TreeControl::nodeSelectedImage(const QString& key) const {
    const NodeItem* node = find(key);
    return node ? node->selectedImage : QString();
}

QString TreeControl::parentKey(const QString& key) const {
    const NodeItem* node = find(key);
    return node ? keyOf(node->parent()) : QString();
}

QStringList TreeControl::childKeys(const QString& key) const {
    QStringList keys;
    if (key.isEmpty()) {
        for (int i = 0; i < topLevelItemCount(); ++i)
            keys.append(keyOf(topLevelItem(i)));
        return keys;
    }
    if (const NodeItem* node = find(key)) {
        for (int i = 0; i < node->childCount(); ++i)
            keys.append(keyOf(node->child(i)));
    }
    return keys;
}

int TreeControl::childCount(const QString& key) const {
    if (key.isEmpty()) return topLevelItemCount();
    const NodeItem* node = find(key);
    return node ? node->childCount() : 0;
}

bool TreeControl::setNodeExpanded(const QString& key, bool expanded) {
    NodeItem* node = find(key);
    if (!node) return false;
    node->setExpanded(expanded);
    return true;
}

QRect TreeControl::nodeRect(const QString& key) const {
    const NodeItem* node = find(key);
    return node ? visualItemRect(node) : QRect();
}

// Selection, hit test, drop highlight, label editing.

QString TreeControl::selectedKey() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : keyOf(selected.first());
}

bool TreeControl::selectNode(const QString& key) {
    NodeItem* node = find(key);
    if (!node) return false;
    setCurrentItem(node);
    // As on the desktop's own trees, the selected node is shown: its parents open.
    scrollToItem(node);
    return true;
}

QString TreeControl::nodeAt(int x, int y) const {
    return keyOf(itemAt(x, y));
}

QString TreeControl::dropHighlight() const {
    return dropHighlight_;
}

void TreeControl::setDropHighlight(const QString& key) {
    // An unknown key clears the highlight, and asking for the highlight already shown repaints
    // nothing.
    const QString shown = nodes_.contains(key) ? key : QString();
    if (shown == dropHighlight_) return;
    // Repaints the old node's row and then the new one's; updateNode skips an empty or unknown
    // key.
    updateNode(dropHighlight_);
    dropHighlight_ = shown;
    updateNode(dropHighlight_);
}

void TreeControl::updateNode(const QString& key) {
    if (const NodeItem* node = find(key)) viewport()->update(visualItemRect(node));
}

void TreeControl::startLabelEdit() {
    const QString key = selectedKey();
    if (key.isEmpty()) return;
    bool cancel = false;
    // A handler refuses by setting *cancel. The flag is read right after the emit, so only
    // handlers that run during the emit count.
    Q_EMIT beforeLabelEdit(key, &cancel);
    // The handler may have removed the node.
    NodeItem* node = find(key);
    if (cancel || !node) return;
    editItem(node, 0);
}

// Called by the delegate when an edit ends. afterLabelEdit gets the node's key and the new text,
// and a handler that sets cancel keeps the old text.
bool TreeControl::commitLabelEdit(const QModelIndex& index, const QString& text) {
    bool cancel = false;
    Q_EMIT afterLabelEdit(index.data(kKeyRole).toString(), text, &cancel);
    return !cancel;
}

// Input.

void TreeControl::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A right click leaves the selection alone: the folder menu acts on the
    // selected node, not on the one under the pointer.
    if (event->button() != Qt::RightButton) QTreeWidget::mousePressEvent(event);
    // Sent for every button after the base handler, so a left click has already changed the
    // current node.
    Q_EMIT mouseDown(buttonCode(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
    // A click on a node's picture or text chooses it; one on its expander does not.
    QTreeWidgetItem* item = itemAt(pos);
    if (event->button() == Qt::LeftButton && item && visualItemRect(item).contains(pos))
        Q_EMIT nodeClick(keyOf(item));
}

void TreeControl::mouseReleaseEvent(QMouseEvent* event) {
    // Right-button releases also skip the base handler, matching the press.
    if (event->button() != Qt::RightButton) QTreeWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    Q_EMIT mouseUp(buttonCode(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
}

void TreeControl::keyPressEvent(QKeyEvent* event) {
    Q_EMIT keyDown(virtualKey(event->key()), shiftState(event->modifiers()));
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // Moving through the tree with the keys chooses nodes as clicks do.
    QTreeWidgetItem* after = currentItem();
    // Sent only when the key moved to a different node; a key that leaves no current node sends
    // nothing.
    if (after && after != before) Q_EMIT nodeClick(keyOf(after));
}

// Drag and drop.

std::unique_ptr<QMimeData> TreeControl::prepareDrag(int* allowedEffects) {
    return relay_->prepare(allowedEffects);
}

// Qt's own drag is never started; the relay runs the drag instead.
void TreeControl::startDrag(Qt::DropActions) {
    relay_->run();
}

void TreeControl::dragEnterEvent(QDragEnterEvent* event) {
    // Entering and moving both go to the relay's over, told apart by the code.
    relay_->over(event, kDragEnter);
}

void TreeControl::dragMoveEvent(QDragMoveEvent* event) {
    relay_->over(event, kDragOver);
}

void TreeControl::dragLeaveEvent(QDragLeaveEvent*) {
    relay_->leave();
}

void TreeControl::dropEvent(QDropEvent* event) {
    // The base dropEvent is not called, so the tree never moves its own items on a drop; the relay
    // alone handles it.
    relay_->drop(event);
}
