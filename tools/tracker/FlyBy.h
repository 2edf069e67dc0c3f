#pragma once
// A satellite flying past the station in a straight line at constant speed: the simplest pass
// that has the shape of a real one. The range rate runs from nearly minus the speed (coming
// straight in) through zero at the closest point to nearly plus the speed (going away).

// Range rate in metres per second, `secondsFromClosest` seconds after the closest point
// (negative before it). The distance is sqrt(d² + (v·t)²), so its rate is v²·t / distance.
double FlyByRangeRate(double closestKm, double speedKms, double secondsFromClosest);

// One pass sampled once a second, the closest point in the middle.
struct FlyByPass {
    double ClosestKm = 0;
    double SpeedKms = 0;
    int DurationSeconds = 0;

    // Samples at 0, 1, ... DurationSeconds seconds after the start.
    int SampleCount() const { return DurationSeconds + 1; }
    double SecondsFromClosest(int sample) const { return sample - DurationSeconds / 2.0; }
    double RangeRate(int sample) const {
        return FlyByRangeRate(ClosestKm, SpeedKms, SecondsFromClosest(sample));
    }
};
