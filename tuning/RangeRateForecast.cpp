#include "RangeRateForecast.h"

#include <algorithm>

void RangeRateForecast::Add(double rangeRate, int64_t timeMs) {
    if (FLast) {
        if (timeMs < FLast->TimeMs)
            return;
        if (timeMs == FLast->TimeMs) {
            FLast->Rate = rangeRate;
            return;
        }
    }
    FPrevious = FLast;
    FLast = Sample{rangeRate, timeMs};
}

void RangeRateForecast::Clear() {
    FPrevious.reset();
    FLast.reset();
}

double RangeRateForecast::At(int64_t timeMs) const {
    if (!FLast)
        return 0.0;
    if (!FPrevious)
        return FLast->Rate;
    const int64_t span = FLast->TimeMs - FPrevious->TimeMs;
    const int64_t ahead = timeMs - FLast->TimeMs;
    if (span <= 0 || span > MaxGapMs || ahead > MaxGapMs)
        return FLast->Rate;
    const double slope = std::clamp((FLast->Rate - FPrevious->Rate) * 1000.0 / span,
                                    -MaxChangePerSecond, MaxChangePerSecond);
    // A moment before the last sample (a clock that stepped) gets the last value: the line is
    // only carried forward.
    return FLast->Rate + slope * static_cast<double>(std::max<int64_t>(ahead, 0)) / 1000.0;
}
