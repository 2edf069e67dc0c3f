#pragma once
// One program drives a rotator at a time: a lock file per rotator port in the user's runtime
// folder, held while the rotator is driven. A lock left by a program that died is taken over.

#include <QLockFile>
#include <QString>

#include <memory>

class RotatorPortLock {
public:
    // `port` as configured ("/dev/ttyUSB0", "localhost:4533"); empty for a model without one.
    RotatorPortLock(int model, const QString& port);

    // False when another program holds the rotator.
    bool TryLock();
    // "the rotator on /dev/ttyUSB0 is in use by another program (process 1234)"
    QString InUseMessage() const;
    QString LockFileName() const { return FFileName; }

private:
    QString FPort;
    QString FFileName;
    std::unique_ptr<QLockFile> FLock;
};
