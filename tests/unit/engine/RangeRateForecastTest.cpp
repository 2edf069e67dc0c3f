// Carrying the published range rate forward to the moment a frame reaches the radio.
#include "RangeRateForecast.h"

#include <gtest/gtest.h>

namespace {

// A range rate in m/s, negative while the satellite approaches, and the time it belongs to in
// milliseconds.
struct Sample {
    double Rate;
    int64_t TimeMs;
};

// `count` samples of 5 t² m/s (a range rate that bends), from firstMs on, stepMs apart.
std::vector<Sample> Bend(int64_t firstMs, int count, int64_t stepMs) {
    std::vector<Sample> samples;
    for (int i = 0; i < count; ++i) {
        const int64_t ms = firstMs + i * stepMs;
        const double t = ms / 1000.0;
        samples.push_back({5 * t * t, ms});
    }
    return samples;
}

std::vector<Sample> Concat(std::vector<Sample> a, const std::vector<Sample>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RangeRateForecast, CarriesTheLastSamplesForwardWithinItsLimits) {
    const struct {
        const char* what;
        std::vector<Sample> samples;
        int64_t atMs;
        double expected;
    } cases[] = {
        {"nothing published yet", {}, 1000, 0},
        {"one sample is all there is", {{-4500, 1000}}, 3000, -4500},
        {"along the line through the last two: 70 m/s every second",
         {{-100, 0}, {-30, 1000}},
         2500,
         75},
        {"the two last ones count, not the first", {{500, 0}, {-100, 1000}, {-30, 2000}}, 3000, 40},
        {"a value that does not change stays", {{-4500, 0}, {-4500, 1000}}, 3000, -4500},
        {"a wild sample moves it by no more than 400 m/s every second",
         {{-4500, 0}, {0, 1000}},
         2000,
         400},
        {"the cap holds the other way too", {{0, 0}, {-4500, 1000}}, 2000, -4900},
        {"samples 5.5 s apart: the tracker paused, no line", {{-100, 0}, {-30, 5500}}, 6000, -30},
        {"the last sample 5.5 s old: no line", {{-100, 0}, {-30, 1000}}, 6500, -30},
        {"a moment before the last sample gets the last value", {{-100, 0}, {-30, 1000}}, 500, -30},
        {"a sample at the same time replaces the last",
         {{-100, 0}, {-30, 1000}, {-50, 1000}},
         2000,
         0},
        {"an older sample is ignored", {{-100, 0}, {-30, 1000}, {900, 500}}, 2000, 40},
        // 5 t² m/s, t in seconds: the line through the last two lags the bend (395 at 9 s).
        {"eight samples a second apart along a bend: the parabola they lie on", Bend(0, 8, 1000),
         9000, 405},
        {"seven are not enough yet: the line through the last two", Bend(0, 7, 1000), 8000, 290},
        {"samples older than seven seconds before the last are left out of the fit",
         Concat({{-900, -20000}, {-900, -1000}}, Bend(0, 8, 1000)), 9000, 405},
        {"published five times a second, the fit as well", Bend(0, 36, 200), 9000, 405},
        {"a moment before the last sample gets the last value", Bend(0, 8, 1000), 6500, 245},
        // At 5 a second up to 1 s and again from 6.2 s: the line through 6.8 and 7 s.
        {"a paused tracker within the span: the line", Concat(Bend(0, 6, 200), Bend(6200, 5, 200)),
         8000, 314},
    };
    for (const auto& c : cases) {
        RangeRateForecast forecast;
        for (const Sample& s : c.samples)
            forecast.Add(s.Rate, s.TimeMs);
        EXPECT_NEAR(forecast.At(c.atMs), c.expected, 1e-6) << c.what;
    }
}

TEST(RangeRateForecast, LatestIsThePublishedValueAndClearForgetsAll) {
    RangeRateForecast forecast;
    forecast.Add(-100, 0);
    forecast.Add(-30, 1000);
    EXPECT_DOUBLE_EQ(forecast.Latest(), -30);
    forecast.Clear();
    EXPECT_TRUE(forecast.Empty());
    EXPECT_DOUBLE_EQ(forecast.At(2000), 0);
    // After a clear the first sample stands alone: no line to the old satellite's values.
    forecast.Add(4000, 3000);
    // Had the old -30 at 1 s survived, the capped climb of 400 m/s every second would give 4400
    // here.
    EXPECT_DOUBLE_EQ(forecast.At(4000), 4000);
}

} // namespace
