/*
 * Keeps one scratch folder per process for the input files, and reports a failed setup or write
 * through the same abort as a parser finding.
 */
#include "FuzzScratch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

QString FuzzScratchFolder() {
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        // QTemporaryDir replaces the X's with random characters, so parallel fuzzing processes get
        // separate folders.
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/velmora-fuzz-XXXXXX"));
    }();
    if (!folder->isValid())
        FuzzFinding("no scratch folder", folder->errorString());
    return folder->path() + QLatin1Char('/');
}

QString WriteFuzzFile(const QString& name, const uint8_t* data, size_t size) {
    const QString path = FuzzScratchFolder() + name;
    QFile file(path);
    // Truncation matters when a name is reused: 3 bytes written over 10 would otherwise leave 7
    // old ones.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        FuzzFinding("cannot write the scratch file", path);
    // Returning destroys the QFile, which flushes its buffer before the caller opens the path.
    return path;
}

void FuzzFinding(const char* what, const QString& detail) {
    std::fprintf(stderr, "FINDING: %s: %s\n", what, detail.toUtf8().constData());
    // Abort runs no static destructors, so the scratch folder remains after a finding.
    std::abort();
}
