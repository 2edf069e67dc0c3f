/*
 * Converts between grid locators and degrees. Both directions walk the same table of pairs, from
 * the coarsest to the finest, and work with offsets from the south-west corner at latitude -90,
 * longitude -180. LocatorCentre adds up steps and ends at the middle of the last square; LocatorOf
 * takes steps away from the offset and carries the remainder into the next pair.
 */
#include "Locator.h"

#include "QuotedInput.h"

#include <algorithm>
#include <cmath>

namespace {

// One pair of characters: its alphabet and the span of one step, in degrees of longitude
// (latitude spans half as much).
struct Pair {
    char First;
    int Steps;
    double LongitudeSpanDeg;
    const char* What;
};

// Indexed by character position / 2, so the order matters. Steps times span gives the span of the
// pair before: 24 * 2/24 = 2 degrees, the width of a square.
constexpr Pair Pairs[] = {
    {'A', 18, 20.0, "field (letters A to R)"},
    {'0', 10, 2.0, "square (digits)"},
    {'A', 24, 2.0 / 24, "subsquare (letters A to X)"},
    {'0', 10, 2.0 / 240, "extended square (digits)"},
    {'A', 24, 2.0 / 5760, "extended subsquare (letters A to X)"},
};

int StepOf(QChar c, const Pair& pair) {
    // A character outside ASCII becomes 0, which lies below both 'A' and '0' and so ends as -1.
    const char upper = char(c.toUpper().unicode() < 128 ? c.toUpper().unicode() : 0);
    const int step = upper - pair.First;
    return step >= 0 && step < pair.Steps ? step : -1;
}

} // namespace

bool LooksLikeLocator(const QString& text) {
    // Degrees begin with a digit, a sign or a point; a locator with its field letter.
    const QString t = text.trimmed();
    return !t.isEmpty() && t.at(0).unicode() < 128 && t.at(0).isLetter();
}

GridPosition LocatorCentre(const QString& locator) {
    const QString text = locator.trimmed();
    if (text.size() != 4 && text.size() != 6 && text.size() != 8 && text.size() != 10)
        throw LocatorError(QStringLiteral("the locator %1 has %2 characters; a locator has "
                                          "4, 6, 8 or 10 (PM95, PM95vq, JN58td25)")
                               .arg(QuotedInput(text))
                               .arg(text.size()));
    double longitude = -180, latitude = -90;
    double spanDeg = 0;
    for (int i = 0; i < text.size(); i += 2) {
        const Pair& pair = Pairs[i / 2];
        for (int k = 0; k < 2; ++k) {
            const QChar c = text.at(i + k);
            const int step = StepOf(c, pair);
            if (step < 0)
                throw LocatorError(QStringLiteral("the locator %1: %2 (character %3) "
                                                  "cannot stand in the %4")
                                       .arg(QuotedInput(text), QuotedInput(QString(c)))
                                       .arg(i + k + 1)
                                       .arg(QLatin1String(pair.What)));
            if (k == 0)
                longitude += step * pair.LongitudeSpanDeg;
            else
                latitude += step * pair.LongitudeSpanDeg / 2;
        }
        spanDeg = pair.LongitudeSpanDeg;
    }
    // Latitude spans half of spanDeg, so half a square is a quarter of it. "PM95" has its corner
    // at 35, 138 and gives 35.5, 139.
    return {latitude + spanDeg / 4, longitude + spanDeg / 2};
}

QString LocatorOf(double latitudeDeg, double longitudeDeg, int characters) {
    // Odd counts are rounded down to whole pairs, then kept in range: 7 gives 6, 3 gives 4.
    characters = std::clamp(characters / 2 * 2, 4, 10);
    // Offsets from the south-west corner of the grid, kept inside it.
    double longitude = std::clamp(longitudeDeg + 180, 0.0, 360.0);
    double latitude = std::clamp(latitudeDeg + 90, 0.0, 180.0);
    QString text;
    for (int i = 0; i < characters; i += 2) {
        const Pair& pair = Pairs[i / 2];
        const double lonSpan = pair.LongitudeSpanDeg, latSpan = pair.LongitudeSpanDeg / 2;
        // A tiny margin keeps a position on a line from rounding into the square beyond it.
        const int lonStep = std::min(int(std::floor(longitude / lonSpan + 1e-9)), pair.Steps - 1);
        const int latStep = std::min(int(std::floor(latitude / latSpan + 1e-9)), pair.Steps - 1);
        // The margin can lift a step just past the offset; max() keeps the remainder from going
        // below zero.
        longitude = std::max(0.0, longitude - lonStep * lonSpan);
        latitude = std::max(0.0, latitude - latStep * latSpan);
        const bool lower = i == 4 || i == 8;
        QChar lonChar(pair.First + lonStep), latChar(pair.First + latStep);
        text += lower ? lonChar.toLower() : lonChar;
        text += lower ? latChar.toLower() : latChar;
    }
    return text;
}
