#include "RotatorPortLock.h"

#include <QDir>
#include <QStandardPaths>

RotatorPortLock::RotatorPortLock(int model, const QString& port)
    : FPort(port.isEmpty() ? QStringLiteral("Hamlib model %1").arg(model) : port) {
    // Without XDG_RUNTIME_DIR (a cron job, a root shell) Qt would warn on stderr and pick a
    // folder of its own; the temporary folder is shared by every program of the machine.
    const QString folder = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                               ? QDir::tempPath()
                               : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    // The same serial port may be named through a link; the name as configured is what two
    // Velmora programs share, and a NET rotctl address is no file at all.
    QString key = port.isEmpty() ? QStringLiteral("model-%1").arg(model) : port;
    for (QChar& c : key)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    FFileName = folder + QStringLiteral("/velmora-rotator-") + key + QStringLiteral(".lock");
    FLock = std::make_unique<QLockFile>(FFileName);
    FLock->setStaleLockTime(0); // only a dead holder makes it stale, however long it has run
}

bool RotatorPortLock::TryLock() {
    return FLock->isLocked() || FLock->tryLock(0);
}

QString RotatorPortLock::InUseMessage() const {
    qint64 pid = 0;
    QString host, application;
    if (FLock->getLockInfo(&pid, &host, &application))
        return QStringLiteral("the rotator on %1 is in use by another program (%2, process %3)")
            .arg(FPort, application)
            .arg(pid);
    return QStringLiteral("the rotator on %1 is in use by another program").arg(FPort);
}
