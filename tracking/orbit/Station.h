#pragma once
// The operator's station on the WGS-84 ellipsoid, and what it sees of a satellite.

#include "EarthFrames.h"
#include "Errors.h"

#include <QString>

// A latitude or longitude out of range, or a position that cannot be read.
class StationError : public Error {
public:
    using Error::Error;
};

struct LookAngles {
    double AzimuthDeg = 0;   // from north through east, 0 to 360
    double ElevationDeg = 0; // above the horizon (geodetic vertical)
    double RangeKm = 0;
    double RangeRateMps = 0; // positive while the distance grows
};

class Station {
public:
    // Latitude -90 to 90 (north positive), longitude -180 to 180 (east positive), height above
    // the ellipsoid in metres. Throws StationError.
    Station(double latitudeDeg, double longitudeDeg, double heightM = 0);

    // "LAT,LON" or "LAT,LON,HEIGHT_M" in degrees and metres. Throws StationError.
    static Station Parse(const QString& text);

    double LatitudeDeg() const { return FLatitudeDeg; }
    double LongitudeDeg() const { return FLongitudeDeg; }
    double HeightM() const { return FHeightM; }
    const Vec3& Position() const { return FPosition; } // Earth-fixed, km
    const Vec3& Up() const { return FUp; }             // the geodetic vertical, a unit vector

    LookAngles Look(const EarthFixedState& satellite) const;
    // Elevation only (the pass search needs no more).
    double ElevationDeg(const Vec3& satellitePosition) const;

private:
    double FLatitudeDeg, FLongitudeDeg, FHeightM;
    Vec3 FPosition;
    // Rows of the rotation to east, north, up.
    Vec3 FEast, FNorth, FUp;
};

// Where the satellite is seen from the station at `unixSeconds`. Throws OrbitError.
LookAngles Observe(const Sgp4& satellite, const Station& station, double unixSeconds);
