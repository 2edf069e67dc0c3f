#include "AtomicFile.h"

#include "Errors.h"

#include <QDir>
#include <QSaveFile>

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
    if (file.write(data) != data.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot write \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    }
}
