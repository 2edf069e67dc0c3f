/*
 * Formats a range rate and writes it with the satellite and publisher names in one call.
 */
#include "TrackingValues.h"

#include "RegFileWriter.h"
#include "ValueSyntax.h"

#include <cmath>

QString RangeRateText(double metresPerSecond) {
    // 1234.56789 becomes 1234.568; -0.0004 rounds to negative zero, which equals 0 and is replaced
    // below.
    double rounded = std::round(metresPerSecond * 1000.0) / 1000.0;
    if (rounded == 0)
        rounded = 0; // no "-0" at the closest point
    return FloatToText(rounded);
}

QString PublishTrackingValues(const QString& fileName, const QString& key, const QString& satellite,
                              double rangeRate, const QString& publisher) {
    const QString rate = RangeRateText(rangeRate);
    WriteStringValues(fileName, key,
                      {{QStringLiteral("Satellite"), satellite},
                       {QStringLiteral("RangeRate"), rate},
                       {QStringLiteral("Publisher"), publisher}});
    // Returned so that a caller can later compare the key with exactly this text.
    return rate;
}
