/*
 * Holds the shown tables in a vector and the running fetchers in a map keyed by address, at most
 * one per address. load fills the vector from the store. fetch starts a fetcher whose finished
 * signal lands in fetched. fetched keeps the table in the store first, then puts it in the list
 * and drops the fetcher. A failed fetch drops the fetcher too and passes its message on. remove
 * takes the table out of both the list and the store.
 */
#include "tables/tableshelf.h"

#include <algorithm>

namespace tables {

TableShelf::TableShelf(QString storeFolder, FetchLimits limits, QObject* parent)
    : QObject(parent)
    , store_(std::move(storeFolder))
    , limits_(limits) {}

TableShelf::~TableShelf() = default;

void TableShelf::load() {
    tables_.clear();
    for (FetchedTable& table : store_.load())
        tables_.emplace_back(std::move(table));
}

const LoadedTable* TableShelf::find(const QUrl& source) const {
    const auto found = std::find_if(tables_.begin(), tables_.end(),
                                    [&](const LoadedTable& table) { return table.source() == source; });
    return found == tables_.end() ? nullptr : &*found;
}

void TableShelf::fetch(const QUrl& address) {
    // An address already in the map is still being fetched: the second ask returns at once, with
    // no signal.
    if (fetchers_.count(address) != 0) return;
    auto fetcher = std::make_unique<TableFetcher>(network_, limits_);
    connect(fetcher.get(), &TableFetcher::finished, this, &TableShelf::fetched);
    connect(fetcher.get(), &TableFetcher::failed, this, [this, address](const QString& message) {
        forget(address);
        Q_EMIT failed(address, message);
    });
    // The reference is taken before the move empties the unique_ptr, and the fetcher goes into the
    // map before it starts, so forget finds it even if it signals from inside fetch.
    TableFetcher& started = *fetcher;
    fetchers_.emplace(address, std::move(fetcher));
    started.fetch(address);
}

void TableShelf::fetchAll() {
    for (const LoadedTable& table : tables_)
        fetch(table.source());
}

void TableShelf::fetched(const FetchedTable& table) {
    const QUrl source = table.source;
    // Kept before it is shown: a table that could not be written would be gone at the next start.
    if (!store_.keep(table)) {
        forget(source);
        Q_EMIT failed(source, tr("%1 could not be kept").arg(table.header.name));
        return;
    }
    LoadedTable loaded(table);
    const auto known = std::find_if(tables_.begin(), tables_.end(),
                                    [&](const LoadedTable& shown) { return shown.source() == source; });
    // A table already shown is replaced where it stands, so refetching never reorders the list.
    if (known != tables_.end())
        *known = std::move(loaded);
    else
        tables_.push_back(std::move(loaded));
    forget(source);
    Q_EMIT changed(source);
}

void TableShelf::forget(const QUrl& source) {
    // The fetcher is in the middle of its signal: it goes at the next turn of the loop.
    const auto found = fetchers_.find(source);
    if (found == fetchers_.end()) return;
    // release keeps erase from deleting the fetcher now; deleteLater owns it from here.
    found->second.release()->deleteLater();
    fetchers_.erase(found);
}

bool TableShelf::remove(const QUrl& source) {
    const auto found = std::find_if(tables_.begin(), tables_.end(),
                                    [&](const LoadedTable& table) { return table.source() == source; });
    if (found == tables_.end()) return false;
    tables_.erase(found);
    // The shown table is gone whatever the store answers; the result tells only whether the kept
    // copy and its list line were removed.
    const bool forgotten = store_.remove(source);
    Q_EMIT changed(source);
    return forgotten;
}

} // namespace tables
