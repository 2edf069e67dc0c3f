#include "AtomicFile.h"

#include "Errors.h"

#include <QDir>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void WriteFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // Without this a folder we may not create files in would be written in place.
    file.setDirectWriteFallback(false);
    // Unbuffered: a short write (full disk, size limit) then shows in write() and marks the
    // file failed. Through Qt's buffer it surfaced only in the flush inside commit(), which
    // went on to rename the truncated file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(QStringLiteral("Cannot write \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    bool written = file.write(data) == data.size();
#ifdef Q_OS_UNIX
    // The data must be on the disk before the rename makes it the file: otherwise a power cut
    // right after a save can leave an empty file in place of the old one.
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot write \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    }
}
