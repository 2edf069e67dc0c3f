// Velmora: keeps CAT-controlled transceivers tuned through a satellite pass.
#include "QtMessageService.h"
#include "SingleInstance.h"
#include "uMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // One instance per user: a second start ends at once, silently, as a success.
    SingleInstance instance(QStringLiteral("MutexVelmoraEx"));
    if (!instance.TryAcquire())
        return 0;

    QtMessageService messages(QStringLiteral("Velmora"));
    SetMessageService(&messages);
    int exitCode = 0;
    {
        TMain window;
        window.show();
        exitCode = app.exec();
    }
    SetMessageService(nullptr);
    return exitCode;
}
