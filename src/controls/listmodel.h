#pragma once
// The rows behind a ListControl: one key, one text colour and one selection
// flag per item, and the texts of all items in one flat vector (row by row, one
// text per column in creation order, the item's own text first). No per-cell
// objects, so 100,000 items of nine columns cost little more than their texts.
//
// While the list holds back (setHolding), appended items are kept but not yet
// announced to the view; releasing announces them all as one insertion.

#include "controls/listview.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelection>
#include <QSet>
#include <deque>
#include <vector>

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    // Items; rows are 0-based here and count every stored item, announced or not.
    void clearItems();
    int appendItem(const QString& key, const QString& text);
    int itemCount() const { return int(keys_.size()); }
    const QString& key(int row) const { return keys_[size_t(row)]; }
    const QString& text(int row, int column) const { return cells_[cellIndex(row, column)]; }
    void setText(int row, int column, const QString& text);
    quint32 color(int row) const { return colors_[size_t(row)]; }
    void setColor(int row, quint32 rgb);
    void removeItem(int row);

    // The selection flags are the list's own bookkeeping; they change nothing on screen.
    bool isSelected(int row) const { return selected_[size_t(row)] != 0; }
    void setSelected(int row, bool selected) { selected_[size_t(row)] = selected ? 1 : 0; }
    void setAllSelected(bool selected);
    // The flagged rows as whole-row ranges, adjacent rows joined.
    QItemSelection selectedRows() const;

    void setHolding(bool holding);

    // Columns; 0-based creation order.
    struct Column {
        QString key;
        QString caption;
        ColumnAlign align = ColumnAlign::Left;
    };
    void clearColumns();
    bool addColumn(const Column& column);
    int columns() const { return int(columns_.size()); }
    const Column& column(int index) const { return columns_[size_t(index)]; }
    int columnIndex(const QString& key) const { return columnIndex_.value(key, -1); }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Texts per row: one per column, and at least one for the item's own text.
    size_t stride() const { return columns_.empty() ? 1 : columns_.size(); }
    size_t cellIndex(int row, int column) const { return size_t(row) * stride() + size_t(column); }
    void restride(size_t newStride);
    void announcePending();
    const QString& pooled(const QString& text);

    // Deques grow block by block: no doubling copies, and no freed old buffers
    // left behind in the heap at 100,000 rows.
    std::deque<QString> keys_;
    std::deque<QString> cells_;
    std::vector<quint32> colors_;
    std::vector<quint8> selected_;
    int announced_ = 0; // rows the view knows of; the rest wait for the end of the hold
    bool holding_ = false;
    static constexpr qsizetype kPooledLength = 8;
    QSet<QString> shortTexts_;
    std::vector<Column> columns_;
    QHash<QString, int> columnIndex_;
};
