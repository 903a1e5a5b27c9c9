/*
 * A table model whose rows hold item numbers, a colour and a selection flag, and which reads texts
 * from a ListRowSource only when asked. Lists filled through showRows read from the caller's
 * source. The first edit (appendItem, setText) copies every row's texts into a StoredRows of the
 * model's own and renumbers the rows to the copies, after which that store is the source. A count
 * of announced rows, announced_, is all the view knows of: while holding, appended rows are kept
 * back and inserted in one step on release. Sorting builds one 64-bit number per row from the
 * source's order key and the item number, and orders them with a radix sort.
 */
#include "controls/listmodel.h"

#include "controls/storedrows.h"
#include "support/displaytext.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// Any alignment value not listed falls through to left.
Qt::Alignment alignmentOf(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QColor colorOf(quint32 rgb) {
    // Reads 0xRRGGBB: 0x123456 gives red 0x12, green 0x34 and blue 0x56; the top byte is ignored.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// How many of the ascending numbers are below n.
qint32 countBelow(const std::vector<qint32>& ascending, qint32 n) {
    // With {2, 5, 9} and n = 6, lower_bound stops at 9, giving 2.
    return qint32(std::lower_bound(ascending.begin(), ascending.end(), n) - ascending.begin());
}

} // namespace

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

void ListModel::showRows(std::shared_ptr<const ListRowSource> source, std::vector<ListRow> rows,
                         const QString& orderColumn, bool descending) {
    // The order is stored before sorting, so the new rows are sorted by it.
    orderColumn_ = orderColumn;
    orderDescending_ = descending;
    beginResetModel();
    source_ = std::move(source);
    stored_.reset();
    std::vector<Row> fresh;
    fresh.reserve(rows.size());
    for (const ListRow& row : rows)
        fresh.push_back({row.item, row.color, false});
    // Releases the caller's rows before the sort allocates its own buffers.
    rows = {};
    rows_ = std::move(fresh);
    sortRows();
    // While holding, the view is told of no rows; setHolding(false) inserts them all at once.
    announced_ = holding_ ? 0 : itemCount();
    endResetModel();
}

void ListModel::clearItems() {
    beginResetModel();
    // Assigning fresh vectors gives the memory of a long list back.
    rows_ = {};
    source_.reset();
    stored_.reset();
    announced_ = 0;
    endResetModel();
}

StoredRows& ListModel::stored() {
    if (stored_) return *stored_;
    // Texts are copied row by row in row order, so copy numbers follow the rows shown.
    auto own = std::make_shared<StoredRows>();
    const QString first = columns_.empty() ? QString() : columns_[0].key;
    own->setFirstColumn(first);
    for (Row& row : rows_) {
        // Without a source, the copies get empty keys and texts.
        const qint32 copy = own->add(source_ ? source_->key(row.item) : QString(),
                                     source_ ? source_->text(row.item, first) : QString());
        // Column 0's text was already copied with the add, so the loop starts at column 1.
        for (size_t c = 1; source_ && c < columns_.size(); ++c)
            own->setText(copy, columns_[c].key, source_->text(row.item, columns_[c].key));
        row.item = copy;
    }
    stored_ = own;
    // From here source_ and stored_ are the same object, and renumber accepts only this source.
    source_ = std::move(own);
    return *stored_;
}

int ListModel::appendItem(const QString& key, const QString& text) {
    const qint32 item = stored().add(key, text);
    const int row = itemCount();
    // A row is announced only when every row before it is, so the announced rows stay a prefix of
    // rows_.
    const bool announce = !holding_ && announced_ == row;
    if (announce) beginInsertRows({}, row, row);
    rows_.push_back({item, ListView::kDefaultColor, false});
    if (announce) {
        announced_ = row + 1;
        endInsertRows();
    }
    return row;
}

QString ListModel::key(int row) const {
    return source_ ? source_->key(item(row)) : QString();
}

QString ListModel::text(int row, int column) const {
    // Without columns the item's own text is still there to be read.
    if (!source_ || column < 0 || (column >= columns() && column > 0)) return {};
    return source_->text(item(row), columns_.empty() ? QString() : columns_[size_t(column)].key);
}

void ListModel::setText(int row, int column, const QString& text) {
    // Converts to stored texts first, since a caller's source cannot be written.
    stored().setText(item(row), columns_.empty() ? QString() : columns_[size_t(column)].key, text);
    // Rows not yet announced need no notice; the view reads them when they are inserted.
    if (row < announced_) Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ListModel::setColor(int row, quint32 rgb) {
    rows_[size_t(row)].color = rgb;
    // Only column 0 shows the colour, so only it is refreshed.
    if (row < announced_ && !columns_.empty())
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::ForegroundRole});
}

