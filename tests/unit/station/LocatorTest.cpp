// Maidenhead locators against centres worked out by hand: each pair narrows the longitude by
// 20, 2, 2/24, 2/240 and 2/5760 degrees and the latitude by half as much, from 180 W, 90 S.

#include "Locator.h"
#include "Station.h"
#include "StationPosition.h"

#include <gtest/gtest.h>

namespace {

// A centre is the south-west corner plus half a step of the last pair. PM95: latitude -90 + 12 x
// 10 + 5 + 0.5 = 35.5, longitude -180 + 15 x 20 + 9 x 2 + 1 = 139. Upper and lower case give the
// same centre.
TEST(Locator, CentreOfEachLengthAndTheEdgesOfTheGrid) {
    const struct {
        const char* Locator;
        double Latitude, Longitude;
    } cases[] = {
        // P = 15 fields east (120), M = 12 north (30); 9, 5; v = 21 x 5', q = 16 x 2.5'.
        {"PM95", 35.5, 139.0},
        {"PM95vq", 35.0 + 16.5 / 24, 138.0 + 21.5 / 12},
        {"pm95VQ", 35.0 + 16.5 / 24, 138.0 + 21.5 / 12},
        // J = 9 (0 E), N = 13 (40 N); 5, 8; t = 19, d = 3; 2, 5.
        {"JN58td25", 48.0 + 3.0 / 24 + 5.5 / 240, 10.0 + 19.0 / 12 + 2.5 / 120},
        {"jn58TD25", 48.0 + 3.0 / 24 + 5.5 / 240, 10.0 + 19.0 / 12 + 2.5 / 120},
        // Ten characters: the last pair steps 2/5760 degrees of longitude.
        {"JN58td25ab", 48.0 + 3.0 / 24 + 5.0 / 240 + 1.5 / 5760,
         10.0 + 19.0 / 12 + 2.0 / 120 + 1.0 / 5760},
        // South-west and north-east corners, and both sides of the antimeridian.
        {"AA00", -89.5, -179.0},
        {"AA00aa00aa", -90.0 + 0.5 / 5760, -180.0 + 1.0 / 5760},
        {"RR99", 89.5, 179.0},
        {"RR99xx99xx", 90.0 - 0.5 / 5760, 180.0 - 1.0 / 5760},
        {"AL00", 20.5, -179.0},
        {"RL90", 20.5, 179.0},
        // The equator and Greenwich meet at the corner of JJ00.
        {"JJ00aa", 0.0 + 1.0 / 48, 0.0 + 1.0 / 24},
        {"II99xx", -1.0 / 48, -1.0 / 24},
    };
    // The finest half step here is 0.5/5760, about 0.00009 degrees, so a tolerance of 1e-9 still
    // catches a corner returned in place of a centre.
    for (const auto& c : cases) {
        const GridPosition centre = LocatorCentre(QString::fromLatin1(c.Locator));
        EXPECT_NEAR(centre.LatitudeDeg, c.Latitude, 1e-9) << c.Locator;
        EXPECT_NEAR(centre.LongitudeDeg, c.Longitude, 1e-9) << c.Locator;
    }
}

TEST(Locator, OfAPosition) {
    const struct {
        double Latitude, Longitude;
        int Characters;
        const char* Locator;
    } cases[] = {
        {35.68, 139.77, 6, "PM95vq"},
        {35.68, 139.77, 4, "PM95"},
        {48.1479, 11.6042, 10, "JN58td25ml"},
        {-33.8688, 151.2093, 6, "QF56od"},
        {-90, -180, 6, "AA00aa"},
        {90, 180, 8, "RR99xx99"},
        {0, 0, 6, "JJ00aa"},
        {-0.0001, -0.0001, 6, "II99xx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocatorOf(c.Latitude, c.Longitude, c.Characters), QLatin1String(c.Locator))
            << c.Latitude << "," << c.Longitude;
    // The centre of a square is named by that square, at every length.
    for (const char* locator : {"PM95vq", "JN58td25", "RR99xx99xx", "AA00aa00aa", "KP20le"}) {
        // A centre lies half a step from each border, so rounding in the arithmetic can't tip it
        // into a neighbour. The names are spelt in the case LocatorOf writes, since the comparison
        // is exact.
        const GridPosition centre = LocatorCentre(QString::fromLatin1(locator));
        EXPECT_EQ(LocatorOf(centre.LatitudeDeg, centre.LongitudeDeg, int(strlen(locator))),
                  QLatin1String(locator));
    }
}

// The length is checked before the characters: "PM 95" is reported for its 5 characters, not for
// the space. Letters just past the range, S after R and y after x, test the limits, and the
// message quotes the character as typed.
TEST(Locator, MalformedOnesSayWhatIsWrong) {
    const struct {
        const char* Locator;
        const char* Message;
    } cases[] = {
        {"PM9", "has 3 characters; a locator has 4, 6, 8 or 10"},
        {"PM95v", "has 5 characters"},
        {"PM95vq2", "has 7 characters"},
        {"PM95vq25abc", "has 11 characters"},
        {"SM95", "\"S\" (character 1) cannot stand in the field (letters A to R)"},
        {"PS95", "\"S\" (character 2) cannot stand in the field"},
        {"PMA5", "\"A\" (character 3) cannot stand in the square (digits)"},
        {"PM95yq", "\"y\" (character 5) cannot stand in the subsquare (letters A to X)"},
        {"PM95v9", "\"9\" (character 6) cannot stand in the subsquare"},
        {"JN58tdA5", "\"A\" (character 7) cannot stand in the extended square (digits)"},
        {"JN58td25z1", "\"z\" (character 9) cannot stand in the extended subsquare"},
        {"PM 95", "has 5 characters"},
        {"PM9\xc3\xa9", "(character 4) cannot stand in the square"},
    };
    for (const auto& c : cases) {
        try {
            // UTF-8 makes the last two bytes of "PM9\xc3\xa9" one character, so that case passes
            // the length check and fails at character 4. Read as Latin-1 it would have 5
            // characters.
            LocatorCentre(QString::fromUtf8(c.Locator));
            ADD_FAILURE() << "accepted: " << c.Locator;
        } catch (const LocatorError& e) {
            // A part of the message is enough, so later cases can leave out the explanation in
            // brackets.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message)))
                << c.Locator << ": " << e.Message().toStdString();
        }
    }
}

TEST(StationPosition, DegreesOrALocatorWithAHeight) {
    const StationPosition degrees = ParseStationPosition(QStringLiteral("35.68,139.77,40"));
    EXPECT_EQ(degrees.LatitudeDeg, 35.68);
    EXPECT_EQ(degrees.HeightM, 40);
    EXPECT_TRUE(degrees.Locator.isEmpty());
    // The locator in brackets is worked out from the degrees, to six characters, although the
    // Locator field stays empty.
    EXPECT_EQ(degrees.Text(), QStringLiteral("35.6800, 139.7700, 40 m (PM95vq)"));

    // Spaces around the locator are dropped and its letters' case is put right. The position is
    // the centre of the square: 48 + 3/24 + 5.5/240 = 48.1479167.
    const StationPosition locator = ParseStationPosition(QStringLiteral(" jn58TD25 ,520"));
    EXPECT_EQ(locator.Locator, QStringLiteral("JN58td25"));
    EXPECT_NEAR(locator.LatitudeDeg, 48.1479167, 1e-6);
    EXPECT_NEAR(locator.LongitudeDeg, 11.6041667, 1e-6);
    EXPECT_EQ(locator.HeightM, 520);
    // A position given as a locator shows that locator at its own length, here eight characters.
    EXPECT_EQ(locator.Text(), QStringLiteral("48.1479, 11.6042, 520 m (JN58td25)"));

    // In turn: a height that is no number, a field too many after a locator, a locator of seven
    // characters, and a latitude past the pole. A bad locator must also surface as a StationError
    // here.
    for (const char* bad : {"PM95vq,high", "PM95vq,40,3", "PM95vx9", "91,0"}) {
        EXPECT_THROW(ParseStationPosition(QString::fromLatin1(bad)), StationError) << bad;
    }
}

} // namespace
