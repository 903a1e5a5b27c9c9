#pragma once
// Lists that show the items of a source row by row. A row keeps only the
// number of the item it shows and its text colour, and asks the source for
// the item's key and texts when they are wanted (the view asks for what is on
// screen), so a list of any length costs little more than its numbers and
// fills in the time of one screen.

#include <QString>
#include <QtGlobal>
#include <vector>

class ListRowSource {
public:
    virtual ~ListRowSource() = default;

    // The key of the item, as ListView::itemKey gives it.
    virtual QString key(qint32 item) const = 0;
    // The text the item shows in the column of this key; empty for a column
    // the source has nothing for, and for an item it does not hold.
    virtual QString text(qint32 item, const QString& column) const = 0;
    // For each of the items, a number whose order is the order of the
    // column's values: equal values give equal numbers.
    virtual std::vector<quint32> orderKeys(const std::vector<qint32>& items, const QString& column) const = 0;
};

struct ListRow {
    qint32 item = 0;
    quint32 color = 0xFFFFFFFFu; // 0xRRGGBB, or ListView::kDefaultColor
};
