#pragma once
// What the catalogue and the window need of a list control in report form:
// items (1-based positions, in the order added) with a key, a text, a text
// colour, a selection flag and one sub-item per further column; columns with a
// key, a caption, a width, an alignment and a display position that the user
// can change by dragging headers.
//
// A list is filled either item by item (addItem, setSubItem) or at once from a
// row source (showRows, see listrows.h). The defaults below serve lists that
// keep texts: they copy the source's texts item by item.

#include "controls/listrows.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

enum class ColumnAlign { Left, Right, Center };

class ListView {
public:
    static constexpr int kDefaultWidth = -1;
    static constexpr quint32 kDefaultColor = 0xFFFFFFFFu; // the control's own text colour

    virtual ~ListView() = default;

    virtual void clearItems() = 0;
    // Appends an item and returns its position.
    virtual int addItem(const QString& key, const QString& text) = 0;
    virtual int itemCount() const = 0;
    virtual QString itemKey(int position) const = 0;
    virtual QString itemText(int position) const = 0;
    virtual void setSubItem(int position, const QString& columnKey, const QString& text) = 0;
    virtual QString subItemText(int position, const QString& columnKey) const = 0;
    virtual bool itemSelected(int position) const = 0;
    virtual void setItemSelected(int position, bool selected) = 0;
    virtual quint32 itemTextColor(int position) const = 0; // 0xRRGGBB or kDefaultColor
    virtual void setItemTextColor(int position, quint32 rgb) = 0;
    virtual void removeItem(int position) = 0;
    virtual int focusedItem() const = 0; // 0 when none

    // Many items are about to be added; the control may hold back its updates
    // until endUpdate. Calls nest.
    virtual void beginUpdate() {}
    virtual void endUpdate() {}

    // Replaces the items with one per row, each showing its item of the
    // source: the source's key, the text of the first column as the item's
    // own text, a sub-item per further column, and the row's colour. A list
    // may sort the rows by a column the user chose.
    virtual void showRows(const std::shared_ptr<const ListRowSource>& source, std::vector<ListRow> rows) {
        beginUpdate();
        clearItems();
        std::vector<QString> columns;
        for (int c = 1; c <= columnCount(); ++c)
            columns.push_back(columnKey(c));
        for (const ListRow& row : rows) {
            const int position = addItem(source->key(row.item),
                                         columns.empty() ? QString() : source->text(row.item, columns[0]));
            for (size_t c = 1; c < columns.size(); ++c)
                setSubItem(position, columns[c], source->text(row.item, columns[c]));
            if (row.color != kDefaultColor) setItemTextColor(position, row.color);
        }
        endUpdate();
    }
    // The source that filled the list renumbered its items: rows of that
    // source follow their items, and those whose item went (newItem gives 0)
    // leave the list. A list that keeps copies of the texts keeps its items.
    virtual void renumberRows(const ListRowSource* source, const std::function<qint32(qint32)>& newItem) {
        Q_UNUSED(source);
        Q_UNUSED(newItem);
    }
    // Removes every selected item; the others keep their order.
    virtual void removeSelectedItems() {
        beginUpdate();
        for (int position = itemCount(); position >= 1; --position)
            if (itemSelected(position)) removeItem(position);
        endUpdate();
    }

    virtual void clearColumns() = 0;
    virtual bool addColumn(const QString& key, const QString& caption, int width, ColumnAlign align) = 0;
    virtual int columnCount() const = 0;
    virtual QString columnKey(int position) const = 0; // 1-based, creation order
    virtual QString columnCaption(const QString& key) const = 0;
    virtual int columnWidth(const QString& key) const = 0;
    virtual ColumnAlign columnAlign(const QString& key) const = 0;
    // 1-based display position; 0 for a key that names no column.
    virtual int columnDisplayPosition(const QString& key) const = 0;
    // Moves the column to the position; the columns between shift by one.
    virtual bool setColumnDisplayPosition(const QString& key, int position) = 0;
};
