#include "Guarded.h"

#include "Errors.h"
#include "MessageService.h"

#include <QSet>

namespace {
QSet<QString> reportsOpen;
}

void ReportError(const QString& message) {
    if (reportsOpen.contains(message))
        return;
    reportsOpen.insert(message);
    try {
        ShowMessage(message, MsgIcon::Error, MsgButton::Ok);
    } catch (...) {
        reportsOpen.remove(message);
        throw;
    }
    reportsOpen.remove(message);
}

bool RunGuarded(void (*thunk)(void*), void* context) {
    try {
        thunk(context);
        return true;
    } catch (const SilentAbort&) {
    } catch (const Error& e) {
        ReportError(e.Message());
    } catch (const std::exception& e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}
