#pragma once
// Passes of a satellite over the station: when it rises above a chosen elevation (AOS), when it
// stands highest, and when it sets again (LOS).

#include "Station.h"

#include <optional>
#include <vector>

struct SatellitePass {
    double AosUnix = 0; // seconds since 1970 UTC
    double HighestUnix = 0;
    double HighestElevationDeg = 0;
    double LosUnix = 0;
    double DurationSeconds() const { return LosUnix - AosUnix; }
};

// Every pass that is not over by `fromUnix` and begins before `toUnix`, in time order; a pass
// already under way at `fromUnix` is included with its real AOS. Times are found to within
// 0.1 s. Throws OrbitError when the satellite decays within the span.
std::vector<SatellitePass> FindPasses(const Sgp4& satellite, const Station& station,
                                      double fromUnix, double toUnix, double minElevationDeg = 0);

// The pass under way at `nowUnix`, else the next one within `hours`.
std::optional<SatellitePass> CurrentOrNextPass(const Sgp4& satellite, const Station& station,
                                               double nowUnix, double hours = 24);
