#include "AtomicFile.h"

#include "Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

[[noreturn]] void CannotWrite(const QString& path, const QString& reason) {
    throw FileError(
        QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

void WriteWithSaveFile(const QString& path, const QByteArray& data, FileAccess access) {
    QSaveFile file(path);
    // Without this a folder we may not create files in would be written in place.
    file.setDirectWriteFallback(false);
    // Unbuffered: a short write (full disk, size limit) then shows in write() and marks the
    // file failed. Through Qt's buffer it surfaced only in the flush inside commit(), which
    // went on to rename the truncated file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        CannotWrite(path, file.errorString());
    if (access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        CannotWrite(path, file.errorString());
    }
    bool written = file.write(data) == data.size();
#ifdef Q_OS_UNIX
    // The data must be on the disk before the rename makes it the file: otherwise a power cut
    // right after a save can leave an empty file in place of the old one.
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        CannotWrite(path, reason);
    }
}

#ifdef Q_OS_LINUX

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The name a save gives its file for the moment between linking it into the folder and
// renaming it over the old one: "<file>.<pid>.tmp", so that a later save can tell the
// leftover of a process that died in that moment from the file of one still saving.
QString LinkName(const QString& path, qint64 pid) {
    return path + QStringLiteral(".%1.tmp").arg(pid);
}

// Removes what saves of `path` killed between link and rename left behind.
void RemoveLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QStringList names = QDir(target.path())
                                  .entryList({prefix + QStringLiteral("*.tmp")},
                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        bool isNumber = false;
        const qint64 pid =
            name.mid(prefix.size(), name.size() - prefix.size() - 4).toLongLong(&isNumber);
        if (!isNumber || pid <= 0)
            continue;
        if (pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            QFile::remove(target.path() + QLatin1Char('/') + name);
    }
}

// Writes through an unnamed file (O_TMPFILE): it gets a name only once it is whole and on the
// disk, so a process killed while writing leaves nothing behind. False when the file system
// has no unnamed files; the caller then writes through a named temporary file.
bool WriteThroughUnnamedFile(const QString& path, const QByteArray& data, FileAccess access) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return false;
        CannotWrite(path, ErrnoText(errno));
    }
    struct FdCloser {
        int Fd;
        ~FdCloser() { ::close(Fd); }
    } closer{fd};

    // The new file keeps the permissions of the one it replaces; one that holds a secret is
    // made its owner's alone before anything is written to it.
    struct stat old;
    const bool replaces =
        ::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (access == FileAccess::OwnerOnly) {
        // The owner's own bits stay as they were (a file kept read-only stays so).
        const mode_t mode = replaces ? (old.st_mode & 0700) : 0600;
        if (::fchmod(fd, mode) != 0)
            CannotWrite(path, ErrnoText(errno));
    } else if (replaces) {
        ::fchmod(fd, old.st_mode & 07777);
    }

    const char* next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            CannotWrite(path, ErrnoText(n < 0 ? errno : ENOSPC));
        next += n;
        left -= n;
    }
    // On the disk before the rename makes it the file: otherwise a power cut right after a
    // save can leave an empty file in place of the old one.
    if (::fsync(fd) != 0)
        CannotWrite(path, ErrnoText(errno));

    RemoveLeftovers(path);
    // linkat cannot replace a file: link under a name of this process's own, then rename.
    const QByteArray link = QFile::encodeName(LinkName(path, ::getpid()));
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    ::unlink(link.constData());
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, link.constData(), AT_SYMLINK_FOLLOW) != 0)
        CannotWrite(path, ErrnoText(errno));
    if (::rename(link.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(link.constData());
        CannotWrite(path, ErrnoText(error));
    }
    return true;
}

#endif

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& data, FileAccess access) {
    // A link is followed: the file it points to is replaced, the link stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        target = info.canonicalFilePath();
#ifdef Q_OS_LINUX
    if (WriteThroughUnnamedFile(target, data, access))
        return;
#endif
    WriteWithSaveFile(target, data, access);
}
