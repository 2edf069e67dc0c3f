#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One line, so that a reader knows when it has the whole request.
const QByteArray ShowRequest = QByteArrayLiteral("show\n");

} // namespace

SingleInstance::SingleInstance(const QString& mutexName, QObject* parent) : QObject(parent) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    FPath = QDir(dir).filePath(mutexName + QStringLiteral(".lock"));
    // The user's id in the name too: the fall-back folder may be shared by every user.
    FServerName = QDir(dir).filePath(
        QStringLiteral("%1-%2.socket").arg(mutexName).arg(static_cast<qulonglong>(::getuid())));
}

SingleInstance::~SingleInstance() {
    if (FServer)
        FServer->close();
    if (FFd >= 0)
        ::close(FFd);
}

bool SingleInstance::TryAcquire() {
    if (FFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(FPath);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock file possible: run rather than refuse to start
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    FFd = fd;
    return true;
}

bool SingleInstance::Listen(std::function<void()> onShowRequest) {
    FOnShowRequest = std::move(onShowRequest);
    if (FServer)
        return FServer->isListening();
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by an instance that died: the lock is ours, so nobody listens there.
    if (FFd >= 0)
        QLocalServer::removeServer(FServerName);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = FServer->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, client, [this, client] {
                if (!client->canReadLine()) {
                    if (client->bytesAvailable() > ShowRequest.size())
                        client->abort(); // no request of ours is that long
                    return;
                }
                const bool show = client->readLine(ShowRequest.size() + 1) == ShowRequest;
                client->disconnectFromServer();
                if (show && FOnShowRequest)
                    FOnShowRequest();
            });
        }
    });
    return FServer->listen(FServerName);
}

bool SingleInstance::AskHolderToShow(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The holder closes once it has the request.
    socket.waitForDisconnected(timeoutMs);
    return true;
}
