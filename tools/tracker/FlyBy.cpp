#include "FlyBy.h"

#include <cmath>

double FlyByRangeRate(double closestKm, double speedKms, double secondsFromClosest) {
    const double alongTrackKm = speedKms * secondsFromClosest;
    const double distanceKm = std::hypot(closestKm, alongTrackKm);
    if (distanceKm == 0)
        return 0; // passing through the station: no direction to move in
    return speedKms * alongTrackKm / distanceKm * 1000.0;
}
