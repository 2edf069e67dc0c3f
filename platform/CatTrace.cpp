/*
 * Sends the messages of one logging category to a file through a Qt message handler and lets all
 * other messages pass to the handler that was there before. Frames become text in CatTraceLine and
 * reach the file by way of qCDebug and WriteTrace. Starting and stopping swap the file, the
 * handler and the category switch, and the file pointer is touched only under the lock.
 */
#include "CatTrace.h"

#include "MonotonicClock.h"

#include <QFile>
#include <QMutex>

#include <memory>

Q_LOGGING_CATEGORY(lcCat, "velmora.cat", QtInfoMsg)

namespace {

// Frames are traced from the radio thread: the file is shared under a lock.
QMutex traceLock;
QFile* traceFile = nullptr;
QtMessageHandler previousHandler = nullptr;

void WriteTrace(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrcmp(context.category, "velmora.cat") == 0) {
        QMutexLocker lock(&traceLock);
        // With no file the message falls through to the earlier handler, which is called after the
        // lock is released.
        if (traceFile) {
            traceFile->write(message.toUtf8());
            traceFile->write("\n");
            // A trace is wanted most when the program is about to go wrong: nothing waits.
            traceFile->flush();
            return;
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

bool IsText(const unsigned char* bytes, int count) {
    // An empty frame is not text, so a read without an answer ends after the direction instead of
    // showing empty quotes.
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i)
        if (bytes[i] < 0x20 || bytes[i] > 0x7E)
            return false;
    return true;
}

} // namespace

QString CatTraceLine(int64_t monotonicMs, const QString& port, char direction, const void* bytes,
                     int count) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    QString line =
        QStringLiteral("%1 %2 %3").arg(monotonicMs).arg(port).arg(QLatin1Char(direction));
    if (IsText(data, count)) {
        line += QStringLiteral(" \"%1\"").arg(
            QString::fromLatin1(reinterpret_cast<const char*>(data), count));
        return line;
    }
    for (int i = 0; i < count; ++i)
        line += QStringLiteral(" %1").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

void TraceFrame(const QString& port, char direction, const void* bytes, int count) {
    if (lcCat().isDebugEnabled())
        qCDebug(lcCat).noquote() << CatTraceLine(MonotonicMs(), port, direction, bytes, count);
}

bool StartCatTrace(const QString& fileName, QString& reason) {
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        reason = file->errorString();
        return false;
    }
    {
        QMutexLocker lock(&traceLock);
        delete traceFile;
        traceFile = file.release();
    }
    // On a second start the handler is already WriteTrace; storing it as the previous one would
    // make WriteTrace call itself without end.
    const QtMessageHandler before = qInstallMessageHandler(WriteTrace);
    if (before != WriteTrace)
        previousHandler = before;
    // Switched on last, so the first frame already finds the file and the handler in place.
    const_cast<QLoggingCategory&>(lcCat()).setEnabled(QtDebugMsg, true);
    return true;
}

void StopCatTrace() {
    const_cast<QLoggingCategory&>(lcCat()).setEnabled(QtDebugMsg, false);
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    // A thread still writing a line finishes it before the file is deleted.
    QMutexLocker lock(&traceLock);
    delete traceFile;
    traceFile = nullptr;
}
