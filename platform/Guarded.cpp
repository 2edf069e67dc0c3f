/*
 * Turns a failure escaping a handler into a message box: RunGuarded catches it, ReportText picks
 * the words and ReportError shows them, skipping a text whose box is still open.
 */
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
        // Left in the set, this text would be suppressed from then on.
        reportsOpen.remove(message);
        throw;
    }
    reportsOpen.remove(message);
}

QString ReportText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SilentAbort&) {
        return QString();
    } catch (const Error& e) {
        // Error must be caught before its base std::exception: its what() holds UTF-8, which the
        // local 8-bit decoding below could garble.
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool RunGuarded(void (*thunk)(void*), void* context) {
    try {
        thunk(context);
        return true;
    } catch (const SilentAbort&) {
    } catch (const RadioOpenError& e) {
        ShowMessage(e.Message(), MsgIcon::Error, MsgButton::Yes);
    } catch (...) {
        ReportError(ReportText(std::current_exception()));
    }
    return false;
}
