/*
 * Runs one fetch as a chain of callbacks on the event loop. fetch resets the table and reads the
 * address. gotFirst decides whether the document is the header or a page naming it, gotHeader
 * stores the header and reads its data address, and gotData stores the charts and emits finished.
 * Every read goes through get, which answers from disk or the network only after the call has
 * returned. Any failure in the chain emits failed and ends the chain. table_ collects the results
 * across the steps.
 */
#include "tables/tablefetch.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace tables {
namespace {

bool isWebScheme(const QUrl& url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

} // namespace

QUrl addressFromUserText(const QString& text) {
    const QString trimmed = text.trimmed();
    // An absolute path becomes a file: URL. Text with "://", or a relative path, is taken as a URL
    // as typed, and a relative path then fails in get as no file URL.
    if (QFileInfo(trimmed).isAbsolute() && !trimmed.contains(u"://")) return QUrl::fromLocalFile(trimmed);
    return QUrl(trimmed);
}

TableFetcher::TableFetcher(QNetworkAccessManager& network, FetchLimits limits, QObject* parent)
    : QObject(parent)
    , network_(network)
    , limits_(limits) {}

void TableFetcher::fetch(const QUrl& address) {
    // Clears whatever an earlier fetch left, so the new table starts empty.
    table_ = FetchedTable{};
    table_.source = address;
    get(address, [this](const QUrl& url, const QByteArray& bytes) { gotFirst(url, bytes); });
}

void TableFetcher::fail(const QString& message) {
    Q_EMIT failed(message);
}

void TableFetcher::get(const QUrl& url, Received received) {
    if (isWebScheme(url)) {
        getFromNetwork(url, std::move(received));
        return;
    }
    if (!url.isLocalFile()) {
        // Queued like a download's end, so that the caller always hears back later.
        QTimer::singleShot(0, this, [this, url] {
            fail(tr("Only http, https and files can be read: %1").arg(url.toDisplayString()));
        });
        return;
    }
    // Files are read in a queued call too, so disk and network reads reach their callbacks the
    // same way.
    QTimer::singleShot(0, this, [this, url, received = std::move(received)] {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            fail(tr("%1 cannot be read").arg(url.toLocalFile()));
            return;
        }
        if (file.size() > limits_.maxBytes) {
            fail(tr("%1 is larger than a table can be").arg(url.toLocalFile()));
            return;
        }
        // At most maxBytes + 1 bytes are read, so memory stays bounded even if the file grew after
        // the size check.
        received(url, file.read(limits_.maxBytes + 1));
    });
}

void TableFetcher::getFromNetwork(const QUrl& url, Received received) {
    QNetworkRequest request(url);
    // With this policy, each redirect waits for redirectAllowed, which the handler below emits
    // only for http or https targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    QNetworkReply* reply = network_.get(request);
    // As a child of the fetcher, the reply is deleted along with it if the fetch is still running.
    reply->setParent(this);
    // Whatever ended the request, and why; the reply goes at the next turn of the loop.
    auto reason = std::make_shared<QString>();
    // Only the first reason is kept. The abort leads to finished, and a later timeout or progress
    // call cannot replace why the request ended.
    const auto abortWith = [reply, reason](const QString& why) {
        if (reason->isEmpty()) *reason = why;
        reply->abort();
    };

    // The timer is the reply's child, so it dies with the reply. It counts from the start, so a
    // slow trickle is cut off too.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [abortWith, url, this] {
        abortWith(tr("%1 did not answer in time").arg(url.toDisplayString()));
    });
    timer->start(limits_.timeoutMs);

    connect(reply, &QNetworkReply::redirected, reply, [reply, abortWith, this](const QUrl& target) {
        if (isWebScheme(target))
            Q_EMIT reply->redirectAllowed();
        else
            abortWith(tr("A redirect led away from the web: %1").arg(target.toDisplayString()));
    });
    const auto tooLarge = [abortWith, url, this] {
        abortWith(tr("%1 is larger than a table can be").arg(url.toDisplayString()));
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge, this] {
        // A declared length over the limit aborts before any body arrives. A missing header reads
        // as 0 and passes.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits_.maxBytes) tooLarge();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge, this](qint64 received, qint64) {
        // Counting received bytes catches a body that has no length header or is longer than it
        // claimed.
        if (received > limits_.maxBytes) tooLarge();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, reason, url, received = std::move(received)] {
                reply->deleteLater();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // The recorded reason is checked first, since an aborted reply also carries an
                // error whose text would hide why it ended.
                if (!reason->isEmpty()) {
                    fail(*reason);
                } else if (reply->error() != QNetworkReply::NoError) {
                    fail(tr("%1: %2").arg(url.toDisplayString(), reply->errorString()));
                } else if (status != 0 && (status < 200 || status > 299)) {
                    fail(tr("%1 answered %2").arg(url.toDisplayString()).arg(status));
                } else {
                    // reply->url() is the address after redirects, so relative addresses in the
                    // document resolve against where it actually came from.
                    received(reply->url(), reply->read(limits_.maxBytes + 1));
                }
            });
}

void TableFetcher::gotFirst(const QUrl& url, const QByteArray& bytes) {
    // The address names the header itself, or a page that names it.
    if (parseHeader(bytes, url)) {
        gotHeader(url, bytes);
        return;
    }
    const std::optional<QUrl> header = headerUrlOfPage(bytes, url);
    if (!header) {
        fail(tr("%1 is neither a difficulty table nor its header").arg(url.toDisplayString()));
        return;
    }
    get(*header,
        [this](const QUrl& headerUrl, const QByteArray& headerBytes) { gotHeader(headerUrl, headerBytes); });
}

void TableFetcher::gotHeader(const QUrl& url, const QByteArray& bytes) {
    // Reached with bytes gotFirst already parsed as a header, or with the document a page named,
    // which may still be no header.
    const std::optional<TableHeader> header = parseHeader(bytes, url);
    if (!header) {
        fail(tr("%1 is no table header").arg(url.toDisplayString()));
        return;
    }
    table_.headerUrl = url;
    table_.headerBytes = bytes;
    table_.header = *header;
    get(header->dataUrl, [this](const QUrl&, const QByteArray& data) { gotData(data); });
}

void TableFetcher::gotData(const QByteArray& bytes) {
    // parseData already dropped charts with no well-formed hash, so an empty chart list still
    // finishes.
    std::optional<std::vector<TableChart>> charts = parseData(bytes);
    if (!charts) {
        fail(tr("%1 is no table data").arg(table_.header.dataUrl.toDisplayString()));
        return;
    }
    table_.dataBytes = bytes;
    table_.charts = std::move(*charts);
    Q_EMIT finished(table_);
}

} // namespace tables
