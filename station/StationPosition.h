#pragma once
// The operator's station as it is typed and saved: latitude and longitude in degrees or a
// Maidenhead locator, and the height.

#include "Station.h"

#include <QString>

struct StationPosition {
    double LatitudeDeg = 0;  // north positive
    double LongitudeDeg = 0; // east positive
    double HeightM = 0;      // above the WGS-84 ellipsoid
    // The locator typed ("PM95vq"), its letter case made regular; empty when degrees were typed.
    QString Locator;

    // The locator to show beside the degrees: the one typed, else the 6-character square of
    // the degrees.
    QString ShownLocator() const;
    // "35.6800, 139.7700, 40 m (PM95vq)".
    QString Text() const;
    // The station the orbit code observes from. Throws StationError for degrees or a height out
    // of range, as a hand-edited file may hold.
    Station Observer() const { return Station(LatitudeDeg, LongitudeDeg, HeightM); }
};

// "LAT,LON", "LAT,LON,HEIGHT_M", "LOCATOR" or "LOCATOR,HEIGHT_M" (the centre of the square).
// Throws StationError (Station.h) saying what is wrong, a malformed locator included.
StationPosition ParseStationPosition(const QString& text);
