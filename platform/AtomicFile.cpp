#include "AtomicFile.h"

#include "Errors.h"

#include <QDir>
#include <QSaveFile>

void WriteFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // Without this a folder we may not create files in would be written in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.write(data) != data.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot write \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    }
}
