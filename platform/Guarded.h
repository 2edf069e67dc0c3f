#pragma once
// Exceptions must never unwind through Qt. Every slot run by a user action or a timer goes
// through Guarded(): a SilentAbort is discarded, any other exception is shown in the default
// error report and the program goes on.

#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

// The default error report: a modal error box with the message. While a report with the same
// text is open (its nested event loop still runs the timers), an identical one is not stacked
// on top of it, so a value that fails at every poll shows one box, not a pile.
void ReportError(const QString& message);

// The text the default error report shows for a failure; empty for a silent abort.
QString ReportText(const std::exception_ptr& failure);

// Runs f and reports what escapes it. Returns true when f ran to its end.
bool RunGuarded(void (*thunk)(void*), void* context);

template <class F> bool Guarded(F&& f) {
    return RunGuarded([](void* c) { (*static_cast<std::remove_reference_t<F>*>(c))(); },
                      static_cast<void*>(&f));
}
