#pragma once
// What the orbit commands read: the element file, the satellite named on the command line, the
// satellites of the catalogue beside the program, and the age of the elements.

#include "Sgp4.h"
#include "TwoLineElements.h"

#include <QString>
#include <QStringList>
#include <vector>

// Element sets drift from the real orbit by kilometres a day; older than this, a warning.
constexpr double StaleElementDays = 30;

// The set of the satellite named `name` (or numbered `catalogNumber` when > 0) in the sets read
// from `fileName`. Throws ElementError when it is not there.
const TwoLineElements& ElementsFor(const std::vector<TwoLineElements>& sets,
                                   const QString& fileName, const QString& name,
                                   int catalogNumber = 0);

// A warning for elements more than StaleElementDays from `nowUnix`, else empty.
QString StaleElementWarning(const TwoLineElements& set, const QString& name, double nowUnix);

// The satellite names of the catalogue "Satellite.xml" at `fileName`. Throws ElementError when
// the file is missing (it is not created here) or not XML.
QStringList CatalogueSatelliteNames(const QString& fileName);

// "2026-12-14 12:00:05" (UTC), or only the time of day.
QString UtcText(double unixSeconds);
QString UtcTimeText(double unixSeconds);
