#pragma once
// The range rate at a moment still to come, from the last values the tracking program
// published. Near the closest approach of an overhead pass the range rate changes by v²/d
// (about 70 m/s every second at 800 km): a value a second or two old is already 100 Hz off at
// 435 MHz. The forecast carries the last two samples forward along their straight line.
//
// Times are monotonic milliseconds (MonotonicMs(), MonotonicClock.h).

#include <cstdint>
#include <optional>

class RangeRateForecast {
public:
    // Faster than any satellite a ground station works can change its range rate
    // (v²/d: 7.8 km/s at 160 km gives 380 m/s²). A steeper line comes from a bad sample.
    static constexpr double MaxChangePerSecond = 400.0;
    // Samples further apart than this, or older than this when used, are not carried forward:
    // the tracking program has stopped or paused.
    static constexpr int64_t MaxGapMs = 5000;

    // A value the tracking program published at `timeMs`. A sample with the time of the last
    // one replaces it; one older than the last is ignored.
    void Add(double rangeRate, int64_t timeMs);
    // Forgets every sample (a new satellite).
    void Clear();

    bool Empty() const { return !FLast; }
    // The last value as published; 0 before any.
    double Latest() const { return FLast ? FLast->Rate : 0.0; }
    // The value expected at `timeMs`: the line through the last two samples, its slope capped
    // to MaxChangePerSecond; the last value itself when there is only one sample, when the
    // two are too far apart, or when the last one is too old.
    double At(int64_t timeMs) const;

private:
    struct Sample {
        double Rate;
        int64_t TimeMs;
    };
    std::optional<Sample> FPrevious;
    std::optional<Sample> FLast;
};
