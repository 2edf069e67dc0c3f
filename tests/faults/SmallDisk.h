#pragma once
// A small file system of its own for a test: a tmpfs of a few hundred kilobytes mounted on a
// temporary folder (as root, or through "sudo -n"), unmounted when the test ends. Fill() takes
// every free block, so the next write meets a full disk; Free() gives them back.

#include <QString>
#include <QTemporaryDir>

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why it could not be mounted; empty when it is.
    const QString& Problem() const { return FProblem; }
    // The mount point, with a trailing "/".
    QString Path() const { return FDir.path() + QLatin1Char('/'); }

    void Fill();
    void Free();
    // Mounted again read-only: nothing in it can be created, changed or removed, not even by
    // root.
    bool MakeReadOnly();

private:
    QTemporaryDir FDir;
    QString FProblem;
    bool FMounted = false;
};
