#include "AdifFile.h"

#include "AtomicFile.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The longest record the contact box can give (its 32,767 characters in UTF-8, and the other
// fields) is well below this; a torn end longer than that is not one of ours.
constexpr qint64 LongestTornEnd = 256 * 1024;

[[noreturn]] void CannotAppend(const QString& path, const QString& reason) {
    throw FileError(
        QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

// Where the last "<EOR>" or "<EOH>" in `bytes` ends; -1 when there is none.
qsizetype EndOfLastMark(const QByteArray& bytes) {
    for (qsizetype i = bytes.size() - 5; i >= 0; --i) {
        if (bytes.at(i) != '<' || bytes.at(i + 4) != '>' || (bytes.at(i + 1) | 0x20) != 'e')
            continue;
        const char second = bytes.at(i + 2) | 0x20, third = bytes.at(i + 3) | 0x20;
        if ((second == 'o' && third == 'r') || (second == 'o' && third == 'h'))
            return i + 5;
    }
    return -1;
}

// Where a torn record begins in what follows the last mark: at a tag that starts there, or at
// NUL bytes (the zeros a file system can leave where data never reached the disk); -1 when
// there is none. Blanks and text without a tag before it are nothing a reader takes, and stay.
qsizetype TornStart(const QByteArray& after) {
    const qsizetype tag = after.indexOf('<');
    const qsizetype zero = after.indexOf('\0');
    if (tag < 0 || zero < 0)
        return std::max(tag, zero);
    return std::min(tag, zero);
}

bool SyncToDisk(QFile& file) {
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

} // namespace

QString AdifFileNameIn(const QString& folder) {
    return folder + QStringLiteral("velmora.adi");
}

AdifAppend AppendAdifRecords(const QString& path, const QByteArray& header,
                             const QByteArray& records) {
    AdifAppend result;
    const QFileInfo info(path);
    if (info.isDir())
        CannotAppend(path, QStringLiteral("it is a folder"));
    if (!info.exists() || info.size() == 0) {
        WriteFileAtomically(path, header + records);
        result.Created = true;
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        CannotAppend(path, file.errorString());
    const qint64 size = file.size();

    // The end of the file, enough of it to hold the last mark: a short look first, which is
    // all a whole file needs, then as much as a torn record can be long.
    QByteArray tail;
    qint64 tailStart = size;
    qsizetype markEnd = -1;
    for (const qint64 look : {qint64(4096), LongestTornEnd + 5}) {
        tailStart = std::max<qint64>(0, size - look);
        if (!file.seek(tailStart))
            CannotAppend(path, file.errorString());
        tail = file.read(size - tailStart);
        if (tail.size() != size - tailStart)
            CannotAppend(path, file.errorString());
        markEnd = EndOfLastMark(tail);
        if (markEnd >= 0 || tailStart == 0)
            break;
    }
    if (markEnd < 0)
        CannotAppend(path, QStringLiteral("it does not end as an ADIF file does (no <EOH> or "
                                          "<EOR> near its end); rename it, and Velmora starts "
                                          "a new one"));

    qint64 end = size;
    const qsizetype torn = TornStart(tail.mid(markEnd));
    if (torn >= 0) {
        end = tailStart + markEnd + torn;
        if (!file.resize(end) || !SyncToDisk(file))
            CannotAppend(path, file.errorString());
        result.RemovedBytes = size - end;
    }
    // Every record on a line of its own.
    const bool onNewLine = end > tailStart + markEnd ? tail.at(end - tailStart - 1) == '\n' : false;
    const QByteArray bytes = (onNewLine ? QByteArray() : QByteArrayLiteral("\r\n")) + records;

    if (!file.seek(end))
        CannotAppend(path, file.errorString());
    // One write; a short one is followed by another that reports why.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || !SyncToDisk(file)) {
        const QString reason = file.errorString();
        // Back to where the file ended: no part of a record stays.
        file.resize(end);
        SyncToDisk(file);
        CannotAppend(path, reason);
    }
    return result;
}
