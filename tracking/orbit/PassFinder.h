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

// Whether the satellite comes and goes at all. A geostationary satellite's track repeats every
// day: it stays above the chosen elevation for good, or never rises above it.
enum class SkyPresence { Passes, AlwaysVisible, NeverRises };

struct PassSearch {
    SkyPresence Presence = SkyPresence::Passes;
    std::vector<SatellitePass> Passes; // empty unless Presence is Passes
};

// Every pass that is not over by `fromUnix` and begins before `toUnix`, in time order; a pass
// already under way at `fromUnix` is included with its real AOS, and one still under way at
// `toUnix` with its real LOS, however long it lasts (a pass near the apogee of a highly
// elliptical orbit takes hours). Times are found to within 0.1 s. A satellite whose orbit
// keeps it at one place in the sky (a period within 1% of a sidereal day) that stays above the
// elevation, or below it, over a whole orbit is reported as such, without passes. Throws
// OrbitError when the satellite decays within the span.
PassSearch SearchPasses(const Sgp4& satellite, const Station& station, double fromUnix,
                        double toUnix, double minElevationDeg = 0);

// The passes of SearchPasses (none for a satellite always in sight or never).
std::vector<SatellitePass> FindPasses(const Sgp4& satellite, const Station& station,
                                      double fromUnix, double toUnix, double minElevationDeg = 0);

// The pass under way at `nowUnix`, else the next one within `hours`.
std::optional<SatellitePass> CurrentOrNextPass(const Sgp4& satellite, const Station& station,
                                               double nowUnix, double hours = 24);
