// Velmora: keeps CAT-controlled transceivers tuned through a satellite pass.
#include "CatTrace.h"
#include "QtMessageService.h"
#include "SingleInstance.h"
#include "uMain.h"

#include <QApplication>
#include <QStringList>

namespace {

// "--trace FILE": the radio link's frames go to FILE, for a bug report. Empty when not asked.
QString TraceFileOf(const QStringList& arguments) {
    const int at = arguments.indexOf(QStringLiteral("--trace"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // One instance per user: a second start ends at once, silently, as a success.
    SingleInstance instance(QStringLiteral("MutexVelmoraEx"));
    if (!instance.TryAcquire())
        return 0;

    QtMessageService messages(QStringLiteral("Velmora"));
    SetMessageService(&messages);
    const QString traceFile = TraceFileOf(QCoreApplication::arguments());
    QString reason;
    if (!traceFile.isEmpty() && !StartCatTrace(traceFile, reason))
        ShowMessage(QStringLiteral("The trace file \"%1\" cannot be written: %2. Velmora runs "
                                   "without a trace.")
                        .arg(traceFile, reason),
                    MsgIcon::Warning, MsgButton::Ok);
    int exitCode = 0;
    {
        TMain window;
        window.show();
        exitCode = app.exec();
    }
    SetMessageService(nullptr);
    if (!traceFile.isEmpty())
        StopCatTrace();
    return exitCode;
}
