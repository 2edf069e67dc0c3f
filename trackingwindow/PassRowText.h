#pragma once
// The texts of a row of the coming-passes table, from the pass and the clock.

#include "ComingPasses.h"

#include <QString>
#include <QTimeZone>

// The AOS in local time ("21:14:05", with the weekday when it is not today), with a countdown
// while it is less than an hour away ("21:14:05 (in 12:05)"), "(up)" during the pass.
QString AosText(const ComingPass& pass, double nowUnix, const QTimeZone& zone);
// "47°"; empty for a satellite always in sight.
QString HighestText(const ComingPass& pass);
// "12:34" (minutes and seconds), "10:42:19" from an hour on; empty for a satellite always in
// sight.
QString DurationText(const ComingPass& pass);
// "123.4°", for the look angles of a satellite above the horizon.
QString AngleText(double degrees);
