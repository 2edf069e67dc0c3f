#pragma once
// The named mutex that lets one instance run per user. On POSIX it is an exclusive flock on a
// lock file named after the mutex in the user's runtime folder: the kernel drops the lock when
// the holder dies, so a lock abandoned by a crashed instance is simply taken.

#include <QString>

class SingleInstance {
public:
    explicit SingleInstance(const QString& mutexName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Waits with a time-out of zero. False when another running instance holds the mutex.
    bool TryAcquire();
    // The lock file's path (for tests and messages).
    QString LockFilePath() const { return FPath; }

private:
    QString FPath;
    int FFd = -1;
};
