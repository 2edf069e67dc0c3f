/*
 * Gives the executable's path with links resolved, or the path as Qt reports it when resolving
 * fails; a non-empty override wins over both.
 */
#include "ExecutableFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString executableOverride;
}

void SetExecutableFileForTesting(const QString& path) {
    executableOverride = path;
}

QString ExecutableFile() {
    if (!executableOverride.isEmpty())
        return executableOverride;
    const QString path = QCoreApplication::applicationFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}
