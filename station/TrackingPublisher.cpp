/*
 * Remembers the two texts of its last write and compares them with the key before the next one.
 */
#include "TrackingPublisher.h"

#include "RegistryKey.h"
#include "TrackingValues.h"

TrackingPublisher::TrackingPublisher(QString key) : FKey(std::move(key)) {}

TrackingPublisher::Result TrackingPublisher::Publish(const QString& satellite,
                                                     double rangeRateMps) {
    if (FLast) {
        RegistryKey registry;
        QStringList now{QString(), QString()};
        if (registry.OpenKey(FKey))
            now = registry.ReadStrings({QStringLiteral("Satellite"), QStringLiteral("RangeRate")});
        // A key that cannot be opened compares as empty texts. FLast stays unchanged, so later
        // calls are refused too until the key matches again or Reset is called.
        if (now[0] != FLast->Satellite || now[1] != FLast->RangeRate)
            return Result::ForeignWriter;
    }
    const QString rate = PublishTrackingValues(RegistryFileName(), FKey, satellite, rangeRateMps);
    FLast = Written{satellite, rate};
    return Result::Written;
}
