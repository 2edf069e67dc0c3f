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

// Expected values follow from the slope of the last two samples, carried on from the last one.
// From -100 at 0 s to -30 at 1 s is 70 m/s every second, so 2.5 s gives -30 + 70 * 1.5 = 75. A
// jump from -4500 to 0 in one second is held to 400, so one second later the answer is 400 and not
// 4500.
TEST(RangeRateForecast, CarriesTheLastTwoSamplesForwardWithinItsLimits) {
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
    };
    for (const auto& c : cases) {
        // A fresh forecast for each row, since samples of an earlier row would otherwise shape the
        // line of the next.
        RangeRateForecast forecast;
        for (const Sample& s : c.samples)
            forecast.Add(s.Rate, s.TimeMs);
        EXPECT_DOUBLE_EQ(forecast.At(c.atMs), c.expected) << c.what;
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
