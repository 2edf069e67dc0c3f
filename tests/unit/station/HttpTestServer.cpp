/*
 * Gathers a request's head on its socket across reads, then hands the path to Respond, which logs
 * it, looks up the answer and writes the reply. Per-connection state lives in two properties of
 * the socket, so connections don't mix. Answers must be registered before the request arrives, or
 * it gets the 404.
 */
#include "HttpTestServer.h"

#include <QTcpSocket>

HttpTestServer::HttpTestServer() {
    // Port 0 lets the system pick a free port; Url reads it back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Requests carry no body: the head ends the request.
                if (!socket->property("head").toByteArray().isEmpty())
                    return;
                QByteArray head = socket->property("partial").toByteArray() + socket->readAll();
                if (!head.contains("\r\n\r\n")) {
                    // A head split over two reads waits here until its blank line arrives.
                    socket->setProperty("partial", head);
                    return;
                }
                socket->setProperty("head", head);
                const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
                // value(1) yields an empty path for a malformed request line, where at(1) would
                // assert.
                Respond(socket, requestLine.value(1));
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HttpTestServer::Url(const QByteArray& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QString::fromLatin1(path));
}

void HttpTestServer::Respond(QTcpSocket* socket, const QByteArray& path) {
    FRequests << path;
    const auto found = FAnswers.constFind(path);
    HttpTestServer::Answer answer =
        found != FAnswers.cend()
            ? *found
            : HttpTestServer::Reply(404, "Not Found", "text/plain", "no such file\n");
    if (answer.Silent)
        return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + answer.Reason +
                       "\r\nContent-Type: " + answer.ContentType + "\r\nContent-Length: " +
                       QByteArray::number(answer.Body.size() + answer.MissingBytes) +
                       "\r\nConnection: close\r\n";
    for (const auto& header : answer.Headers)
        reply += header.first + ": " + header.second + "\r\n";
    socket->write(reply + "\r\n" + answer.Body);
    // Closes after the pending bytes are written, so the reply isn't cut.
    socket->disconnectFromHost();
}
