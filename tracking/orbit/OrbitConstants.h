#pragma once
// Constants shared by the orbit models (SGP4 and its deep-space part) and the station's
// geometry.

#include <cmath>

namespace orbit {

constexpr double TwoPi = 2.0 * M_PI;
constexpr double DegToRad = M_PI / 180.0;

// WGS-72, the constants the models' mean elements were fitted with.
constexpr double Wgs72EarthRadiusKm = 6378.135;
constexpr double Wgs72Mu = 398600.8; // km³/s²
// Square root of mu in earth radii³ per minute².
inline const double Ke =
    60.0 / std::sqrt(Wgs72EarthRadiusKm * Wgs72EarthRadiusKm * Wgs72EarthRadiusKm / Wgs72Mu);

} // namespace orbit
