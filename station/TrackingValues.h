#pragma once
// The two values a tracking program publishes for Velmora's tracking link.

#include <QString>

// The range rate as the link reads it: the user's decimal separator, no grouping, to the
// millimetre per second.
QString RangeRateText(double metresPerSecond);

// Writes "Satellite" and "RangeRate" into `key` below HKEY_CURRENT_USER of the registry file
// `fileName`; returns the range-rate text written. Throws as WriteStringValues does.
QString PublishTrackingValues(const QString& fileName, const QString& key, const QString& satellite,
                              double rangeRate);
