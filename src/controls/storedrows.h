#pragma once
// The texts of items added to a list one by one, with their key, their own
// text and their sub-items (ListView::addItem and setSubItem). Items are
// numbered 1..count in the order added and close up when one is removed. The
// item's own text is the text of the list's first column.

#include "controls/listrows.h"

#include <QHash>
#include <deque>

class StoredRows final : public ListRowSource {
public:
    // The key of the list's first column, whose text is the item's own.
    void setFirstColumn(const QString& column) { firstColumn_ = column; }

    qint32 add(const QString& key, const QString& ownText);
    void setText(qint32 item, const QString& column, const QString& text);
    // Removes the items of these numbers (ascending, no repeats); the others
    // keep their order and close up.
    void remove(const std::vector<qint32>& items);
    qint32 count() const { return qint32(items_.size()); }

    QString key(qint32 item) const override;
    QString text(qint32 item, const QString& column) const override;
    // Texts in the locale's order, runs of digits by their value, since the
    // list knows nothing of what its texts mean.
    std::vector<quint32> orderKeys(const std::vector<qint32>& items, const QString& column) const override;

private:
    struct Item {
        QString key;
        QString ownText;
        QHash<QString, QString> subTexts; // by column key
    };
    const Item* find(qint32 item) const;

    QString firstColumn_;
    std::deque<Item> items_;
};
