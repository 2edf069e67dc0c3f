#include "RigctlServer.h"

#include "RigctlProtocol.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

RigctlServer::RigctlServer() {
    qRegisterMetaType<StationState>();
}

RigctlServer::~RigctlServer() {
    Close();
}

bool RigctlServer::Listen(const QHostAddress& address, quint16 port) {
    Close();
    FServer = new QTcpServer(this);
    if (!FServer->listen(address, port)) {
        const QString reason = FServer->errorString();
        delete FServer;
        FServer = nullptr;
        const QString where = address.protocol() == QAbstractSocket::IPv6Protocol
                                  ? QStringLiteral("[%1]:%2").arg(address.toString()).arg(port)
                                  : QStringLiteral("%1:%2").arg(address.toString()).arg(port);
        emit Notice(tr("Velmora does not share the radios with other programs: "
                       "port %1 (%2) cannot be used: %3. Choose another port in "
                       "Option, page Share, for example %4.")
                        .arg(port)
                        .arg(where, reason)
                        .arg(port == 4534 ? 4536 : 4534));
        return false;
    }
    connect(FServer, &QTcpServer::newConnection, this, &RigctlServer::Accept);
    return true;
}

void RigctlServer::Close() {
    for (QTcpSocket* client : FBuffers.keys())
        Drop(client);
    if (FServer) {
        FServer->close();
        delete FServer;
        FServer = nullptr;
    }
}

void RigctlServer::PostState(const StationState& state) {
    // A copy under a lock, not a queued call: the answers always tell the latest state, and a
    // window posting at every tick never fills the server's queue.
    std::lock_guard<std::mutex> hold(FStateLock);
    FState = state;
}

StationState RigctlServer::State() const {
    std::lock_guard<std::mutex> hold(FStateLock);
    return FState;
}

void RigctlServer::Accept() {
    while (QTcpSocket* client = FServer->nextPendingConnection()) {
        if (FBuffers.size() >= kMaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        // Qt reads no more from the kernel than this ahead of us, whatever the client sends.
        client->setReadBufferSize(64 * 1024);
        FBuffers.insert(client, Client());
        connect(client, &QTcpSocket::readyRead, this, [this, client] { Read(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] { Drop(client); });
        // What came with the connection itself.
        if (client->bytesAvailable() > 0)
            Read(client);
    }
}

void RigctlServer::Read(QTcpSocket* client) {
    auto found = FBuffers.find(client);
    if (found == FBuffers.end())
        return;
    const StationState state = State();
    while (client->bytesAvailable() > 0) {
        QByteArray& pending = found.value().Pending;
        pending += client->read(kMaxLineBytes + 1);
        int start = 0;
        for (int newline = pending.indexOf('\n'); newline >= 0;
             newline = pending.indexOf('\n', start)) {
            const RigctlReply reply =
                AnswerRigctlLine(pending.mid(start, newline - start), state, found.value().Chosen);
            start = newline + 1;
            client->write(reply.Text);
            if (reply.Quit) {
                Drop(client);
                return;
            }
        }
        pending.remove(0, start);
        if (pending.size() > kMaxLineBytes || client->bytesToWrite() > kMaxPendingBytes) {
            Drop(client);
            return;
        }
    }
}

void RigctlServer::Drop(QTcpSocket* client) {
    if (!FBuffers.remove(client))
        return;
    client->disconnect(this);
    // Closed after what was written to it has gone, or at once if the client has vanished.
    if (client->state() == QAbstractSocket::ConnectedState && client->bytesToWrite() > 0 &&
        client->bytesToWrite() <= kMaxPendingBytes) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // A client that never reads what is left does not keep its socket for ever.
        QTimer::singleShot(5000, client, [client] {
            client->abort();
            client->deleteLater();
        });
        client->disconnectFromHost();
    } else {
        client->abort();
        client->deleteLater();
    }
}
