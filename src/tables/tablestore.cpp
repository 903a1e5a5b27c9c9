/*
 * Keeps a list file with one line per table, address and header address split by a tab, and two
 * documents per address under a name hashed from it. entries reads that list, and load, keep and
 * remove each start from it. keep writes both documents before it touches the list, and rewrites
 * the whole list for every change. Every write goes through support::writeFileAtomically.
 */
#include "tables/tablestore.h"

#include "support/atomicfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace tables {
namespace {

// The list names at most kMaxTables tables in a line each; a file longer
// than this is not one we wrote.
constexpr qint64 kMaxListBytes = qint64(4) << 20;

// An unopenable file or one larger than the limit reads as empty rather than cut short;
// read(limit) never returns more than the limit.
QByteArray readBounded(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) return {};
    return file.read(limit);
}

} // namespace

TableStore::TableStore(QString folder)
    : folder_(std::move(folder)) {}

QString TableStore::listPath() const {
    return folder_ + QStringLiteral("/tables.list");
}

// Named by the address, hashed: any address makes a plain file name.
QString TableStore::documentPath(const QUrl& source, const char* kind) const {
    // SHA-1 gives 20 bytes, 40 hex digits; left(20) keeps the first 20, so a table's files are
    // "<20 hex digits>.header.json" and "<20 hex digits>.data.json".
    const QByteArray key =
        QCryptographicHash::hash(source.toEncoded(), QCryptographicHash::Sha1).toHex().left(20);
    return folder_ + QLatin1Char('/') + QString::fromLatin1(key) + QLatin1Char('.') + QLatin1String(kind) +
           QStringLiteral(".json");
}

std::vector<std::pair<QUrl, QUrl>> TableStore::entries() const {
    std::vector<std::pair<QUrl, QUrl>> list;
    // A missing list reads as empty; its single empty line fails the field check, so the result is
    // no entries.
    for (const QByteArray& line : readBounded(listPath(), kMaxListBytes).split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // A line needs exactly one tab and a non-empty address; an empty header field is let
        // through as an empty QUrl.
        if (fields.size() != 2 || fields[0].isEmpty()) continue;
        const QUrl source = QUrl::fromEncoded(fields[0]);
        if (!source.isValid() ||
            std::any_of(list.cbegin(), list.cend(), [&](const auto& e) { return e.first == source; }))
            continue;
        list.emplace_back(source, QUrl::fromEncoded(fields[1]));
        // Even a longer list file yields at most kMaxTables entries.
        if (int(list.size()) >= kMaxTables) break;
    }
    return list;
}

bool TableStore::writeList(const std::vector<std::pair<QUrl, QUrl>>& list) const {
    QByteArray bytes;
    for (const auto& [source, header] : list)
        bytes += source.toEncoded() + '\t' + header.toEncoded() + '\n';
    // The folder may not exist yet on a first write, so it is made before the file inside it.
    return QDir().mkpath(folder_) && support::writeFileAtomically(listPath(), bytes);
}

std::vector<QUrl> TableStore::sources() const {
    std::vector<QUrl> urls;
    for (const auto& [source, header] : entries())
        urls.push_back(source);
    return urls;
}

std::vector<FetchedTable> TableStore::load() const {
    std::vector<FetchedTable> tables;
    for (const auto& [source, headerUrl] : entries()) {
        FetchedTable table;
        table.source = source;
        table.headerUrl = headerUrl;
        table.headerBytes = readBounded(documentPath(source, "header"), kMaxDocumentBytes);
        table.dataBytes = readBounded(documentPath(source, "data"), kMaxDocumentBytes);
        const std::optional<TableHeader> header = parseHeader(table.headerBytes, headerUrl);
        std::optional<std::vector<TableChart>> charts = parseData(table.dataBytes);
        // A table whose documents fail to parse is passed over only here; its list line and files
        // stay as they are.
        if (!header || !charts) continue;
        table.header = *header;
        table.charts = std::move(*charts);
        tables.push_back(std::move(table));
    }
    return tables;
}

bool TableStore::keep(const FetchedTable& table) {
    if (!QDir().mkpath(folder_)) return false;
    if (!support::writeFileAtomically(documentPath(table.source, "header"), table.headerBytes) ||
        !support::writeFileAtomically(documentPath(table.source, "data"), table.dataBytes))
        return false;
    // Documents are already on disk when the list is read, so a list line is only added or changed
    // after both writes succeeded.
    std::vector<std::pair<QUrl, QUrl>> list = entries();
    const auto known =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == table.source; });
    if (known != list.end()) {
        // A known address keeps its place; only its header address changes.
        known->second = table.headerUrl;
    } else {
        // A new address past kMaxTables returns false and leaves the list as it was; load reads
        // only what the list names.
        if (int(list.size()) >= kMaxTables) return false;
        list.emplace_back(table.source, table.headerUrl);
    }
    return writeList(list);
}

bool TableStore::remove(const QUrl& source) {
    std::vector<std::pair<QUrl, QUrl>> list = entries();
    // An address not in the list still rewrites the list unchanged; the result reflects the list
    // write, not the two file removals.
    std::erase_if(list, [&](const auto& e) { return e.first == source; });
    QFile::remove(documentPath(source, "header"));
    QFile::remove(documentPath(source, "data"));
    return writeList(list);
}

} // namespace tables
