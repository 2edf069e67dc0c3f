#pragma once
// The Tracking window's time: seconds since 1970 UTC. Tests and a replayed pass give a clock of
// their own; otherwise the system's.

#include <functional>

using TrackingClock = std::function<double()>;

double SystemTrackingNow();
