#include "SampleSchedule.h"

#include <cmath>

SampleSchedule::SampleSchedule(double startUnix, double intervalSeconds)
    : FStart(startUnix), FInterval(intervalSeconds) {}

double SampleSchedule::NextDue(double nowUnix) {
    const double due = FStart + double(FIndex) * FInterval;
    if (due > nowUnix + FInterval) {
        FStart = nowUnix;
        FIndex = 0;
    } else if (due < nowUnix - FInterval) {
        FIndex = (long long)std::ceil((nowUnix - FStart) / FInterval);
    }
    return FStart + double(FIndex) * FInterval;
}
