/*
 * Keeps items added one by one in a deque, numbered from 1 by position, and answers the row-source
 * questions from it. The first column's text is the item's own text, and every other column's text
 * is looked up in its sub-texts. An unknown item number gives empty texts, and setText ignores it.
 */
#include "controls/storedrows.h"

#include "support/collation.h"

qint32 StoredRows::add(const QString& key, const QString& ownText) {
    items_.push_back({key, ownText, {}});
    // The count after the push is the new item's number, so the first add returns 1.
    return count();
}

void StoredRows::setText(qint32 item, const QString& column, const QString& text) {
    if (item < 1 || item > count()) return;
    Item& stored = items_[size_t(item - 1)];
    if (column == firstColumn_)
        stored.ownText = text;
    else
        stored.subTexts.insert(column, text);
}

void StoredRows::remove(const std::vector<qint32>& items) {
    // One pass, however many go.
    std::deque<Item> kept;
    auto doomed = items.begin();
    for (qint32 item = 1; item <= count(); ++item) {
        // One walk over both lists, which needs the numbers ascending; each listed item is skipped
        // and the rest are moved into kept.
        if (doomed != items.end() && *doomed == item) {
            ++doomed;
            continue;
        }
        kept.push_back(std::move(items_[size_t(item - 1)]));
    }
    items_ = std::move(kept);
}

const StoredRows::Item* StoredRows::find(qint32 item) const {
    return item >= 1 && item <= count() ? &items_[size_t(item - 1)] : nullptr;
}

QString StoredRows::key(qint32 item) const {
    const Item* stored = find(item);
    return stored ? stored->key : QString();
}

QString StoredRows::text(qint32 item, const QString& column) const {
    const Item* stored = find(item);
    if (!stored) return {};
    return column == firstColumn_ ? stored->ownText : stored->subTexts.value(column);
}

std::vector<quint32> StoredRows::orderKeys(const std::vector<qint32>& items, const QString& column) const {
    std::vector<QString> texts;
    texts.reserve(items.size());
    for (qint32 item : items)
        texts.push_back(text(item, column));
    return collation::ranks(std::vector<QStringView>(texts.begin(), texts.end()),
                            collation::Digits::AsNumbers);
}
