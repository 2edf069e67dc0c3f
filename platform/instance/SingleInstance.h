#pragma once
// The named mutex that lets one instance run per user. On POSIX it is an exclusive flock on a
// lock file named after the mutex in the user's runtime folder: the kernel drops the lock when
// the holder dies, so a lock abandoned by a crashed instance is simply taken.
//
// Beside the lock the holder listens on a local socket named after the mutex and the user; a
// second start, which must end at once, asks through it that the running window come to the
// front.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& mutexName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Waits with a time-out of zero. False when another running instance holds the mutex.
    bool TryAcquire();
    // The lock file's path (for tests and messages).
    QString LockFilePath() const { return FPath; }
    // The local socket's name: the lock file's folder, the mutex and the user's id.
    QString ServerName() const { return FServerName; }

    // Held by this instance: starts listening; OnShowRequest runs (on this thread) for each
    // second start's request. False when the socket cannot be made (the instance still runs).
    bool Listen(std::function<void()> onShowRequest);
    // Not held: asks the holder to come to the front, waiting at most timeoutMs for each step.
    // False when nobody answered (the holder is stuck, or has no socket).
    bool AskHolderToShow(int timeoutMs = 2000) const;

private:
    QString FPath;
    QString FServerName;
    int FFd = -1;
    QLocalServer* FServer = nullptr;
    std::function<void()> FOnShowRequest;
};
