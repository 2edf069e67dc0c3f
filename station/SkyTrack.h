#pragma once
// A pass as it crosses the sky: the look angles from AOS to LOS, sampled so that the track
// drawn is smooth, with the highest point among them.

#include "PassFinder.h"
#include "Sgp4.h"
#include "Station.h"

#include <vector>

struct SkySample {
    double Unix = 0;
    LookAngles Look;
};

struct SkyTrack {
    std::vector<SkySample> Samples; // the first at AOS, the last at LOS, in time order
    SkySample Highest;              // at the pass's time of highest elevation
};

// `stepSeconds` apart, with AOS, the highest point and LOS always among the samples.
SkyTrack TrackOfPass(const Sgp4& satellite, const Station& station, const SatellitePass& pass,
                     double stepSeconds = 10);
