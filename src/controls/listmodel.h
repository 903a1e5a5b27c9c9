#pragma once
// The rows behind a ListControl. A row keeps only the number of the item it
// shows, its text colour and its selection flag; the key and the texts come
// from the row source when the view asks for them, so 100,000 rows take a
// megabyte and show in the time it takes to paint one screen.
//
// The rows come from a source (showRows), or are added one by one with their
// texts (appendItem, setText), which the list then keeps in a StoredRows
// source of its own. Setting a text by hand in a list filled from another
// source first copies that source's texts of every row over.
//
// The rows are in the order given, or sorted by a column (setOrder): by the
// source's order keys of that column, items of equal keys, and every row
// without an order, by ascending item number, which for a catalogue is its
// own order. The order holds for rows shown afterwards; rows appended one by
// one go to the end.
//
// While the list holds back (setHolding), appended items are kept but not yet
// announced to the view; releasing announces them all as one insertion.

#include "controls/listview.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QItemSelection>
#include <functional>
#include <memory>
#include <vector>

class StoredRows;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    // Items; rows are 0-based here and count every row, announced or not.
    // Shows the rows sorted by the column of this key (see setOrder).
    void showRows(std::shared_ptr<const ListRowSource> source, std::vector<ListRow> rows,
                  const QString& orderColumn, bool descending);
    void clearItems();
    int appendItem(const QString& key, const QString& text);
    int itemCount() const { return int(rows_.size()); }
    QString key(int row) const;
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    quint32 color(int row) const { return rows_[size_t(row)].color; }
    void setColor(int row, quint32 rgb);
    void removeItem(int row);
    // Removes every selected row in one step; true when any went.
    bool removeSelected();
    // The source renumbered its items: each row of that source follows its
    // item, and rows whose item went (numbered 0) are removed. True when any went.
    bool renumber(const ListRowSource* source, const std::function<qint32(qint32)>& newItem);
    // The item a row shows, and the row that shows an item (-1 for none).
    qint32 item(int row) const { return rows_[size_t(row)].item; }
    int rowOf(qint32 item) const;

    // The selection flags are the list's own bookkeeping; they change nothing on screen.
    bool isSelected(int row) const { return rows_[size_t(row)].selected; }
    void setSelected(int row, bool selected) { rows_[size_t(row)].selected = selected; }
    void setAllSelected(bool selected);
    // The flagged rows as whole-row ranges, adjacent rows joined.
    QItemSelection selectedRows() const;

    void setHolding(bool holding);

    // Sorts the rows by the column of this key (an empty key, or one that
    // names no column: the item order), in one reset of the view.
    void setOrder(const QString& columnKey, bool descending);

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
    int columnIndex(const QString& key) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        qint32 item;
        quint32 color;
        bool selected;
    };
    StoredRows& stored();
    void sortRows();
    void announcePending();
    void replaceRows(std::vector<Row> rows);

    std::shared_ptr<const ListRowSource> source_;
    std::shared_ptr<StoredRows> stored_; // source_ too while the list keeps its own texts, else null
    std::vector<Row> rows_;
    int announced_ = 0; // rows the view knows of; the rest wait for the end of the hold
    bool holding_ = false;
    QString orderColumn_;
    bool orderDescending_ = false;
    std::vector<Column> columns_;
    QHash<QString, int> columnIndex_;
};
