#pragma once
// Maidenhead grid locators (the "QTH locator" of amateur radio): a field of two letters A to R
// (20 degrees of longitude, 10 of latitude), a square of two digits, a subsquare of two letters
// A to X, an extended square of two digits and an extended subsquare of two letters A to X.
// Each pair holds the longitude first, then the latitude.

#include "Errors.h"

#include <QString>

// A locator that is not one: the message says what is wrong with it.
class LocatorError : public Error {
public:
    using Error::Error;
};

struct GridPosition {
    double LatitudeDeg = 0;
    double LongitudeDeg = 0;
};

// True when `text` begins as a locator does, with a letter: what decides between a locator
// and "LAT,LON" where either may be typed.
bool LooksLikeLocator(const QString& text);

// The centre of the square `locator` names (4, 6, 8 or 10 characters, letter case ignored).
// Throws LocatorError.
GridPosition LocatorCentre(const QString& locator);

// The locator of `characters` (4, 6, 8 or 10) holding the position, field letters upper case,
// subsquare letters lower case ("PM95vq"). Latitude -90 to 90, longitude -180 to 180; the
// north pole and the antimeridian at +180 fall into the last square.
QString LocatorOf(double latitudeDeg, double longitudeDeg, int characters = 6);
