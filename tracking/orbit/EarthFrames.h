#pragma once
// From the orbit model's frame to axes fixed to the Earth. TEME shares its z axis with the
// Earth-fixed frame (polar motion left out, as an SGP4 program without Earth-orientation data
// does); the two differ by the Greenwich mean sidereal time, a turn about that axis. UT1 is
// taken to be UTC.

#include "Sgp4.h"

struct Vec3 {
    double X = 0, Y = 0, Z = 0;
};

inline Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
inline double Dot(const Vec3& a, const Vec3& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

struct EarthFixedState {
    Vec3 Position; // km
    Vec3 Velocity; // km/s, relative to the turning Earth
};

// The Earth's rotation rate, rad/s: the rate of the sidereal time below.
constexpr double EarthRotationRadPerSecond = 7.292115146706979e-5;

// Julian date of an instant given as seconds since 1970-01-01 00:00 UTC.
inline double JulianDate(double unixSeconds) {
    return unixSeconds / 86400.0 + 2440587.5;
}

// Greenwich mean sidereal time (IAU 1982), radians from 0 to 2π, at a UT1 Julian date.
double GreenwichMeanSiderealTime(double julianDateUt1);

// A TEME state at the instant `unixSeconds`, in Earth-fixed axes.
EarthFixedState TemeToEarthFixed(const TemeState& teme, double unixSeconds);
