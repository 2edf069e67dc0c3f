// The tracker's samples against a clock that jumps: each sample is for the instant it is due,
// a jump forward drops the missed samples instead of writing them in a burst, and a jump back
// starts a new grid instead of waiting for the old one.

#include "SampleSchedule.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The clock readings at which the loop asks, and the instants written: a sample is written
// whenever the due instant is not after the reading.
std::vector<double> Written(SampleSchedule& schedule, const std::vector<double>& readings) {
    std::vector<double> written;
    for (double now : readings) {
        const double due = schedule.NextDue(now);
        if (due <= now) {
            written.push_back(due);
            schedule.Written();
        }
    }
    return written;
}

TEST(SampleSchedule, EachSampleForItsDueInstantWhateverTheClockDoes) {
    const struct {
        const char* Why;
        std::vector<double> Readings;
        std::vector<double> Written;
    } cases[] = {
        {"steady, a few milliseconds late",
         {1000.0, 1000.5, 1001.003, 1002.01, 1003.2},
         {1000, 1001, 1002, 1003}},
        {"asked early: nothing is written before its time",
         {1000.0, 1000.2, 1000.99, 1001.0},
         {1000, 1001}},
        {"suspended for an hour: no burst, the next sample is the one due now",
         {1000.0, 1001.0, 4601.4, 4602.0, 4602.5, 4603.0},
         {1000, 1001, 4602, 4603}},
        {"stopped and continued: late by less than an interval still writes the due sample",
         {1000.0, 1001.9, 1002.0},
         {1000, 1001, 1002}},
        {"clock stepped back an hour: a new grid from now, no wait for the old one",
         {1000.0, 1001.0, 0000.5, 1.5, 2.5},
         {1000, 1001, 0.5, 1.5, 2.5}},
    };
    for (const auto& c : cases) {
        SampleSchedule schedule(1000.0, 1.0);
        EXPECT_EQ(Written(schedule, c.Readings), c.Written) << c.Why;
    }
}

TEST(SampleSchedule, RepeatedAsksWithoutAWriteKeepTheSameDueInstant) {
    SampleSchedule schedule(0.0, 0.2);
    EXPECT_DOUBLE_EQ(schedule.NextDue(10.05), 10.2);
    EXPECT_DOUBLE_EQ(schedule.NextDue(10.1), 10.2);
    EXPECT_DOUBLE_EQ(schedule.NextDue(10.2), 10.2);
    schedule.Written();
    EXPECT_DOUBLE_EQ(schedule.NextDue(10.2), 10.4);
}

} // namespace
