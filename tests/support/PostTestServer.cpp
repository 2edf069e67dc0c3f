/*
 * Listens on a loopback port of the kernel's choosing, gathers each connection's bytes until a
 * request is whole, records it and writes the answer set at that moment. Everything happens in
 * slots, so nothing is read or answered unless the owning thread runs its event loop.
 */
#include "PostTestServer.h"

#include <QTcpSocket>

PostTestServer::PostTestServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // TCP may deliver a request in pieces: the bytes so far stay on the socket, and
                // each arrival looks at them again from the start.
                QByteArray got = socket->property("got").toByteArray() + socket->readAll();
                socket->setProperty("got", got);
                const int headEnd = got.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                const QByteArray head = got.left(headEnd);
                int length = 0;
                // Splitting at the line feed leaves a carriage return, which trimmed() removes:
                // "Content-Length: 20\r" gives 20. Without the header the length stays 0.
                for (const QByteArray& line : head.split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes and a body of 20 need
                // 124.
                if (got.size() < headEnd + 4 + length)
                    return;
                socket->setProperty("got", QByteArray());
                Request request;
                request.Head = head;
                request.Path = head.left(head.indexOf("\r\n")).split(' ').value(1);
                request.Body = got.mid(headEnd + 4, length);
                FRequests << request;
                if (FSilent)
                    return;
                socket->write("HTTP/1.1 " + QByteArray::number(FStatus) + " Answer\r\n" +
                              "Content-Type: " + FContentType +
                              "\r\nContent-Length: " + QByteArray::number(FBody.size()) +
                              "\r\nConnection: close\r\n\r\n" + FBody);
                socket->disconnectFromHost();
            });
        }
    });
}

QString PostTestServer::Base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}
