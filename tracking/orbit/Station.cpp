/*
 * Places an observer on the Earth and tells in which direction, how far away and how fast a
 * satellite is seen. The constructor turns latitude, longitude and height into an Earth-fixed
 * position and three local axes, once; the viewing methods then need only differences and dot
 * products. Observe links this to the orbit model: it propagates, rotates the state into
 * Earth-fixed axes for the same instant and asks the station for the angles.
 */
#include "Station.h"

#include "OrbitConstants.h"

#include <QStringList>
#include <cmath>

namespace {

// WGS-84 ellipsoid.
constexpr double EquatorialRadiusKm = 6378.137;
constexpr double Flattening = 1.0 / 298.257223563;
using orbit::DegToRad;

} // namespace

Station::Station(double latitudeDeg, double longitudeDeg, double heightM)
    : FLatitudeDeg(latitudeDeg), FLongitudeDeg(longitudeDeg), FHeightM(heightM) {
    // NaN fails every comparison and would slip through the range tests, hence the separate
    // finiteness check on each value.
    if (!std::isfinite(latitudeDeg) || latitudeDeg < -90 || latitudeDeg > 90)
        throw StationError(
            QStringLiteral("the latitude %1 is outside -90 to 90 degrees").arg(latitudeDeg));
    if (!std::isfinite(longitudeDeg) || longitudeDeg < -180 || longitudeDeg > 180)
        throw StationError(
            QStringLiteral("the longitude %1 is outside -180 to 180 degrees").arg(longitudeDeg));
    if (!std::isfinite(heightM) || heightM < -1000 || heightM > 100000)
        throw StationError(
            QStringLiteral("the height %1 m is outside -1000 to 100000 m").arg(heightM));
    const double phi = latitudeDeg * DegToRad, lambda = longitudeDeg * DegToRad;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const double e2 = Flattening * (2.0 - Flattening);
    // The distance from the surface to the polar axis along the local vertical: 6378.137 km at the
    // equator, about 6399.594 km at the poles.
    const double n = EquatorialRadiusKm / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    const double h = heightM / 1000.0;
    // The flattening shortens only the polar component: at a pole and height 0 it is 6399.594 * (1
    // - e2), about 6356.752 km.
    FPosition = {(n + h) * cosPhi * cosLambda, (n + h) * cosPhi * sinLambda,
                 (n * (1.0 - e2) + h) * sinPhi};
    // Three perpendicular unit vectors. Up is the ellipsoid's normal, which in general does not
    // pass through the Earth's centre.
    FEast = {-sinLambda, cosLambda, 0};
    FNorth = {-sinPhi * cosLambda, -sinPhi * sinLambda, cosPhi};
    FUp = {cosPhi * cosLambda, cosPhi * sinLambda, sinPhi};
}

Station Station::Parse(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        throw StationError(QStringLiteral("the position \"%1\" is not LAT,LON or LAT,LON,HEIGHT_M "
                                          "(degrees, north and east positive; metres)")
                               .arg(text));
    // The height stays 0 when only two parts are given. An empty part, as after a trailing comma,
    // is refused as not a number; ranges are left to the constructor.
    double values[3] = {0, 0, 0};
    const char* names[3] = {"latitude", "longitude", "height"};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toDouble(&ok);
        if (!ok)
            throw StationError(QStringLiteral("the %1 \"%2\" in \"%3\" is not a number")
                                   .arg(QLatin1String(names[i]), parts.at(i).trimmed(), text));
    }
    return Station(values[0], values[1], values[2]);
}

LookAngles Station::Look(const EarthFixedState& satellite) const {
    const Vec3 rho = satellite.Position - FPosition;
    const double range = std::sqrt(Dot(rho, rho));
    LookAngles look;
    // East comes first so that the angle runs clockwise from north: due east gives 90, due west
    // -90, which becomes 270.
    double azimuth = std::atan2(Dot(rho, FEast), Dot(rho, FNorth)) / DegToRad;
    if (azimuth < 0)
        azimuth += 360.0;
    look.AzimuthDeg = azimuth;
    look.ElevationDeg = std::asin(Dot(rho, FUp) / range) / DegToRad;
    look.RangeKm = range;
    // The station is at rest in these axes: the distance changes by the satellite's velocity
    // along the line of sight.
    look.RangeRateMps = Dot(rho, satellite.Velocity) / range * 1000.0;
    return look;
}

double Station::ElevationDeg(const Vec3& satellitePosition) const {
    // The same formula as in Look, so both must change together. The satellite may not be at the
    // station itself, where the distance is 0.
    const Vec3 rho = satellitePosition - FPosition;
    return std::asin(Dot(rho, FUp) / std::sqrt(Dot(rho, rho))) / DegToRad;
}

LookAngles Observe(const Sgp4& satellite, const Station& station, double unixSeconds) {
    // Seconds become minutes from the epoch: 90 s after it is 1.5, and earlier times are negative.
    const TemeState teme = satellite.Propagate((unixSeconds - satellite.EpochUnix()) / 60.0);
    return station.Look(TemeToEarthFixed(teme, unixSeconds));
}
