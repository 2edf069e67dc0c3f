/*
 * Remembers the two texts of its last write and compares them with the key before the next one.
 */
#include "TrackingPublisher.h"

#include "RegistryKey.h"
#include "TrackingValues.h"

TrackingPublisher::TrackingPublisher(QString key, QString publisher)
    : FKey(std::move(key)), FPublisher(std::move(publisher)) {}

TrackingPublisher::Result TrackingPublisher::Publish(const QString& satellite,
                                                     double rangeRateMps) {
    if (FLast) {
        RegistryKey registry;
        // A key that cannot be opened leaves both texts empty, so it does not match the last
        // write.
        QStringList now{QString(), QString()};
        if (registry.OpenKey(FKey))
            now = registry.ReadStrings({QStringLiteral("Satellite"), QStringLiteral("RangeRate")});
        if (now[0] != FLast->Satellite || now[1] != FLast->RangeRate)
            return Result::ForeignWriter;
    }
    const QString rate =
        PublishTrackingValues(RegistryFileName(), FKey, satellite, rangeRateMps, FPublisher);
    // The written text is kept, not the number, because rounding would make them differ.
    FLast = Written{satellite, rate};
    return Result::Written;
}
