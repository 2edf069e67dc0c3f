// The rotator's settings in tracker.xml beside the saved station, and the park position as
// typed.

#include "RotatorSettings.h"
#include "RotatorPortLock.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Saves rotator settings to a tracker.xml in a temporary folder, loads them again and compares the
// two, then checks the wording of the settings text, the parsing of a typed park position and the
// lock that keeps a port to one holder. The settings share their file with the station, so the
// first test saves a station too and looks for it after each save. Unset optional values matter
// throughout: they fall back to the range handed to RangesOver and read as the model's own in the
// text.
TEST(RotatorSettings, SavedBesideTheStationAndReadBack) {
    TempFolder folder;
    TrackerSettings file(folder.Path() + QStringLiteral("/tracker.xml"));
    EXPECT_FALSE(RotatorSettingsFile::Load(file));
    // The station goes in before any rotator settings, so the later checks can show that saving
    // the rotator leaves it in place.
    file.SetStation({35.68, 139.77, 40, QString()});

    RotatorSettings s;
    s.Model = 603;
    s.Port = QStringLiteral("/dev/ttyUSB1");
    s.Line = {4800, 8, 2, QStringLiteral("Even"), QStringLiteral("Hardware")};
    // The minimum azimuth stays unset on purpose. RangesOver({-180, 180, 0, 90}) must then give
    // -180 from its argument and 450 from here.
    s.MaxAzimuthDeg = 450;
    s.MaxElevationDeg = 180;
    s.ToleranceDeg = 3.5;
    s.SlewDegPerSecond = 1.5;
    s.PrepositionSeconds = 90;
    s.MinimumElevationDeg = 2;
    s.HorizonSectors = QStringLiteral("0-90:10,90-180:5");
    s.Park = RotatorPosition{180, 90};
    RotatorSettingsFile::Save(file, s);

    const auto back = RotatorSettingsFile::Load(file);
    ASSERT_TRUE(back);
    // Comparing the texts covers many fields at once, but a field counts only as far as Text()
    // prints it.
    EXPECT_EQ(back->Text(), s.Text());
    const RotatorRanges r = back->RangesOver({-180, 180, 0, 90});
    EXPECT_DOUBLE_EQ(r.MinAzimuthDeg, -180);
    EXPECT_DOUBLE_EQ(r.MaxAzimuthDeg, 450);
    EXPECT_DOUBLE_EQ(r.MaxElevationDeg, 180);
    // 45 lies in the sector 0-90:10, whose 10 degrees outweigh the general minimum of 2.
    EXPECT_DOUBLE_EQ(back->Limits().LimitAt(45), 10);
    ASSERT_TRUE(file.Station());
    EXPECT_DOUBLE_EQ(file.Station()->LatitudeDeg, 35.68);

    // An override taken back gives the model's range again; the station is untouched.
    s.MaxAzimuthDeg.reset();
    s.Park.reset();
    // This save goes over the earlier one, so it must also clear the values that are now unset. If
    // the old 450 stayed in the file, the maximum below would be 450 instead of 180.
    RotatorSettingsFile::Save(file, s);
    const auto again = RotatorSettingsFile::Load(file);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->RangesOver({-180, 180, 0, 90}).MaxAzimuthDeg, 180);
    EXPECT_FALSE(again->Park);
    EXPECT_TRUE(again->Text().contains(QStringLiteral("Park: stay")));
    EXPECT_TRUE(file.Station());
}

TEST(RotatorSettings, TextReadsAsWords) {
    // The rows take the four combinations of set and unset azimuth ends. Each also checks one
    // fragment of the line settings, with the singular for 1 stop bit and the plural for 2.
    const struct {
        std::optional<double> Low, High;
        int StopBits;
        const char* Azimuth;
        const char* Line;
    } cases[] = {
        {std::nullopt, std::nullopt, 1, "Azimuth: the model's own range\n", " 1 stop bit, "},
        {-180, 450, 2, "Azimuth: -180 to 450\n", " 2 stop bits, "},
        {std::nullopt, 450, 1, "Azimuth: the model's minimum to 450\n", " 8 data bits, "},
        {0, std::nullopt, 1, "Azimuth: 0 to the model's maximum\n", "Line: 9600 baud, "},
    };
    for (const auto& c : cases) {
        RotatorSettings s;
        s.Model = 1;
        s.Line = {9600, 8, c.StopBits, QStringLiteral("None"), QStringLiteral("None")};
        s.MinAzimuthDeg = c.Low;
        s.MaxAzimuthDeg = c.High;
        const QString text = s.Text();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Azimuth))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Line))) << text.toStdString();
    }
}

TEST(RotatorSettings, ParkAsTyped) {
    // An empty result means that the antennas stay where they are. It is a valid answer, unlike
    // the malformed texts below, which throw.
    EXPECT_FALSE(ParsePark(QStringLiteral("stay")));
    EXPECT_FALSE(ParsePark(QStringLiteral(" Stay ")));
    const auto south = ParsePark(QStringLiteral("180, 90"));
    ASSERT_TRUE(south);
    EXPECT_DOUBLE_EQ(south->AzimuthDeg, 180);
    EXPECT_DOUBLE_EQ(south->ElevationDeg, 90);
    // Covers a bare word, too few and too many numbers, a second part that is no number, and
    // "nan", which many number parsers accept.
    for (const char* bad : {"north", "180", "180,90,0", "180,x", "nan,0"})
        EXPECT_THROW(ParsePark(QString::fromLatin1(bad)), std::invalid_argument) << bad;
}

} // namespace

namespace {

TEST(RotatorPortLock, SecondHolderIsToldTheRotatorIsInUse) {
    TempFolder folder;
    // Set before the first lock is made, so that the lock file lands in the temporary folder, as
    // the last check confirms.
    qputenv("XDG_RUNTIME_DIR", folder.Path().toUtf8());
    RotatorPortLock first(603, QStringLiteral("/dev/ttyUSB7"));
    ASSERT_TRUE(first.TryLock());
    EXPECT_TRUE(first.TryLock()); // taking it again is no conflict
    // Both locks live in one process, so the refusal must work between two objects and not just
    // between two programs. The first stays in scope and keeps holding the port.
    RotatorPortLock second(603, QStringLiteral("/dev/ttyUSB7"));
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(second.InUseMessage().startsWith(
        QStringLiteral("the rotator on /dev/ttyUSB7 is in use by another program")))
        << second.InUseMessage().toStdString();
    // Another port, or NET rotctl at another address, is another rotator.
    EXPECT_TRUE(RotatorPortLock(603, QStringLiteral("/dev/ttyUSB8")).TryLock());
    EXPECT_TRUE(RotatorPortLock(2, QStringLiteral("127.0.0.1:4533")).TryLock());
    EXPECT_TRUE(first.LockFileName().startsWith(folder.Path()));
}

} // namespace
