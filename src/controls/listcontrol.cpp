/*
 * Implements the ListView operations on a QTreeView by delegating items, columns and order to a
 * ListModel it owns. It translates between the interface's 1-based positions and the model's
 * 0-based rows. Selection lives in two places, the model's per-row flags and the view's selection
 * model. Flags changed by code are marked pending and copied to the view in one step
 * (syncSelection), while the user's changes are copied back row by row (mirrorSelection).
 * Reordering and removal save the focused item's number first and restore selection and focus
 * after the model's reset. Input events are reported as signals in inputcodes numbering, and drag
 * and drop is handed to a DragRelay.
 */
#include "controls/listcontrol.h"

#include "controls/dragrelay.h"
#include "controls/inputcodes.h"
#include "controls/listmodel.h"
#include "support/globals.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace inputcodes;

// The model is parented to the control, so Qt deletes it with the control.
ListControl::ListControl(QWidget* parent)
    : QTreeView(parent)
    , model_(new ListModel(this)) {
    // setModel replaces the view's selection model, so the selectionChanged connection further
    // down must follow it.
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Items are never edited in place; texts change only through setSubItem and similar calls.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    header()->setSectionsMovable(true);
    header()->setFirstSectionMovable(true);
    header()->setStretchLastSection(false);
    header()->setDefaultSectionSize(kDefaultColumnWidth);
    // Headers stay unclickable until keepSortIn gives the list somewhere to keep a sort.
    header()->setSectionsClickable(false);
    // Copies every change the user makes into the model's row flags, so itemSelected needs no
    // query of the selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListControl::mirrorSelection);
    connect(header(), &QHeaderView::sectionClicked, this, &ListControl::sortBySection);

    // Created last, after the view is fully set up.
    relay_ = std::make_unique<DragRelay>(this, DragRelay::signalsOf(this));
}

ListControl::~ListControl() = default;

// Items. Positions are 1-based; a position out of range is ignored or reads as empty.

namespace {
// Valid positions run from 1 to count: with 3 items, both 0 and 4 fail.
bool inRange(int position, int count) {
    return position >= 1 && position <= count;
}
} // namespace

void ListControl::clearItems() {
    // Any pending flags belonged to rows that are about to go, so there is nothing left to sync.
    selectionPending_ = false;
    model_->clearItems();
}

int ListControl::addItem(const QString& key, const QString& text) {
    // The model returns the 0-based row it appended at, so the first item added reports position
    // 1.
    return model_->appendItem(key, text) + 1;
}

int ListControl::itemCount() const {
    return model_->itemCount();
}

// With no sort kept, an empty column key is passed and the model keeps the rows in item order.
void ListControl::showRows(const std::shared_ptr<const ListRowSource>& source, std::vector<ListRow> rows) {
    selectionPending_ = false;
    model_->showRows(source, std::move(rows), sort_ ? sort_->column : QString(), sort_ && sort_->descending);
    showSortIndicator();
}

void ListControl::renumberRows(const ListRowSource* source, const std::function<qint32(qint32)>& newItem) {
    // Pending flags are flushed first, so the focus is read from the view's current state.
    syncSelection();
    const qint32 focused = focusedItemNumber();
    // The focus follows its item under the new number; if newItem returns 0 the item is gone and
    // the focus is not restored.
    const qint32 focusedNow = focused != 0 ? newItem(focused) : 0;
    // When the model reports no reset (another source, or the same items renumbered), selection
    // and focus were never lost and are left alone.
    if (model_->renumber(source, newItem)) restoreSelection(focusedNow);
}

void ListControl::removeSelectedItems() {
    syncSelection();
    // Taken before the removal, because the reset clears the view's current index.
    const qint32 focused = focusedItemNumber();
    if (model_->removeSelected()) restoreSelection(focused);
}

QString ListControl::itemKey(int position) const {
    return inRange(position, itemCount()) ? model_->key(position - 1) : QString();
}

QString ListControl::itemText(int position) const {
    return inRange(position, itemCount()) ? model_->text(position - 1, 0) : QString();
}

void ListControl::setSubItem(int position, const QString& columnKey, const QString& text) {
    const int column = logicalColumn(columnKey);
    if (inRange(position, itemCount()) && column >= 0) model_->setText(position - 1, column, text);
}

QString ListControl::subItemText(int position, const QString& columnKey) const {
    const int column = logicalColumn(columnKey);
    if (!inRange(position, itemCount()) || column < 0) return {};
    return model_->text(position - 1, column);
}

bool ListControl::itemSelected(int position) const {
    return inRange(position, itemCount()) && model_->isSelected(position - 1);
}

void ListControl::setItemSelected(int position, bool selected) {
    // Setting a flag to the value it already has does nothing and schedules nothing.
    if (!inRange(position, itemCount()) || model_->isSelected(position - 1) == selected) return;
    model_->setSelected(position - 1, selected);
    selectionPending_ = true;
    // Inside a batch the outermost endUpdate syncs; outside one, the sync is deferred to the event
    // loop.
    if (updateDepth_ == 0) scheduleSelectionSync();
}

