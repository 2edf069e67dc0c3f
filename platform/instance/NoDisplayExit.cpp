/*
 * Replaces Qt's message handler while armed, so that a fatal message ends the process with one
 * plain line instead of an abort. The constructor arms it, EndWithoutDisplay passes other messages
 * on to the earlier handler, and Release() puts that handler back. The mutex name and the earlier
 * handler are file-wide, so only one object can be armed at a time.
 */
#include "NoDisplayExit.h"

#include "SingleInstance.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler PreviousHandler = nullptr;
QString ArmedMutexName; // empty: not armed

QString DisplayVariableText(const char* name) {
    if (!qEnvironmentVariableIsSet(name) || qEnvironmentVariableIsEmpty(name))
        return QStringLiteral("%1 is not set").arg(QLatin1String(name));
    return QStringLiteral("%1 is \"%2\"").arg(QLatin1String(name), qEnvironmentVariable(name));
}

void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg || ArmedMutexName.isEmpty()) {
        if (PreviousHandler)
            PreviousHandler(type, context, message);
        return;
    }
    // The process ends here either way: a lock taken by this probe goes with it.
    SingleInstance instance(ArmedMutexName);
    // A refused lock means another instance runs. TryAcquire() also returns true when the lock
    // file cannot be opened, and the text then speaks of the display alone.
    const QByteArray line =
        (QStringLiteral("velmora: ") + NoDisplayText(!instance.TryAcquire()) + QLatin1Char('\n'))
            .toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    // Not exit(): the toolkit is half made, and nothing of ours needs saving yet.
    std::_Exit(1);
}

} // namespace

NoDisplayExit::NoDisplayExit(const QString& mutexName) {
    ArmedMutexName = mutexName;
    PreviousHandler = qInstallMessageHandler(EndWithoutDisplay);
}

void NoDisplayExit::Release() {
    // The destructor calls this again after an explicit Release(); without the check that call
    // would install the null PreviousHandler, which means Qt's default, over whatever handler is
    // in force by then.
    if (ArmedMutexName.isEmpty())
        return;
    qInstallMessageHandler(PreviousHandler);
    PreviousHandler = nullptr;
    ArmedMutexName.clear();
}

QString NoDisplayText(bool otherInstanceRuns) {
    const QString display = QStringLiteral("%1, %2").arg(DisplayVariableText("DISPLAY"),
                                                         DisplayVariableText("WAYLAND_DISPLAY"));
    if (otherInstanceRuns)
        return QStringLiteral("Velmora is already running for this user; this start ends (it "
                              "could not open a display: %1).")
            .arg(display);
    return QStringLiteral("no display could be opened (%1), so Velmora cannot show its window. "
                          "Start it in a desktop session; \"velmora --help\" and \"velmora "
                          "--version\" need no display.")
        .arg(display);
}