void ListModel::removeItem(int row) {
    const bool announcedRow = row < announced_;
    if (announcedRow) beginRemoveRows({}, row, row);
    const qint32 gone = item(row);
    rows_.erase(rows_.begin() + row);
    if (stored_) {
        // The list's own texts close up behind the item.
        stored_->remove({gone});
        for (Row& r : rows_)
            if (r.item > gone) --r.item;
    }
    if (announcedRow) {
        --announced_;
        endRemoveRows();
    }
}

void ListModel::replaceRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // A reset while holding hides every row until the hold ends.
    announced_ = holding_ ? 0 : itemCount();
    endResetModel();
}

bool ListModel::removeSelected() {
    std::vector<Row> kept;
    std::vector<qint32> gone;
    for (const Row& row : rows_) {
        if (row.selected)
            gone.push_back(row.item);
        else
            kept.push_back(row);
    }
    if (gone.empty()) return false;
    if (stored_) {
        // Sorted so that countBelow can search it.
        std::sort(gone.begin(), gone.end());
        stored_->remove(gone);
        for (Row& row : kept)
            row.item -= countBelow(gone, row.item);
    }
    replaceRows(std::move(kept));
    return true;
}

bool ListModel::renumber(const ListRowSource* source, const std::function<qint32(qint32)>& newItem) {
    // Only the source the rows were shown from may renumber them.
    if (!source_ || source_.get() != source) return false;
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    for (Row row : rows_) {
        row.item = newItem(row.item);
        // A new number of 0 means the item is gone, and its row is dropped.
        if (row.item != 0) kept.push_back(row);
    }
    if (kept.size() == rows_.size()) {
        // The same items under their new numbers: nothing on screen changes.
        rows_ = std::move(kept);
        return false;
    }
    replaceRows(std::move(kept));
    return true;
}

int ListModel::rowOf(qint32 item) const {
    // A linear search, so each restore of focus costs one pass over the rows.
    for (size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].item == item) return int(row);
    return -1;
}

void ListModel::setAllSelected(bool selected) {
    for (Row& row : rows_)
        row.selected = selected;
}

QItemSelection ListModel::selectedRows() const {
    QItemSelection selection;
    const int lastColumn = columns() - 1;
    // With no columns there is no cell to select, so the selection is empty.
    if (lastColumn < 0) return selection;
    int row = 0;
    // Runs of consecutive selected rows become one range each, spanning every column: with rows
    // 0-2 and 4 selected, two ranges result. Rows not yet announced are left out.
    while (row < announced_) {
        if (!rows_[size_t(row)].selected) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < announced_ && rows_[size_t(row)].selected)
            ++row;
        selection.append(QItemSelectionRange(index(first, 0), index(row - 1, lastColumn)));
    }
    return selection;
}

void ListModel::setHolding(bool holding) {
    holding_ = holding;
    if (!holding_) announcePending();
}

void ListModel::announcePending() {
    const int count = itemCount();
    if (announced_ == count) return;
    // All held rows are inserted in one notice.
    beginInsertRows({}, announced_, count - 1);
    announced_ = count;
    endInsertRows();
}

void ListModel::setOrder(const QString& columnKey, bool descending) {
    orderColumn_ = columnKey;
    orderDescending_ = descending;
    // Order is stored even when there is nothing to reorder, without a reset.
    if (rows_.size() < 2) return;
    beginResetModel();
    sortRows();
    announced_ = holding_ ? 0 : itemCount();
    endResetModel();
}

namespace {

// A row and the number it sorts by.
struct Slot {
    quint64 order;
    quint32 row;
};

// Sorts by the numbers a byte at a time from the lowest (a radix sort): a
// hundred thousand rows in a few passes over them, where a sort by comparison
// would take a million comparisons. Bytes that every number shares are skipped.
void radixSort(std::vector<Slot>& slots) {
    // A least-significant-byte-first counting sort, with one scratch buffer swapped with the input
    // after each pass.
    std::vector<Slot> other(slots.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<size_t, 256> starts{};
        for (const Slot& slot : slots)
            ++starts[(slot.order >> shift) & 0xFF];
        // When one bucket holds every slot, that byte cannot reorder anything. An empty list also
        // skips every pass, since a count of 0 is found.
        if (std::find(starts.begin(), starts.end(), slots.size()) != starts.end()) continue;
        size_t sum = 0;
        // Turns counts into start offsets: counts {2, 0, 3} become {0, 2, 2}.
        for (size_t& start : starts)
            sum += std::exchange(start, sum);
        for (const Slot& slot : slots)
            other[starts[(slot.order >> shift) & 0xFF]++] = slot;
        slots.swap(other);
    }
}

} // namespace

