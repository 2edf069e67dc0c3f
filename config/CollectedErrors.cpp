/*
 * Turns whatever a step throws into message text, keeps it, and hands the kept texts to
 * ReportError later.
 */
#include "CollectedErrors.h"

#include "Errors.h"
#include "Guarded.h"

#include <QCoreApplication>

void CollectedErrors::RunStep(void (*thunk)(void*), void* step) {
    QString message;
    try {
        thunk(step);
        return;
    } catch (const SilentAbort&) {
        return;
    } catch (const Error& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QCoreApplication::translate("CollectedErrors", "Unknown error");
    }
    if (!FMessages.contains(message))
        FMessages << message;
}

void CollectedErrors::Report() {
    // The member list is emptied before the first ReportError call, so a message collected during
    // reporting lands in a fresh list.
    const QStringList messages = std::exchange(FMessages, {});
    for (const QString& message : messages)
        ReportError(message);
}
