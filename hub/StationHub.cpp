/*
 * Owns one worker thread on which the rigctld server and the Wavelog poster both live, and passes
 * settings and state to them. Configure queues its calls to that thread, while Update calls
 * PostState directly on the caller's thread. Notices travel back through queued signals, so they
 * are emitted again on the hub's own thread.
 */
#include "StationHub.h"

#include "RigctlServer.h"
#include "WavelogPoster.h"

#include <QThread>

namespace {

// Compares by position: the same radios in another order count as a change.
bool SameRadios(const QList<OwnRadio>& a, const QList<OwnRadio>& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].Model != b[i].Model || a[i].Port != b[i].Port)
            return false;
    return true;
}

} // namespace

StationHub::StationHub(QObject* parent) : QObject(parent) {
    // One thread for both: neither does more than a little text and a socket's worth of work
    // at a time, and neither waits on anything.
    FThread = new QThread(this);
    FThread->setObjectName(QStringLiteral("station hub"));
    FServer = new RigctlServer;
    FPoster = new WavelogPoster;
    // Both objects are created without a parent, since Qt refuses to move an object that has one.
    FServer->moveToThread(FThread);
    FPoster->moveToThread(FThread);
    // With no parent to delete them, they are deleted as the thread finishes, on the thread that
    // owns their sockets and timers.
    connect(FThread, &QThread::finished, FServer, &QObject::deleteLater);
    connect(FThread, &QThread::finished, FPoster, &QObject::deleteLater);
    connect(FServer, &RigctlServer::Notice, this, &StationHub::Notice, Qt::QueuedConnection);
    connect(FPoster, &WavelogPoster::Notice, this, &StationHub::Notice, Qt::QueuedConnection);
    FThread->start();
}

StationHub::~StationHub() {
    // FThread is a child of the hub and is destroyed after this body; destroying a QThread that
    // still runs aborts the program, hence the wait.
    FThread->quit();
    FThread->wait();
}

void StationHub::Configure(const ShareSettings& share, const WavelogSettings& wavelog,
                           const QList<OwnRadio>& ownRadios) {
    RigctlServer* server = FServer;
    // The server listens again only when what it depends on changed: a port once refused is
    // said once, not at every Options OK.
    if (!bConfigured || share != FShare || !SameRadios(ownRadios, FOwnRadios)) {
        // Stored before the checks, so settings that are refused count as seen and are not
        // reported again until they change.
        FShare = share;
        FOwnRadios = ownRadios;
        const QString conflict = share.Enable ? OwnRadioConflict(share, ownRadios) : QString();
        if (!conflict.isEmpty())
            emit Notice(conflict);
        bool listen = share.Enable && conflict.isEmpty();
        const QHostAddress address = ShareAddress(share.Address);
        const int port = share.Port;
        // The range is checked before the cast to quint16, which would wrap: 70068 would become
        // port 4532.
        if (listen && (address.isNull() || port <= 0 || port > 65535)) {
            emit Notice(tr("Velmora does not share the radios with other programs: "
                           "\"%1\" port %2 is no address to listen on. Choose "
                           "another in Option, page Share, for example 127.0.0.1 "
                           "port 4534.")
                            .arg(share.Address)
                            .arg(port));
            listen = false;
        }
        // Listen closes the old server itself; Close is queued when sharing is off or refused,
        // which also drops the connected clients.
        if (listen)
            QMetaObject::invokeMethod(
                server, [server, address, port] { server->Listen(address, quint16(port)); });
        else
            QMetaObject::invokeMethod(server, [server] { server->Close(); });
    }
    bConfigured = true;
    WavelogPoster* poster = FPoster;
    QMetaObject::invokeMethod(poster, [poster, wavelog] { poster->Configure(wavelog); });
}

void StationHub::Update(const StationState& state) {
    FServer->PostState(state);
    FPoster->PostState(state);
}

// The empty call runs after those queued earlier to the thread, the poster's included, as both
// share it. Called on that thread itself, it would deadlock.
void StationHub::WaitForThreads() {
    QMetaObject::invokeMethod(
        FServer, [] {}, Qt::BlockingQueuedConnection);
}