void ListModel::sortRows() {
    const size_t count = rows_.size();
    // An unknown column, or no source, sorts by item number.
    const bool byColumn = source_ && columnIndex(orderColumn_) >= 0;
    const auto byItem = [](const Row& a, const Row& b) { return a.item < b.item; };
    // Rows are usually shown in item order already.
    if (!byColumn && std::is_sorted(rows_.begin(), rows_.end(), byItem)) return;
    std::vector<quint32> keys;
    if (byColumn) {
        std::vector<qint32> items;
        items.reserve(count);
        for (const Row& row : rows_)
            items.push_back(row.item);
        // One key per row, in row order; rows without a key sort as key 0.
        keys = source_->orderKeys(items, orderColumn_);
    }
    // One 64-bit number per row: the column's key (turned over for a
    // descending order) above the item number, so equal keys keep the item
    // order in both directions.
    std::vector<Slot> slots(count);
    for (size_t i = 0; i < count; ++i) {
        const quint32 key = i < keys.size() ? keys[i] : 0;
        // Flipping the sign bit lets signed item numbers sort correctly as unsigned: -1 becomes
        // 0x7FFFFFFF, below 1, which becomes 0x80000001.
        const quint32 item = quint32(rows_[i].item) ^ 0x80000000u;
        // Descending flips only the key: key 5 becomes 0xFFFFFFFA and sorts before key 7's
        // 0xFFFFFFF8 flipped counterpart is passed, while the item half stays ascending.
        slots[i] = {(quint64(orderDescending_ ? ~key : key) << 32) | item, quint32(i)};
    }
    radixSort(slots);
    std::vector<Row> sorted;
    sorted.reserve(count);
    for (const Slot& slot : slots)
        sorted.push_back(rows_[slot.row]);
    rows_ = std::move(sorted);
}

void ListModel::clearColumns() {
    if (columns_.empty()) return;
    beginRemoveColumns({}, 0, columns() - 1);
    columns_.clear();
    columnIndex_.clear();
    // Item texts remain readable under the empty key that text() uses without columns.
    if (stored_) stored_->setFirstColumn(QString());
    endRemoveColumns();
}

bool ListModel::addColumn(const Column& column) {
    // A duplicate key changes nothing and returns false.
    if (columnIndex_.contains(column.key)) return false;
    const int index = columns();
    beginInsertColumns({}, index, index);
    // The first column shows the item texts that were stored without columns.
    if (index == 0 && stored_) stored_->setFirstColumn(column.key);
    columns_.push_back(column);
    columnIndex_.insert(column.key, index);
    endInsertColumns();
    return true;
}

int ListModel::columnIndex(const QString& key) const {
    // Callers pass the very key strings they created the columns with, row
    // after row; recognising the shared text spares hashing it each time.
    for (size_t column = 0; column < columns_.size(); ++column) {
        // Empty keys always go through the hash instead.
        if (columns_[column].key.constData() == key.constData() && !key.isEmpty()) return int(column);
    }
    return columnIndex_.value(key, -1);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // Only announced rows exist for the view.
    return parent.isValid() ? 0 : announced_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // Guards against indexes past the announced rows, such as rows removed during a reset.
    if (!index.isValid() || index.row() >= announced_ || index.column() >= columns()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // The stored text keeps bytes that are no character; the user sees them
        // as replacement characters.
        return support::displayText(text(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return int(alignmentOf(column(index.column()).align));
    case Qt::ForegroundRole: {
        // The colour is the item's own text's; the sub-items keep the list's.
        const quint32 rgb = color(index.row());
        // Sub-items, and rows with the default colour, return no value, so the view uses its own
        // colour.
        if (index.column() == 0 && rgb != ListView::kDefaultColor) return colorOf(rgb);
        return {};
    }
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns()) return {};
    if (role == Qt::DisplayRole) return column(section).caption;
    if (role == Qt::TextAlignmentRole) return int(alignmentOf(column(section).align));
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every cell is selectable and draggable, but none is editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}
