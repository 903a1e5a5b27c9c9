#include "controls/listmodel.h"

#include "support/displaytext.h"

#include <QColor>

namespace {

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
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

ListModel::ListModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void ListModel::clearItems() {
    beginResetModel();
    keys_.clear();
    cells_.clear();
    colors_.clear();
    selected_.clear();
    shortTexts_.clear();
    announced_ = 0;
    endResetModel();
}

int ListModel::appendItem(const QString& key, const QString& text) {
    const int row = itemCount();
    const bool announce = !holding_ && announced_ == row;
    if (announce) beginInsertRows({}, row, row);
    keys_.push_back(key);
    cells_.resize(cells_.size() + stride());
    cells_[cellIndex(row, 0)] = text;
    colors_.push_back(ListView::kDefaultColor);
    selected_.push_back(0);
    if (announce) {
        announced_ = row + 1;
        endInsertRows();
    }
    return row;
}

const QString& ListModel::pooled(const QString& text) {
    // Short texts (numbers, ranks, lengths) repeat across thousands of rows;
    // one shared copy of each saves an allocation per cell.
    // A text shared already (say one of a caller's fixed texts) costs nothing more.
    if (text.size() > kPooledLength || !text.isDetached()) return text;
    return *shortTexts_.insert(text);
}

void ListModel::setText(int row, int column, const QString& text) {
    cells_[cellIndex(row, column)] = pooled(text);
    if (row < announced_) Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ListModel::setColor(int row, quint32 rgb) {
    colors_[size_t(row)] = rgb;
    if (row < announced_ && !columns_.empty())
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::ForegroundRole});
}

void ListModel::removeItem(int row) {
    const bool announcedRow = row < announced_;
    if (announcedRow) beginRemoveRows({}, row, row);
    keys_.erase(keys_.begin() + row);
    const auto first = cells_.begin() + std::ptrdiff_t(cellIndex(row, 0));
    cells_.erase(first, first + std::ptrdiff_t(stride()));
    colors_.erase(colors_.begin() + row);
    selected_.erase(selected_.begin() + row);
    if (announcedRow) {
        --announced_;
        endRemoveRows();
    }
}

void ListModel::setAllSelected(bool selected) {
    std::fill(selected_.begin(), selected_.end(), selected ? 1 : 0);
}

QItemSelection ListModel::selectedRows() const {
    QItemSelection selection;
    const int lastColumn = columns() - 1;
    if (lastColumn < 0) return selection;
    int row = 0;
    while (row < announced_) {
        if (!selected_[size_t(row)]) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < announced_ && selected_[size_t(row)])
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
    beginInsertRows({}, announced_, count - 1);
    announced_ = count;
    endInsertRows();
}

void ListModel::clearColumns() {
    if (columns_.empty()) return;
    beginRemoveColumns({}, 0, columns() - 1);
    restride(1);
    columns_.clear();
    columnIndex_.clear();
    endRemoveColumns();
}

bool ListModel::addColumn(const Column& column) {
    if (columnIndex_.contains(column.key)) return false;
    const int index = columns();
    beginInsertColumns({}, index, index);
    // The first column takes over the item texts that were stored without columns.
    if (index > 0) restride(size_t(index) + 1);
    columns_.push_back(column);
    columnIndex_.insert(column.key, index);
    endInsertColumns();
    return true;
}

int ListModel::columnIndex(const QString& key) const {
    // Callers pass the very key strings they created the columns with, row
    // after row; recognising the shared text spares hashing it each time.
    for (size_t column = 0; column < columns_.size(); ++column) {
        if (columns_[column].key.constData() == key.constData() && !key.isEmpty()) return int(column);
    }
    return columnIndex_.value(key, -1);
}

void ListModel::restride(size_t newStride) {
    const size_t oldStride = stride();
    if (newStride == oldStride) return;
    std::deque<QString> cells(keys_.size() * newStride);
    const size_t kept = std::min(oldStride, newStride);
    for (size_t row = 0; row < keys_.size(); ++row) {
        for (size_t column = 0; column < kept; ++column)
            cells[row * newStride + column] = std::move(cells_[row * oldStride + column]);
    }
    cells_ = std::move(cells);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : announced_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}
