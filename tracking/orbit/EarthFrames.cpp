#include "EarthFrames.h"

#include <cmath>

double GreenwichMeanSiderealTime(double julianDateUt1) {
    // Seconds of sidereal time; T in Julian centuries of UT1 from J2000.0.
    const double t = (julianDateUt1 - 2451545.0) / 36525.0;
    const double seconds = 67310.54841 + (876600.0 * 3600.0 + 8640184.812866) * t +
                           0.093104 * t * t - 6.2e-6 * t * t * t;
    double angle = std::fmod(seconds * (2.0 * M_PI / 86400.0), 2.0 * M_PI);
    if (angle < 0)
        angle += 2.0 * M_PI;
    return angle;
}

EarthFixedState TemeToEarthFixed(const TemeState& teme, double unixSeconds) {
    const double theta = GreenwichMeanSiderealTime(JulianDate(unixSeconds));
    const double c = std::cos(theta), s = std::sin(theta);
    const double* r = teme.Position;
    const double* v = teme.Velocity;
    EarthFixedState fixed;
    fixed.Position = {c * r[0] + s * r[1], -s * r[0] + c * r[1], r[2]};
    // The axes turn with the Earth: take away ω × r.
    const double w = EarthRotationRadPerSecond;
    fixed.Velocity = {c * v[0] + s * v[1] + w * fixed.Position.Y,
                      -s * v[0] + c * v[1] - w * fixed.Position.X, v[2]};
    return fixed;
}
