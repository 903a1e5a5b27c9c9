#pragma once
// Fetching a difficulty table: from the address the user gives (an HTML page,
// the header JSON itself, or a file on disk, as a path or a file: URL) to its
// header and data, each document read whole within its bounds, without ever
// blocking the window: the fetch runs on the event loop and ends in one
// signal, finished or failed.
//
// Only what the user asked for is fetched, over http or https (or from
// disk): a redirect is followed at most maxRedirects times and only to http
// or https; each request ends after timeoutMs, however it trickles; a
// document larger than maxBytes is abandoned as soon as that shows.

#include "tables/tableformat.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <vector>

class QNetworkAccessManager;

namespace tables {

struct FetchedTable {
    QUrl source;    // what the user gave
    QUrl headerUrl; // where the header was found
    QByteArray headerBytes;
    QByteArray dataBytes;
    TableHeader header;
    std::vector<TableChart> charts;
};

struct FetchLimits {
    // Servers answer within seconds; one that has not finished by then is
    // not going to.
    int timeoutMs = 30000;
    qint64 maxBytes = kMaxDocumentBytes;
    // Table sites move now and then; more redirects than this are a loop.
    int maxRedirects = 5;
};

// The address the user typed: a URL, or a path of a file on disk.
QUrl addressFromUserText(const QString& text);

class TableFetcher : public QObject {
    Q_OBJECT
public:
    TableFetcher(QNetworkAccessManager& network, FetchLimits limits = {}, QObject* parent = nullptr);

    // Starts fetching; one of the signals follows, once.
    void fetch(const QUrl& address);

Q_SIGNALS:
    void finished(const tables::FetchedTable& table);
    void failed(const QString& message);

private:
    using Received = std::function<void(const QUrl& url, const QByteArray& bytes)>;
    // Reads one document, from disk or the network, and hands it on.
    void get(const QUrl& url, Received received);
    void getFromNetwork(const QUrl& url, Received received);
    void gotFirst(const QUrl& url, const QByteArray& bytes);
    void gotHeader(const QUrl& url, const QByteArray& bytes);
    void gotData(const QByteArray& bytes);
    void fail(const QString& message);

    QNetworkAccessManager& network_;
    const FetchLimits limits_;
    FetchedTable table_;
};

} // namespace tables
