#pragma once
// What the CAT session reads of the tracking program: the range rate it publishes, when it was
// published, and the plan of the satellite it follows.

#include "Calsat32.h"

#include <cstdint>

class TuningSource {
public:
    virtual ~TuningSource() = default;
    virtual double RangeRate() const = 0;
    // When RangeRate was published, in monotonic milliseconds (MonotonicMs()).
    virtual int64_t RangeRateTime() const = 0;
    virtual const TBeacon& Beacon() const = 0;
    virtual const TTransPonder& Transponder() const = 0;
};

// The tracking link as the session's source.
class TrackingLinkSource : public TuningSource {
public:
    explicit TrackingLinkSource(const TCalsat32& link) : FLink(link) {}

    double RangeRate() const override { return FLink.RangeRate(); }
    int64_t RangeRateTime() const override { return FLink.RangeRateTime(); }
    const TBeacon& Beacon() const override { return FLink.Beacon(); }
    const TTransPonder& Transponder() const override { return FLink.Transponder(); }

private:
    const TCalsat32& FLink;
};
