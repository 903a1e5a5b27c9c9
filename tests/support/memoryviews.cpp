/*
 * Keeps a tree control and a list control entirely in memory so tests can drive and inspect them.
 * Tree nodes live in a hash by key, each holding its parent key and ordered child keys, next to a
 * separate list of top-level keys. The selected, drop-highlighted and editing keys are cleared
 * when their node is removed and follow it when it is renamed. List items sit in a vector
 * addressed by 1-based positions, and columns keep their creation order apart from a display
 * order.
 */
#include "memoryviews.h"

#include <algorithm>

// ---- tree ----

void MemoryTreeView::clearNodes() {
    // Every key reference is cleared too, so no selection or edit points at a node that is gone.
    nodes_.clear();
    topLevel_.clear();
    selected_.clear();
    dropHighlight_.clear();
    editing_.clear();
}

MemoryTreeView::Node* MemoryTreeView::findNode(const QString& key) {
    auto it = nodes_.find(key);
    // The pointer goes into the hash and is valid only until the next insert or removal on nodes_.
    return it == nodes_.end() ? nullptr : &*it;
}

QStringList& MemoryTreeView::siblingsOf(const QString& parent) {
    // The empty key stands for the root; nodes_[parent] would insert a default node for an unknown
    // parent, so callers pass only existing parents.
    return parent.isEmpty() ? topLevel_ : nodes_[parent].children;
}

bool MemoryTreeView::addNode(const QString& parentKey, const QString& key, const QString& text,
                             const QString& image, const QString& selectedImage) {
    // Keys must be unique and non-empty, because empty means the root, and the parent must already
    // exist.
    if (key.isEmpty() || nodes_.contains(key)) return false;
    if (!parentKey.isEmpty() && !nodes_.contains(parentKey)) return false;
    nodes_.insert(key, Node{parentKey, text, QString(), image, selectedImage, {}});
    siblingsOf(parentKey).append(key);
    return true;
}

// Preorder: the node itself, then each child's subtree in sibling order.
void MemoryTreeView::appendSubtree(const QString& key, QStringList& out) const {
    out.append(key);
    for (const QString& child : nodes_.value(key).children)
        appendSubtree(child, out);
}

void MemoryTreeView::forgetKey(const QString& key) {
    for (QString* ref : {&selected_, &dropHighlight_, &editing_})
        if (*ref == key) ref->clear();
}

bool MemoryTreeView::removeNode(const QString& key) {
    if (!nodes_.contains(key)) return false;
    QStringList doomed;
    appendSubtree(key, doomed);
    // Only the top node is unlinked from its parent's list; its descendants disappear with their
    // hash entries.
    siblingsOf(nodes_.value(key).parent).removeOne(key);
    for (const QString& k : doomed) {
        nodes_.remove(k);
        forgetKey(k);
    }
    return true;
}

bool MemoryTreeView::hasNode(const QString& key) const {
    return nodes_.contains(key);
}

bool MemoryTreeView::setNodeKey(const QString& key, const QString& newKey) {
    if (!nodes_.contains(key) || newKey.isEmpty()) return false;
    // Renaming a node to its own key succeeds without change, while renaming onto another existing
    // key fails.
    if (key == newKey) return true;
    if (nodes_.contains(newKey)) return false;
    // The node keeps its place among its siblings, and its children are repointed to the new key.
    Node node = nodes_.take(key);
    QStringList& siblings = siblingsOf(node.parent);
    siblings[siblings.indexOf(key)] = newKey;
    for (const QString& child : node.children)
        nodes_[child].parent = newKey;
    nodes_.insert(newKey, node);
    for (QString* ref : {&selected_, &dropHighlight_, &editing_})
        if (*ref == key) *ref = newKey;
    return true;
}

QString MemoryTreeView::nodeText(const QString& key) const {
    // Unknown keys yield a default node, so this and the other getters return empty strings for
    // them.
    return nodes_.value(key).text;
}

bool MemoryTreeView::setNodeText(const QString& key, const QString& text) {
    Node* node = findNode(key);
    if (!node) return false;
    node->text = text;
    return true;
}

QString MemoryTreeView::nodeTag(const QString& key) const {
    return nodes_.value(key).tag;
}

bool MemoryTreeView::setNodeTag(const QString& key, const QString& tag) {
    Node* node = findNode(key);
    if (!node) return false;
    node->tag = tag;
    return true;
}

QString MemoryTreeView::nodeImage(const QString& key) const {
    return nodes_.value(key).image;
}

QString MemoryTreeView::nodeSelectedImage(const QString& key) const {
    return nodes_.value(key).selectedImage;
}

QString MemoryTreeView::parentKey(const QString& key) const {
    return nodes_.value(key).parent;
}

QStringList MemoryTreeView::childKeys(const QString& key) const {
    return key.isEmpty() ? topLevel_ : nodes_.value(key).children;
}

bool MemoryTreeView::selectNode(const QString& key) {
    if (!nodes_.contains(key)) return false;
    selected_ = key;
    return true;
}

QStringList MemoryTreeView::keysInDisplayOrder() const {
    QStringList out;
    for (const QString& key : topLevel_)
        appendSubtree(key, out);
    return out;
}

