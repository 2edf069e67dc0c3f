#pragma once
// One monotonic time base for what must be compared across the program: when the tracking
// program published a range rate, when a frame will reach a radio.

#include <cstdint>

// Milliseconds of the steady clock; never steps back, unrelated to the time of day.
int64_t MonotonicMs();

// The monotonic time of a wall-clock moment (milliseconds since the Unix epoch) that lies in the
// past, such as a file's modification time.
int64_t MonotonicMsOfWallClock(int64_t wallClockMs);