quint32 ListControl::itemTextColor(int position) const {
    return inRange(position, itemCount()) ? model_->color(position - 1) : kDefaultColor;
}

void ListControl::setItemTextColor(int position, quint32 rgb) {
    // kDefaultColor is stored as it is; other values lose their top byte, so 0xFF123456 is stored
    // as 0x123456.
    if (inRange(position, itemCount()))
        model_->setColor(position - 1, rgb == kDefaultColor ? rgb : rgb & 0xFFFFFFu);
}

void ListControl::removeItem(int position) {
    if (inRange(position, itemCount())) model_->removeItem(position - 1);
}

int ListControl::focusedItem() const {
    const QModelIndex current = currentIndex();
    // Rows are 0-based, so the first row reports 1; no current index gives 0.
    return current.isValid() ? current.row() + 1 : 0;
}

void ListControl::setFocusedItem(int position) {
    syncSelection();
    // Bounded by the rows the view knows of, so items held back in a batch cannot take the focus
    // yet.
    if (!inRange(position, model_->rowCount())) {
        // NoUpdate moves only the current index and leaves the selection untouched.
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(position - 1, 0), QItemSelectionModel::NoUpdate);
}

int ListControl::itemAt(int x, int y) const {
    const QModelIndex index = indexAt(QPoint(x, y));
    return index.isValid() ? index.row() + 1 : 0;
}

// Batches: the view hears of the added items once, at the end of the outermost batch.

void ListControl::beginUpdate() {
    // Only the outermost begin makes the model hold back row inserts.
    if (updateDepth_++ == 0) model_->setHolding(true);
}

void ListControl::endUpdate() {
    // An endUpdate without a matching begin is ignored, and inner ones only count down.
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    model_->setHolding(false);
    syncSelection();
}

// Selection.

void ListControl::setAllSelected(bool selected) {
    // Unlike setItemSelected, this syncs at once outside a batch, because it is one change rather
    // than many.
    model_->setAllSelected(selected);
    selectionPending_ = true;
    if (updateDepth_ == 0) syncSelection();
}

void ListControl::syncSelection() {
    if (!selectionPending_) return;
    selectionPending_ = false;
    // Raised so that mirrorSelection ignores the selectionChanged this select() emits; otherwise
    // it would write the same flags back, row by row.
    syncing_ = true;
    // ClearAndSelect replaces the view's whole selection with the model's ranges, including rows
    // the user had selected.
    selectionModel()->select(model_->selectedRows(), QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void ListControl::scheduleSelectionSync() {
    // Many single selections in a row (select all, item by item) become one
    // change of the selection model, which would otherwise grow by one range a call.
    if (syncScheduled_) return;
    // With this as the context object, the queued call is dropped if the control is destroyed
    // first.
    syncScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        syncScheduled_ = false;
        // A batch may have begun meanwhile, in which case its endUpdate syncs instead.
        if (updateDepth_ == 0) syncSelection();
    });
}

qint32 ListControl::focusedItemNumber() const {
    const QModelIndex current = currentIndex();
    // An item number rather than a position, so it can be found again after the rows are reordered
    // or removed.
    return current.isValid() ? model_->item(current.row()) : 0;
}

void ListControl::restoreSelection(qint32 focusedItem) {
    // Forced pending because a model reset clears the view's selection while the row flags survive
    // it.
    selectionPending_ = true;
    syncSelection();
    const int row = focusedItem != 0 ? model_->rowOf(focusedItem) : -1;
    // rowOf gives -1 for an item no longer shown, and a held-back row lies beyond the view's rows;
    // in both cases the focus stays cleared.
    if (row >= 0 && row < model_->rowCount())
        selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Deselected ranges are applied first, so a row named in both ends up selected.
void ListControl::mirrorSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) return;
    const auto mark = [this](const QItemSelection& ranges, bool state) {
        for (const QItemSelectionRange& range : ranges) {
            for (int row = range.top(); row <= range.bottom(); ++row)
                model_->setSelected(row, state);
        }
    };
    mark(deselected, false);
    mark(selected, true);
}

// Sorting by the column headers.

void ListControl::keepSortIn(ListSort* sort) {
    sort_ = sort;
    // A null sort makes the headers inert and hides their indicator.
    header()->setSectionsClickable(sort_ != nullptr);
    header()->setSortIndicatorShown(sort_ != nullptr);
    showSortIndicator();
}

