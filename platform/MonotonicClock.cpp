/*
 * Reads the steady clock and maps a past wall-clock moment onto it by its age.
 */
#include "MonotonicClock.h"

#include <chrono>

int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t MonotonicMsOfWallClock(int64_t wallClockMs) {
    using namespace std::chrono;
    const int64_t wallNow =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // An age of 5000 ms gives MonotonicMs() minus 5000.
    return MonotonicMs() - (wallNow - wallClockMs);
}