QString MemoryTreeView::nodeAt(int x, int y) const {
    if (x < 0 || y < 0) return {};
    const QStringList rows = keysInDisplayOrder();
    // Rows are the preorder of all nodes, each kRowHeight tall with nothing collapsed; y =
    // 2*kRowHeight + 1 gives row 2, the third key. x is only checked for being negative.
    const int row = y / kRowHeight;
    return row < rows.size() ? rows.at(row) : QString();
}

void MemoryTreeView::setDropHighlight(const QString& key) {
    // An unknown key clears the highlight.
    dropHighlight_ = nodes_.contains(key) ? key : QString();
}

void MemoryTreeView::startLabelEdit() {
    // Edits the selected node; with nothing selected, editing is cleared.
    editing_ = selected_;
}

// ---- list ----

void MemoryListView::clearItems() {
    items_.clear();
    // Focus 0 means no item is focused.
    focused_ = 0;
}

int MemoryListView::addItem(const QString& key, const QString& text) {
    Item item;
    item.key = key;
    item.text = text;
    items_.push_back(std::move(item));
    // Counts only the additions made while updateDepth_ is zero, outside any update.
    if (updateDepth_ == 0) ++addedOutsideUpdate_;
    // Returns the new item's 1-based position, which is the new size of the list.
    return int(items_.size());
}

QString MemoryListView::itemKey(int position) const {
    // Positions are 1-based, hence position - 1; invalid ones give empty values.
    return validPosition(position) ? items_[position - 1].key : QString();
}

QString MemoryListView::itemText(int position) const {
    return validPosition(position) ? items_[position - 1].text : QString();
}

void MemoryListView::setSubItem(int position, const QString& columnKey, const QString& text) {
    // The real control keeps sub-items per column; text for a column that does
    // not exist has nowhere to go.
    if (validPosition(position) && findColumn(columnKey))
        items_[position - 1].subItems.insert(columnKey, text);
}

QString MemoryListView::subItemText(int position, const QString& columnKey) const {
    if (!validPosition(position) || !findColumn(columnKey)) return {};
    return items_[position - 1].subItems.value(columnKey);
}

bool MemoryListView::itemSelected(int position) const {
    return validPosition(position) && items_[position - 1].selected;
}

void MemoryListView::setItemSelected(int position, bool selected) {
    if (validPosition(position)) items_[position - 1].selected = selected;
}

quint32 MemoryListView::itemTextColor(int position) const {
    return validPosition(position) ? items_[position - 1].color : kDefaultColor;
}

void MemoryListView::setItemTextColor(int position, quint32 rgb) {
    if (validPosition(position)) items_[position - 1].color = rgb;
}

void MemoryListView::removeItem(int position) {
    if (!validPosition(position)) return;
    // Focus follows its item: removing the focused item clears it, and removing an earlier item
    // shifts it down, so focus 5 with item 2 removed becomes 4.
    items_.erase(items_.begin() + (position - 1));
    if (focused_ == position)
        focused_ = 0;
    else if (focused_ > position)
        --focused_;
}

void MemoryListView::endUpdate() {
    // An unmatched end is ignored instead of taking the depth below zero.
    if (updateDepth_ > 0) --updateDepth_;
}

void MemoryListView::setFocusedItem(int position) {
    focused_ = validPosition(position) ? position : 0;
}

void MemoryListView::clearColumns() {
    columns_.clear();
    displayOrder_.clear();
    // Sub-items are keyed by column, so they are dropped along with the columns.
    for (Item& item : items_)
        item.subItems.clear();
}

const MemoryListView::Column* MemoryListView::findColumn(const QString& key) const {
    auto it = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.key == key; });
    return it == columns_.end() ? nullptr : &*it;
}

bool MemoryListView::addColumn(const QString& key, const QString& caption, int width, ColumnAlign align) {
    if (key.isEmpty() || findColumn(key)) return false;
    // A new column goes last in both the creation order and the display order.
    columns_.push_back(Column{key, caption, width, align});
    displayOrder_.append(key);
    return true;
}

QString MemoryListView::columnKey(int position) const {
    // The position here counts creation order, not display order.
    return position >= 1 && position <= int(columns_.size()) ? columns_[position - 1].key : QString();
}

QString MemoryListView::columnCaption(const QString& key) const {
    const Column* c = findColumn(key);
    return c ? c->caption : QString();
}

int MemoryListView::columnWidth(const QString& key) const {
    const Column* c = findColumn(key);
    return c ? c->width : kDefaultWidth;
}

ColumnAlign MemoryListView::columnAlign(const QString& key) const {
    const Column* c = findColumn(key);
    return c ? c->align : ColumnAlign::Left;
}

int MemoryListView::columnDisplayPosition(const QString& key) const {
    const qsizetype index = displayOrder_.indexOf(key);
    // Gives the 1-based display position, or 0 for an unknown key.
    return index < 0 ? 0 : int(index) + 1;
}

bool MemoryListView::setColumnDisplayPosition(const QString& key, int position) {
    const qsizetype from = displayOrder_.indexOf(key);
    if (from < 0 || position < 1 || position > displayOrder_.size()) return false;
    // QList::move shifts the others, so moving the first of A B C to position 3 gives B C A.
    displayOrder_.move(from, position - 1);
    return true;
}
