#pragma once
// Runs the independent steps of one operation (each reads or writes its own settings section)
// so that a failing step does not cancel the others, and reports afterwards each distinct error
// once: a settings file that cannot be read fails every step with the same message, and the
// operator needs to see it once.

#include <QStringList>
#include <utility>

class CollectedErrors {
public:
    // Runs the step; an exception it throws is kept (a SilentAbort is discarded).
    template <class F> void Run(F&& step) {
        RunStep([](void* s) { (*static_cast<std::remove_reference_t<F>*>(s))(); },
                static_cast<void*>(&step));
    }
    bool Empty() const { return FMessages.isEmpty(); }
    // Shows each kept message once, in the order they occurred, through the default error
    // report, and forgets them.
    void Report();

private:
    void RunStep(void (*thunk)(void*), void* step);
    QStringList FMessages;
};
