#pragma once
// The rotator's settings in tracker.xml, section /Rotator: Model (Hamlib's number), Port,
// BaudRate, DataBits, StopBits, Parity, Handshake, MinAzimuth, MaxAzimuth, MinElevation,
// MaxElevation (each only where it overrides the model's range), Tolerance, Slew (deg/s),
// Preposition (s), MinimumElevation, HorizonLimits ("0-90:10,90-180:5"), Park ("stay" or
// "AZ,EL"). Numbers in the C format, as the station's.

#include "HamlibRotator.h"
#include "HorizonLimits.h"
#include "RotatorMover.h"
#include "TrackerSettings.h"

#include <optional>

struct RotatorSettings {
    int Model = 0;
    QString Port;
    RotatorLine Line;
    std::optional<double> MinAzimuthDeg, MaxAzimuthDeg, MinElevationDeg, MaxElevationDeg;
    double ToleranceDeg = 2;
    double SlewDegPerSecond = 3;
    double PrepositionSeconds = 120;
    double MinimumElevationDeg = 0;
    QString HorizonSectors;
    std::optional<RotatorPosition> Park; // nothing: "stay"

    // The model's ranges with the settings' overrides.
    RotatorRanges RangesOver(const RotatorRanges& model) const;
    MoverSettings Mover() const;
    // Throws std::invalid_argument for sectors that do not read.
    HorizonLimits Limits() const;
    // One "Name: value" line each, for `velmora-tracker rotator`.
    QString Text() const;
};

// "stay", or "AZ,EL" in degrees. Throws std::invalid_argument.
std::optional<RotatorPosition> ParsePark(const QString& text);
QString ParkText(const std::optional<RotatorPosition>& park);

class RotatorSettingsFile {
public:
    // Nothing when no rotator is saved. Throws std::invalid_argument naming a key whose
    // value does not read.
    static std::optional<RotatorSettings> Load(const TrackerSettings& file);
    // Re-reads the file under its lock and replaces only the /Rotator section.
    static void Save(TrackerSettings& file, const RotatorSettings& settings);
};
