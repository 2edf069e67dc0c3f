/*
 * Samples a pass at a fixed step from AOS and slips the highest point in at its place in time.
 */
#include "SkyTrack.h"

#include <cmath>

SkyTrack TrackOfPass(const Sgp4& satellite, const Station& station, const SatellitePass& pass,
                     double stepSeconds) {
    SkyTrack track;
    auto sample = [&](double t) { return SkySample{t, Observe(satellite, station, t)}; };
    track.Highest = sample(pass.HighestUnix);
    bool highestTaken = false;
    // With AOS at 0, the highest point at 25 and LOS at 48, a step of 10 gives 0, 10, 20, 25, 30,
    // 40, 48. The step must be above zero or the loop does not end.
    for (double t = pass.AosUnix; t < pass.LosUnix; t += stepSeconds) {
        if (!highestTaken && t >= pass.HighestUnix) {
            if (t > pass.HighestUnix)
                track.Samples.push_back(track.Highest);
            highestTaken = true;
        }
        track.Samples.push_back(sample(t));
    }
    if (!highestTaken)
        track.Samples.push_back(track.Highest);
    track.Samples.push_back(sample(pass.LosUnix));
    return track;
}
