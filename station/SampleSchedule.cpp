#include "SampleSchedule.h"

#include <cmath>

SampleSchedule::SampleSchedule(double startUnix, double intervalSeconds)
    : FStart(startUnix), FInterval(intervalSeconds) {}

double SampleSchedule::NextDue(double nowUnix) {
    const double due = FStart + double(FIndex) * FInterval;
    // Right after a write the next sample is one interval ahead; twice that is a clock that
    // went back, with room for the rounding of the grid.
    if (due > nowUnix + 2 * FInterval) {
        FStart = nowUnix;
        FIndex = 0;
    } else if (due < nowUnix - FInterval) {
        FIndex = (long long)std::ceil((nowUnix - FStart) / FInterval);
    }
    return FStart + double(FIndex) * FInterval;
}
