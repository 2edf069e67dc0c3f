#pragma once
// One poll of the tracking link, as its timer runs it: the link's timer handler is a slot of
// its own, reached by name, so a test (or a benchmark) need not wait for the timer.

#include "Calsat32.h"

#include <QMetaObject>

inline void PollLink(TCalsat32& link) {
    QMetaObject::invokeMethod(&link, "Timer1Timer", Qt::DirectConnection);
}
