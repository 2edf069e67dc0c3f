// Reading element files: the fields of a set, the file's forms, and every kind of bad line
// named by its line number.

#include "TwoLineElements.h"

#include <gtest/gtest.h>

namespace {

// Checks how a two-line set is turned into numbers. This genuine pair feeds the first test as it
// stands, and the second test edits a copy of its first line, so any change here shifts the
// expected values and checksums in both. Alpha-5 numbers are tested on their own and then inside a
// full set.
const QString IssLine1 =
    QStringLiteral("1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927");
const QString IssLine2 =
    QStringLiteral("2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");

TEST(TwoLineElements, FieldsOfASet) {
    const TwoLineElements set = ParseTwoLines(IssLine1, IssLine2);
    EXPECT_EQ(set.CatalogNumber, 25544);
    // 2008, day 264.51782528: 2008-09-20 12:25:40.104 UTC.
    EXPECT_NEAR(set.EpochUnix, 1221913540.104, 1e-3);
    // The field -11606-4 has an implied decimal point and a power of ten at its end, giving
    // -0.11606e-4.
    EXPECT_NEAR(set.BStar, -0.11606e-4, 1e-12);
    EXPECT_DOUBLE_EQ(set.InclinationDeg, 51.6416);
    EXPECT_DOUBLE_EQ(set.RightAscensionDeg, 247.4627);
    EXPECT_DOUBLE_EQ(set.Eccentricity, 0.0006703);
    EXPECT_DOUBLE_EQ(set.ArgumentOfPerigeeDeg, 130.5360);
    EXPECT_DOUBLE_EQ(set.MeanAnomalyDeg, 325.0288);
    // The field ends after eight decimals; the 56353 that follows without a blank is the
    // revolution count, and the last 7 the checksum.
    EXPECT_DOUBLE_EQ(set.MeanMotionRevPerDay, 15.72125391);
    EXPECT_EQ(set.DisplayName(), QStringLiteral("25544"));
}

TEST(TwoLineElements, YearsBefore57AreThisCentury) {
    QString line1 = IssLine1;
    line1.replace(18, 2, QStringLiteral("56"));
    // Digits 0 and 8 became 5 and 6, raising the sum by 3, so the final digit goes from 7 to 0.
    line1[68] = QLatin1Char('0'); // the checksum of the changed line
    // 2056-09-20 12:25:40.104 UTC.
    EXPECT_NEAR(ParseTwoLines(line1, IssLine2).EpochUnix, 2736678340.104, 1e-3);
}

TEST(TwoLineElements, Alpha5CatalogueNumbers) {
    const struct {
        const char* Field;
        int Number;
    } cases[] = {
        {"A0000", 100000}, {"A0001", 100001}, {"H9999", 179999}, {"J0000", 180000},
        {"N9999", 229999}, {"P0000", 230000}, {"Z9999", 339999}, {"I0000", 0},
        {"O1234", 0},      {"a0000", 0},      {"A000", 0},       {"A00B0", 0},
        {"25544", 0},      {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Alpha5Number(QLatin1String(c.Field)), c.Number) << c.Field;

    // A letter counts nothing in the checksum, as a blank.
    const TwoLineElements set = ParseTwoLines(
        QStringLiteral("1 A0321U 26083F   26348.29181713  .00002231  00000-0  10762-3 0  9997"),
        QStringLiteral("2 A0321  97.4105  63.5079 0011450  95.3110 264.9409 15.19236840 22034"));
    EXPECT_EQ(set.CatalogNumber, 100321);
    EXPECT_EQ(set.ObjectId, QStringLiteral("2026-083F"));
    EXPECT_EQ(set.DisplayName(), QStringLiteral("100321"));
}

} // namespace