void ListControl::sortBySection(int section) {
    // Ignores clicks when no sort is kept, and sections outside the model's columns.
    if (!sort_ || section < 0 || section >= model_->columns()) return;
    // Ascending, descending, then the rows' own order again.
    const QString& key = model_->column(section).key;
    // Example: with the sort on "Size", clicking "Name" gives Name ascending, a second click gives
    // Name descending, and a third gives an empty sort, which the model shows in item order.
    if (sort_->column != key)
        *sort_ = {key, false};
    else if (!sort_->descending)
        sort_->descending = true;
    else
        *sort_ = {};

    // The same save, reorder and restore sequence as renumberRows, because setOrder resets the
    // model.
    syncSelection();
    const qint32 focused = focusedItemNumber();
    model_->setOrder(sort_->column, sort_->descending);
    restoreSelection(focused);
    showSortIndicator();
    // Keeps the focused row in view after it moved; with no focus the list returns to its top.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    else
        scrollToTop();
}

void ListControl::showSortIndicator() {
    // The header turns its indicator over by itself on a click; what it shows
    // is set here from the list's own sort every time.
    const int section = sort_ ? model_->columnIndex(sort_->column) : -1;
    header()->setSortIndicator(section,
                               sort_ && sort_->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Columns. A column's logical index in the header is its creation index.

void ListControl::clearColumns() {
    model_->clearColumns();
}

bool ListControl::addColumn(const QString& key, const QString& caption, int width, ColumnAlign align) {
    // A duplicate key is refused, and nothing is resized.
    if (!model_->addColumn({key, caption, align})) return false;
    const int section = model_->columns() - 1;
    // kDefaultWidth or any negative width gives 96 pixels; 0 is taken as a real width.
    header()->resizeSection(section, width == kDefaultWidth || width < 0 ? kDefaultColumnWidth : width);
    // A sort loaded earlier for this column's key becomes visible once the column exists.
    showSortIndicator();
    return true;
}

int ListControl::columnCount() const {
    return model_->columns();
}

QString ListControl::columnKey(int position) const {
    // Positions here follow creation order (logical index), not the order the user dragged the
    // headers into.
    return inRange(position, model_->columns()) ? model_->column(position - 1).key : QString();
}

QString ListControl::columnCaption(const QString& key) const {
    const int column = logicalColumn(key);
    return column >= 0 ? model_->column(column).caption : QString();
}

int ListControl::columnWidth(const QString& key) const {
    const int column = logicalColumn(key);
    return column >= 0 ? header()->sectionSize(column) : 0;
}

ColumnAlign ListControl::columnAlign(const QString& key) const {
    const int column = logicalColumn(key);
    return column >= 0 ? model_->column(column).align : ColumnAlign::Left;
}

int ListControl::columnDisplayPosition(const QString& key) const {
    const int column = logicalColumn(key);
    // Visual index 0 is reported as display position 1.
    return column >= 0 ? header()->visualIndex(column) + 1 : 0;
}

bool ListControl::setColumnDisplayPosition(const QString& key, int position) {
    const int column = logicalColumn(key);
    if (column < 0 || !inRange(position, model_->columns())) return false;
    // Moves by visual index, since the header's moveSection works in visual indexes.
    header()->moveSection(header()->visualIndex(column), position - 1);
    return true;
}

int ListControl::logicalColumn(const QString& key) const {
    return model_->columnIndex(key);
}

// Input. Pending selections are handed over first, so that the user's click or
// key works on what the list shows.

void ListControl::mousePressEvent(QMouseEvent* event) {
    // Flushing first means the click's selection change starts from the flags the list shows.
    syncSelection();
    // The signals below follow the base handling, so handlers already see the selection and focus
    // the click produced.
    QTreeView::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    Q_EMIT mouseDown(buttonCode(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
    const int position = itemAt(pos.x(), pos.y());
    // Reported only for the left button, and only over an item.
    if (event->button() == Qt::LeftButton && position > 0) Q_EMIT itemClick(position);
}

void ListControl::mouseReleaseEvent(QMouseEvent* event) {
    // No sync here, because the press has already flushed pending flags.
    QTreeView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    Q_EMIT mouseUp(buttonCode(event->button()), shiftState(event->modifiers()), pos.x(), pos.y());
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    syncSelection();
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT doubleClick();
}

void ListControl::keyPressEvent(QKeyEvent* event) {
    syncSelection();
    // Emitted before the base handling, so handlers see the selection and focus as they were
    // before the key moves them; keys without a code arrive as 0.
    Q_EMIT keyDown(virtualKey(event->key()), shiftState(event->modifiers()));
    QTreeView::keyPressEvent(event);
}

// Drag and drop.

std::unique_ptr<QMimeData> ListControl::prepareDrag(int* allowedEffects) {
    return relay_->prepare(allowedEffects);
}

// The actions Qt offers are not used; the relay settles the effects itself.
void ListControl::startDrag(Qt::DropActions) {
    relay_->run();
}

void ListControl::dragEnterEvent(QDragEnterEvent* event) {
    // Enter and move share one handler, told apart by the state argument.
    relay_->over(event, kDragEnter);
}

void ListControl::dragMoveEvent(QDragMoveEvent* event) {
    relay_->over(event, kDragOver);
}

void ListControl::dragLeaveEvent(QDragLeaveEvent*) {
    relay_->leave();
}

void ListControl::dropEvent(QDropEvent* event) {
    relay_->drop(event);
}
