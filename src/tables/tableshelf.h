#pragma once
// The difficulty tables the user follows, as the window shows them: read
// from the table store at start, added and updated from their addresses
// without ever blocking the window, and removed. A fetch that fails leaves
// the table as it was, its last good copy both shown and kept.

#include "tables/loadedtable.h"
#include "tables/tablestore.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <map>
#include <memory>
#include <vector>

namespace tables {

class TableShelf : public QObject {
    Q_OBJECT
public:
    explicit TableShelf(QString storeFolder, FetchLimits limits = {}, QObject* parent = nullptr);
    ~TableShelf() override;

    // The tables kept in the store, in the order they were added; what was
    // shown before goes.
    void load();
    const std::vector<LoadedTable>& tables() const { return tables_; }
    // The table fetched from this address; null when there is none.
    const LoadedTable* find(const QUrl& source) const;

    // Fetches the table at the address (a page, a header, a file) and, once
    // it reads as a table, keeps it and shows it: at the end of the list when
    // it is new, in its own place when it is there already. One fetch of an
    // address at a time; a second one asked meanwhile is left out.
    void fetch(const QUrl& address);
    // Fetches every table again.
    void fetchAll();
    bool fetching() const { return !fetchers_.empty(); }
    // Forgets the table and the copy kept of it.
    bool remove(const QUrl& source);

Q_SIGNALS:
    // A table was added, replaced or removed.
    void changed(const QUrl& source);
    // A fetch ended without a table; whatever was shown and kept stays.
    void failed(const QUrl& source, const QString& message);

private:
    void fetched(const FetchedTable& table);
    void forget(const QUrl& source);

    QNetworkAccessManager network_;
    TableStore store_;
    const FetchLimits limits_;
    std::vector<LoadedTable> tables_;
    std::map<QUrl, std::unique_ptr<TableFetcher>> fetchers_;
};

} // namespace tables
