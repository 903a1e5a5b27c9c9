#pragma once
// The nine columns in which the lists show a catalogue's entries, and the
// entries as the source of a list's rows: each row holds an entry index, and
// its texts are made from the entry when the list asks for them.
//
// The catalogue owns it and keeps it informed; a list may hold it for longer
// (a list outlives a catalogue replaced by New or Open), and after detach it
// has no texts to give.

#include "catalogue/tables.h"
#include "controls/listrows.h"
#include "controls/listview.h"

#include <array>
#include <memory>

class EntryColumns final : public ListRowSource {
public:
    struct Column {
        QString key;
        const char* caption; // translated in clsBMSList's context when the columns are made
        int width;
        ColumnAlign align;
    };
    static constexpr size_t kColumns = 9;
    // In the order the columns are made.
    static const std::array<Column, kColumns>& columns();

    explicit EntryColumns(const CatalogueTables& tables);

    // The catalogue is going away.
    void detach() { tables_ = nullptr; }
    // Entries were added, changed, moved or removed: orders worked out before
    // no longer hold.
    void entriesChanged();

    QString key(qint32 entry) const override;
    QString text(qint32 entry, const QString& column) const override;
    // Numbers by their value; texts by the locale's collation.
    std::vector<quint32> orderKeys(const std::vector<qint32>& entries, const QString& column) const override;

private:
    // The column's place in columns(); -1 for none.
    static int field(const QString& column);
    const BMSData* entry(qint32 index) const;
    std::vector<quint32> textRanks(const std::vector<qint32>& entries, int field) const;

    const CatalogueTables* tables_;
    // For a text column, the rank of every entry in the collation order,
    // indexed like the entry table; empty until a sort over a large part of
    // the catalogue asks for it, and dropped when an entry changes.
    mutable std::array<std::vector<quint32>, kColumns> ranks_;
};

// The catalogue's hold on its columns. A list may keep them for longer than
// the catalogue lives, so they are detached when the catalogue goes.
class EntryColumnsHold {
public:
    explicit EntryColumnsHold(const CatalogueTables& tables)
        : columns_(std::make_shared<EntryColumns>(tables)) {}
    ~EntryColumnsHold() { columns_->detach(); }
    EntryColumnsHold(const EntryColumnsHold&) = delete;
    EntryColumnsHold& operator=(const EntryColumnsHold&) = delete;

    EntryColumns* operator->() const { return columns_.get(); }
    const std::shared_ptr<EntryColumns>& shared() const { return columns_; }

private:
    std::shared_ptr<EntryColumns> columns_;
};
