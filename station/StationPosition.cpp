/*
 * Turns the operator's text into a position and a position back into text. The part before the
 * first comma decides the reading: a locator is resolved here to its square's centre, anything
 * else goes to Station::Parse. Both ways end in the same check through Observer(), and failures
 * found here are thrown as StationError.
 */
#include "StationPosition.h"

#include "Locator.h"
#include "QuotedInput.h"
#include "Station.h"

#include <QStringList>

namespace {

// The whole number must convert, in the C format: "40.5" passes, while "40 m" or the empty text
// after "PM95vq," throws. `whole` serves only the message.
double HeightOf(const QString& text, const QString& whole) {
    bool ok = false;
    const double height = text.trimmed().toDouble(&ok);
    if (!ok)
        throw StationError(QStringLiteral("the height %1 in %2 is not a number")
                               .arg(QuotedInput(text.trimmed()), QuotedInput(whole)));
    return height;
}

// Field and extended-square letters upper case, subsquare letters lower case, as operators
// write them.
QString RegularCase(const QString& locator) {
    QString text = locator.trimmed().toUpper();
    // Counted from 0, so "pm95VQ" becomes "PM95vq". Shorter locators end before some of these
    // places, hence the size check.
    for (const int i : {4, 5, 8, 9}) {
        if (i < text.size())
            text[i] = text.at(i).toLower();
    }
    return text;
}

} // namespace

QString StationPosition::ShownLocator() const {
    return Locator.isEmpty() ? LocatorOf(LatitudeDeg, LongitudeDeg, 6) : Locator;
}

QString StationPosition::Text() const {
    return QStringLiteral("%1, %2, %3 m (%4)")
        .arg(LatitudeDeg, 0, 'f', 4)
        .arg(LongitudeDeg, 0, 'f', 4)
        .arg(HeightM, 0, 'f', 0)
        .arg(ShownLocator());
}

StationPosition ParseStationPosition(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    StationPosition position;
    // split() gives at least one part even for empty text, so first() is valid here.
    if (LooksLikeLocator(parts.first())) {
        if (parts.size() > 2)
            throw StationError(QStringLiteral("the position %1 is not LOCATOR or "
                                              "LOCATOR,HEIGHT_M")
                                   .arg(QuotedInput(text)));
        try {
            const GridPosition centre = LocatorCentre(parts.first());
            position.LatitudeDeg = centre.LatitudeDeg;
            position.LongitudeDeg = centre.LongitudeDeg;
        } catch (const LocatorError& e) {
            throw StationError(e.Message());
        }
        position.Locator = RegularCase(parts.first());
        // Without a second part the height stays 0.
        if (parts.size() == 2)
            position.HeightM = HeightOf(parts.at(1), text);
    } else {
        const Station station = Station::Parse(text);
        position.LatitudeDeg = station.LatitudeDeg();
        position.LongitudeDeg = station.LongitudeDeg();
        position.HeightM = station.HeightM();
    }
    // The ranges and the height are checked as for any station.
    position.Observer();
    return position;
}
