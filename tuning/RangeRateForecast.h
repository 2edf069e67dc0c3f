#pragma once
// The range rate at a moment still to come, from the last values the tracking program
// published. Near the closest approach of an overhead pass the range rate changes by v²/d
// (about 70 m/s every second at 800 km): a value a second or two old is already 100 Hz off at
// 435 MHz. The forecast carries the last two samples forward along their straight line; once
// the last FitSeconds hold enough samples, along the parabola that fits them best instead. The
// line lags a range rate that bends (up to 1.6 Hz at 435 MHz two seconds ahead, a minute from
// the closest point of a pass at 800 km); a parabola through three samples alone follows the
// bend but turns a tracking program's whole-m/s rounding into errors of 10 Hz and more; fitted
// to seven seconds of samples it follows the bend and averages the rounding out.
//
// Times are monotonic milliseconds (MonotonicMs(), MonotonicClock.h).

#include <cstdint>
#include <deque>

class RangeRateForecast {
public:
    // Faster than any satellite a ground station works can change its range rate
    // (v²/d: 7.8 km/s at 160 km gives 380 m/s²). A steeper line comes from a bad sample.
    static constexpr double MaxChangePerSecond = 400.0;
    // Samples further apart than this, or older than this when used, are not carried forward:
    // the tracking program has stopped or paused.
    static constexpr int64_t MaxGapMs = 5000;
    // The parabola is fitted to the samples of this span before the last one, when there are
    // at least FitSamples of them (at one a second, from the eighth sample on).
    static constexpr int64_t FitSpanMs = 7000;
    static constexpr int FitSamples = 8;

    // A value the tracking program published at `timeMs`. A sample with the time of the last
    // one replaces it; one older than the last is ignored.
    void Add(double rangeRate, int64_t timeMs);
    // Forgets every sample (a new satellite).
    void Clear();

    bool Empty() const { return FSamples.empty(); }
    // The last value as published; 0 before any.
    double Latest() const { return FSamples.empty() ? 0.0 : FSamples.back().Rate; }
    // The value expected at `timeMs`: the parabola fitted to the last FitSpanMs, or the line
    // through the last two samples, its slope capped to MaxChangePerSecond; the last value
    // itself when there is only one sample, when the last two are too far apart, or when the
    // last one is too old.
    double At(int64_t timeMs) const;

private:
    struct Sample {
        double Rate;
        int64_t TimeMs;
    };
    // The parabola's value `ahead` seconds after the last sample, if the samples of the last
    // FitSpanMs are enough and follow one another without a pause.
    bool FitAt(double ahead, double& value) const;

    // Oldest first; only those of the last FitSpanMs and the one before them are kept.
    std::deque<Sample> FSamples;
};
