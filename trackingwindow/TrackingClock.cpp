/*
 * Turns the system clock's whole milliseconds into seconds, keeping the fraction.
 */
#include "TrackingClock.h"

#include <QDateTime>

double SystemTrackingNow() {
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}
