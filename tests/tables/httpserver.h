#pragma once
// A small HTTP/1.1 server on the loopback address for the tests of fetching:
// each path answers with a status, headers and a body, or misbehaves on
// purpose (a body that never ends, one far larger than it should be).

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace tabletest {

class HttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray location;    // for a redirect
        bool neverEnds = false; // the headers and a little of the body, then nothing
        qint64 padTo = 0;       // sends this many bytes of body, with no length given
    };

    HttpServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    void answer(const QString& path, Answer answer) { answers_.insert(path, std::move(answer)); }
    int requests(const QString& path) const { return requests_.value(path); }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = QString::fromUtf8(words.value(1));
        request.clear();
        ++requests_[path];
        const auto found = answers_.constFind(path);
        const Answer answer = found == answers_.cend() ? Answer{404, "not here", {}, false, 0} : *found;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        if (!answer.location.isEmpty()) head += "Location: " + answer.location + "\r\n";
        if (answer.neverEnds) {
            socket->write(head + "Content-Length: 100000\r\n\r\n" + answer.body);
            return;
        }
        if (answer.padTo > 0) {
            // Block after block as the last one leaves, so that the loop goes on meanwhile.
            auto left = std::make_shared<qint64>(answer.padTo);
            const auto more = [socket, left] {
                if (*left <= 0) {
                    socket->disconnectFromHost();
                    return;
                }
                const qint64 block = std::min<qint64>(*left, 64 * 1024);
                *left -= block;
                socket->write(QByteArray(block, ' '));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            socket->write(head + "Connection: close\r\n\r\n");
            return;
        }
        socket->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" +
                      answer.body);
    }

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QHash<QString, int> requests_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

} // namespace tabletest
