#pragma once
// The elevation below which the antennas are never pointed: one minimum for the whole horizon
// and optional limits per azimuth sector, written "0-90:10,90-180:5" (compass degrees, a sector
// such as "350-20:8" wraps through north). Where sectors overlap, the higher limit holds.

#include <QString>

#include <vector>

class HorizonLimits {
public:
    struct Sector {
        double FromAzimuthDeg = 0;
        double ToAzimuthDeg = 0;
        double ElevationDeg = 0;
    };

    HorizonLimits() = default;
    explicit HorizonLimits(double minimumElevationDeg, std::vector<Sector> sectors = {});

    // Throws std::invalid_argument naming the part that is not "FROM-TO:ELEVATION".
    static std::vector<Sector> ParseSectors(const QString& text);
    QString SectorsText() const;

    double MinimumElevationDeg() const { return FMinimum; }
    const std::vector<Sector>& Sectors() const { return FSectors; }

    // The lowest elevation allowed at a compass azimuth (any value; it is taken modulo 360).
    double LimitAt(double azimuthDeg) const;

private:
    double FMinimum = 0;
    std::vector<Sector> FSectors;
};
