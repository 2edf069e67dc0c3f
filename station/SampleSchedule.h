#pragma once
// When the samples of a running tracker are due: one every interval on a grid that starts at
// the first sample, read against a clock that may jump. After a suspend, a stop and continue
// (Ctrl+Z, fg) or a step of the system clock, the next sample is the one due now, never a
// burst of the missed ones, and never a wait for a grid the clock has left behind.

class SampleSchedule {
public:
    SampleSchedule(double startUnix, double intervalSeconds);

    // The instant of the next sample when the clock reads `nowUnix`: the next one on the grid;
    // when the clock has run past it by more than an interval, the first one due at or after
    // now (the missed ones are dropped); when the clock went back by more than an interval
    // (two, for the rounding of the grid), a new grid from now. Unchanged by repeated calls
    // until Written().
    double NextDue(double nowUnix);
    // The sample of the last NextDue() has been written.
    void Written() { ++FIndex; }

private:
    double FStart;
    double FInterval;
    long long FIndex = 0;
};
