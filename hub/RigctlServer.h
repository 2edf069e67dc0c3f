#pragma once
// A read-only server of Hamlib's rigctld protocol, so that a logger set up for "NET rigctl"
// reads what Velmora tunes. It lives on a thread of its own (moveToThread, then calls queued
// to it): a client that says nothing, sends garbage or megabytes without a newline, or
// vanishes mid-command costs that client its connection at worst, never the window, the radio
// thread or another client. It never shows anything: what goes wrong is said in Notice.
//
//     auto* server = new RigctlServer;
//     server->moveToThread(thread);
//     QMetaObject::invokeMethod(server, [=] { server->Listen(address, port); });
//     server->PostState(state); // from any thread

#include "RigctlProtocol.h"
#include "StationState.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <mutex>

class QTcpServer;
class QTcpSocket;

class RigctlServer : public QObject {
    Q_OBJECT
public:
    // A line longer than this is no command of the protocol: its client is dropped.
    static constexpr int kMaxLineBytes = 4096;
    // A client that does not read its answers is dropped once this much waits for it.
    static constexpr qint64 kMaxPendingBytes = 1 << 20;
    static constexpr int kMaxClients = 32;

    RigctlServer();
    ~RigctlServer() override;

    // On the server's thread. False, with Notice said, when the port cannot be bound.
    bool Listen(const QHostAddress& address, quint16 port);
    void Close();

    // From any thread: what the next answers tell.
    void PostState(const StationState& state);

    // On the server's thread, for tests: the clients connected now.
    int Clients() const { return FBuffers.size(); }

signals:
    void Notice(const QString& text);

private:
    void Accept();
    void Read(QTcpSocket* client);
    void Drop(QTcpSocket* client);
    StationState State() const;

    QTcpServer* FServer = nullptr;
    struct Client {
        QByteArray Pending; // what it sent after its last newline
        RigctlClient Chosen;
    };
    QHash<QTcpSocket*, Client> FBuffers;
    mutable std::mutex FStateLock;
    StationState FState;
};
