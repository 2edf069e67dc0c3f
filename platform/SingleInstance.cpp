/*
 * Picks a lock path in the constructor, takes the lock in TryAcquire and holds it through the open
 * descriptor FFd until the destructor closes it.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& mutexName) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    FPath = QDir(dir).filePath(mutexName + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance() {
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
        // Read errno before close can change it. Only EWOULDBLOCK means another holder; other
        // flock failures let the program start.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    FFd = fd;
    return true;
}
