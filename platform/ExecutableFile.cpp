#include "ExecutableFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString executableOverride;
}

void SetExecutableFileForTesting(const QString& path) { executableOverride = path; }

QString ExecutableFile() {
    if (!executableOverride.isEmpty())
        return executableOverride;
    const QString path = QCoreApplication::applicationFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

QString ExecutableDir() {
    QString dir = QFileInfo(ExecutableFile()).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString SettingsFileName() {
    const QString exe = ExecutableFile();
    const QFileInfo info(exe);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return exe + QStringLiteral(".xml");
    return exe.left(exe.size() - suffix.size()) + QStringLiteral("xml");
}

QString FileBesideExecutable(const QString& name) { return ExecutableDir() + name; }
