#include "RangeRateForecast.h"

#include <algorithm>
#include <cmath>

void RangeRateForecast::Add(double rangeRate, int64_t timeMs) {
    if (!FSamples.empty()) {
        if (timeMs < FSamples.back().TimeMs)
            return;
        if (timeMs == FSamples.back().TimeMs) {
            FSamples.back().Rate = rangeRate;
            return;
        }
    }
    FSamples.push_back(Sample{rangeRate, timeMs});
    // The line needs the last two, whatever their distance.
    while (FSamples.size() > 2 && FSamples[1].TimeMs < timeMs - FitSpanMs)
        FSamples.pop_front();
}

void RangeRateForecast::Clear() {
    FSamples.clear();
}

bool RangeRateForecast::FitAt(double ahead, double& value) const {
    const Sample& last = FSamples.back();
    int count = 0;
    // Sums of x^0..x^4 and of rate * x^0..x^2, x in seconds from the last sample.
    double powers[5] = {};
    double moments[3] = {};
    int64_t later = last.TimeMs;
    for (auto it = FSamples.rbegin(); it != FSamples.rend(); ++it) {
        if (it->TimeMs < last.TimeMs - FitSpanMs)
            break;
        if (later - it->TimeMs > MaxGapMs)
            return false;
        later = it->TimeMs;
        const double x = static_cast<double>(it->TimeMs - last.TimeMs) / 1000.0;
        double p = 1;
        for (int j = 0; j < 5; ++j) {
            powers[j] += p;
            if (j < 3)
                moments[j] += p * it->Rate;
            p *= x;
        }
        ++count;
    }
    if (count < FitSamples)
        return false;
    // The normal equations of a + b x + c x², solved by elimination (they are well
    // conditioned: x spans seconds, never thousands).
    double m[3][4] = {{powers[0], powers[1], powers[2], moments[0]},
                      {powers[1], powers[2], powers[3], moments[1]},
                      {powers[2], powers[3], powers[4], moments[2]}};
    for (int i = 0; i < 3; ++i)
        for (int r = i + 1; r < 3; ++r) {
            const double f = m[r][i] / m[i][i];
            for (int j = i; j < 4; ++j)
                m[r][j] -= f * m[i][j];
        }
    double c[3];
    for (int i = 2; i >= 0; --i) {
        double v = m[i][3];
        for (int j = i + 1; j < 3; ++j)
            v -= m[i][j] * c[j];
        c[i] = v / m[i][i];
    }
    // A parabola as steep as no satellite is came from a bad sample: the line's cap decides.
    const double slope = c[1] + 2 * c[2] * ahead;
    if (!std::isfinite(slope) || std::abs(slope) > MaxChangePerSecond ||
        std::abs(c[1]) > MaxChangePerSecond)
        return false;
    value = c[0] + c[1] * ahead + c[2] * ahead * ahead;
    return std::isfinite(value);
}

double RangeRateForecast::At(int64_t timeMs) const {
    if (FSamples.empty())
        return 0.0;
    const Sample& last = FSamples.back();
    if (FSamples.size() < 2)
        return last.Rate;
    const Sample& previous = FSamples[FSamples.size() - 2];
    const int64_t span = last.TimeMs - previous.TimeMs;
    const int64_t ahead = timeMs - last.TimeMs;
    if (span <= 0 || span > MaxGapMs || ahead > MaxGapMs)
        return last.Rate;
    // A moment before the last sample (a clock that stepped) gets the last value: the forecast
    // is only carried forward.
    if (ahead < 0)
        return last.Rate;
    const double aheadSeconds = static_cast<double>(ahead) / 1000.0;
    double fitted = 0;
    if (FitAt(aheadSeconds, fitted))
        return fitted;
    const double slope = std::clamp((last.Rate - previous.Rate) * 1000.0 / span,
                                    -MaxChangePerSecond, MaxChangePerSecond);
    return last.Rate + slope * aheadSeconds;
}
