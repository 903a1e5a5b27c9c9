#pragma once
// The difficulty tables the user has added, kept in a folder of their own
// beside the list file: the list of their addresses, in the order they were
// added, and each table's last good header and data as they were fetched, so
// that tables work offline and after a restart. Documents are written
// whole or not at all (atomic replacement), and only once they have read as
// a table: a bad download never replaces a good copy.

#include "tables/tablefetch.h"

#include <QString>
#include <QUrl>
#include <vector>

namespace tables {

// More tables than anyone follows; the list holds no more.
inline constexpr int kMaxTables = 1000;

class TableStore {
public:
    explicit TableStore(QString folder);

    // The kept tables, in the order they were added. A table whose kept
    // documents no longer read as a table is passed over.
    std::vector<FetchedTable> load() const;
    // The addresses of the kept tables, in order.
    std::vector<QUrl> sources() const;
    // Keeps the table's documents, and its address at the end of the list
    // when it is new there. False when it could not be written.
    bool keep(const FetchedTable& table);
    // Forgets the table and its documents.
    bool remove(const QUrl& source);

private:
    QString listPath() const;
    QString documentPath(const QUrl& source, const char* kind) const;
    bool writeList(const std::vector<std::pair<QUrl, QUrl>>& entries) const;
    // The addresses and header addresses of the list.
    std::vector<std::pair<QUrl, QUrl>> entries() const;

    QString folder_;
};

} // namespace tables
