/*
 * Works out the lowest elevation allowed at an azimuth, from a general minimum and sectors that
 * can raise it. ParseSectors turns text such as "350-20:15" into sectors and SectorsText writes
 * them in that form. Sectors are kept in compass degrees, so LimitAt first brings its azimuth into
 * the same circle.
 */
#include "HorizonLimits.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

double Compass(double azimuthDeg) {
    // fmod keeps the sign, hence the step below: -10 becomes 350, while 370 becomes 10.
    const double a = std::fmod(azimuthDeg, 360.0);
    return a < 0 ? a + 360.0 : a;
}

bool Contains(const HorizonLimits::Sector& s, double compassDeg) {
    // Both ends belong to the sector. FROM greater than TO means it runs through north: 350 to 20
    // holds 355 and 10 but not 180.
    if (s.FromAzimuthDeg <= s.ToAzimuthDeg)
        return compassDeg >= s.FromAzimuthDeg && compassDeg <= s.ToAzimuthDeg;
    return compassDeg >= s.FromAzimuthDeg || compassDeg <= s.ToAzimuthDeg;
}

double ParseNumber(const QString& text, const QString& part) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw std::invalid_argument(
            QStringLiteral("horizon limit \"%1\" is not FROM-TO:ELEVATION in degrees")
                .arg(part)
                .toStdString());
    return value;
}

} // namespace

HorizonLimits::HorizonLimits(double minimumElevationDeg, std::vector<Sector> sectors)
    : FMinimum(minimumElevationDeg), FSectors(std::move(sectors)) {}

std::vector<HorizonLimits::Sector> HorizonLimits::ParseSectors(const QString& text) {
    std::vector<Sector> sectors;
    for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        const int colon = part.indexOf(QLatin1Char(':'));
        // The dash that separates the two azimuths is the first one after a digit, so a
        // sector may not start at a negative azimuth by accident of parsing: "-10-20" is read
        // as an error below (azimuths are compass degrees 0 to 360).
        const int dash = colon < 0 ? -1 : part.left(colon).indexOf(QLatin1Char('-'), 1);
        const auto bad = [&] {
            return std::invalid_argument(
                QStringLiteral("horizon limit \"%1\" is not FROM-TO:ELEVATION in degrees")
                    .arg(part)
                    .toStdString());
        };
        if (colon < 0 || dash < 0)
            throw bad();
        Sector s;
        s.FromAzimuthDeg = ParseNumber(part.left(dash), part);
        s.ToAzimuthDeg = ParseNumber(part.mid(dash + 1, colon - dash - 1), part);
        s.ElevationDeg = ParseNumber(part.mid(colon + 1), part);
        // FROM greater than TO is no error here, as Contains reads it as a sector through north.
        if (s.FromAzimuthDeg < 0 || s.FromAzimuthDeg > 360 || s.ToAzimuthDeg < 0 ||
            s.ToAzimuthDeg > 360 || s.ElevationDeg < -90 || s.ElevationDeg > 90)
            throw bad();
        sectors.push_back(s);
    }
    return sectors;
}

QString HorizonLimits::SectorsText() const {
    QStringList parts;
    for (const Sector& s : FSectors)
        parts << QStringLiteral("%1-%2:%3")
                     .arg(s.FromAzimuthDeg, 0, 'g', 10)
                     .arg(s.ToAzimuthDeg, 0, 'g', 10)
                     .arg(s.ElevationDeg, 0, 'g', 10);
    return parts.join(QLatin1Char(','));
}

double HorizonLimits::LimitAt(double azimuthDeg) const {
    const double compass = Compass(azimuthDeg);
    double limit = FMinimum;
    // Overlapping sectors give the highest limit, and none goes below the minimum. With minimum 5
    // and sectors 350-20:15 and 0-90:10, azimuth 10 gives 15, 50 gives 10 and 180 gives 5.
    for (const Sector& s : FSectors)
        if (Contains(s, compass))
            limit = std::max(limit, s.ElevationDeg);
    return limit;
}
