// The tuning arithmetic, case by case: shifts, rounding, formatting, the passband scale.
#include "Doppler.h"
#include "RegionalSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pins down the integer arithmetic of the tuning functions with tables of literal inputs and
// results; a failing row is reported and the rows after it still run. The worked example chains
// the functions in the order a correction needs them: passband centres, uplink shift, frequencies
// at the satellite, downlink shift, rounding. The formatting tests depend on shared state, the
// current regional settings, which their fixture resets after each test.
TEST(DopplerShift, IsFrequencyTimesRangeRateOverLightSpeedTruncated) {
    // The rows fix the speed of light at 300,000,000 m/s: 145,950,000 * -4500 / 300,000,000 =
    // -2189.25, cut to -2189. With 299,792,458 the same row would give -2190.
    const struct {
        const char* what;
        int64_t f;
        double rangeRate;
        int32_t shift;
    } cases[] = {
        {"uplink of the worked example, -2189.25", 145950000, -4500, -2189},
        {"downlink of the worked example, -6537.72", 435847811, -4500, -6537},
        {"truncated, not rounded: 2431.67", 145900000, 5000, 2431},
        {"negative truncates toward zero: -4351.01", 435000000, -3000.7, -4351},
        {"no range rate, no shift", 435850000, 0, 0},
        {"no frequency, no shift", 0, 7000, 0},
        {"highest frequency a radio takes", 4294967295u, 3000, 42949},
        {"an exact multiple stays exact", 300000000, 1, 1},
        {"an exact negative multiple stays exact", 300000000, -1, -1},
        // QO-100 hardly moves: a shift of a few hertz must come out to the hertz, from all 64
        // bits of a downlink above 4.29 GHz.
        {"QO-100's downlink centre, 12.238", 10489750000, 0.35, 12},
        {"QO-100's uplink centre, 2.800", 2400250000, 0.35, 2},
        {"QO-100's downlink centre approaching, -12.238", 10489750000, -0.35, -12},
        {"the highest frequency a plan holds", 40000000000, 3000, 400000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcDoppler(c.f, c.rangeRate), c.shift) << c.what;
}

TEST(DopplerShiftLimits, NonsenseRangeRatesDoNotOverflow) {
    // The product is about 1.4e13, far outside int32_t, and converting such a double straight to
    // an integer is undefined in C++. The result has to stop at the type's limits, and NaN, which
    // has no order to clamp by, has to give 0.
    EXPECT_EQ(CalcDoppler(4294967295u, 1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CalcDoppler(4294967295u, -1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CalcDoppler(145900000, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(RoundFreq, GoesToTheNearestTenHalfwayUp) {
    // Halves go up, not away from zero: 5 gives 10, but -5 gives 0 and -15 gives -10. Adding 5 and
    // dividing with C++'s truncating division would be wrong below zero: (-6 + 5) / 10 is 0, where
    // -10 is expected. The last row rounds past the 32-bit range.
    const struct {
        int64_t in, out;
    } cases[] = {
        {435854348, 435854350},
        {435854345, 435854350},
        {435854344, 435854340},
        {145900005, 145900010},
        {145900000, 145900000},
        {0, 0},
        {5, 10},
        {4, 0},
        {-4, 0},
        {-5, 0},
        {-6, -10},
        {-15, -10},
        {-16, -20},
        {-1230, -1230},
        {4294967295LL, 4294967300LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundFreq(c.in), c.out) << "RoundFreq(" << c.in << ")";
}

// The worked example end to end, as the tick computes it on an inverting transponder.
TEST(WorkedExample, UplinkStageTranslatesThroughAnInvertingTransponder) {
    const int64_t uplinkCentre = Midpoint(145900000, 146000000);
    // The downlink edges are given high to low, as they pair with the uplink's low and high ends;
    // the midpoint does not depend on the order.
    const int64_t downlinkCentre = Midpoint(435900000, 435800000);
    ASSERT_EQ(uplinkCentre, 145950000);
    ASSERT_EQ(downlinkCentre, 435850000);
    // On an inverting transponder uplink and downlink add up to a constant, so a step up on one
    // side is a step down on the other.
    const int64_t hetero = downlinkCentre + uplinkCentre;
    ASSERT_EQ(hetero, 581800000);

    const int64_t uplinkRead = 145950000;
    const int32_t uplinkShift = CalcDoppler(uplinkRead, -4500);
    // Subtracting the negative shift raises the frequency: 145,950,000 + 2189 = 145,952,189
    // reaches the satellite.
    const int64_t satellite1 = uplinkRead - uplinkShift;
    // 581,800,000 - 145,952,189 = 435,847,811, which is 2189 below the downlink centre, the mirror
    // of the uplink's 2189 above its own.
    const int64_t satellite2 = hetero - satellite1;
    const int32_t downlinkShift = CalcDoppler(satellite2, -4500);
    EXPECT_EQ(uplinkShift, -2189);
    EXPECT_EQ(satellite1, 145952189);
    EXPECT_EQ(satellite2, 435847811);
    EXPECT_EQ(downlinkShift, -6537);
    // 435,847,811 + 6537 = 435,854,348, then to the nearest ten. Rounding comes last, so that its
    // error does not enter the shifts.
    EXPECT_EQ(RoundFreq(satellite2 - downlinkShift), 435854350);
}

TEST(Midpoint, RoundsDownAndNeverOverflows) {
    // An odd sum rounds down: 4294967295 and 4294967294 give 4294967294. In the row at the int64_t
    // maximum the sum itself does not fit, so adding first and halving afterwards would overflow.
    const struct {
        int64_t a, b;
        int64_t mid;
    } cases[] = {
        {145900000, 146000000, 145950000},
        {435900000, 435800000, 435850000}, // edges in either order
        {2401000000u, 2402000000u, 2401500000LL},
        {4294967295u, 4294967295u, 4294967295LL},
        {4294967295u, 4294967294u, 4294967294LL},
        {145900000, 145900001, 145900000},
        {10489500000, 10490000000, 10489750000},
        {10489500001, 10489500000, 10489500000},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max() - 1,
         std::numeric_limits<int64_t>::max() - 1},
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Midpoint(c.a, c.b), c.mid) << c.a << " " << c.b;
}

TEST(ScalePosition, StepsThroughThePassbandAndStopsAtItsEdges) {
    // Downlink edges 435,800,000 .. 435,900,000: 50 steps of 2000 Hz.
    const int64_t lower = 435800000, unit = 2000;
    // The position is the whole number of steps above the lower edge, held within 0 to 50: 1999 Hz
    // above is still 0, 2000 Hz is 1, and 50,000 / 2000 = 25. Values outside the passband stay at
    // the nearer end.
    const struct {
        int64_t value;
        int position;
    } cases[] = {
        {435800000, 0}, {435801999, 0}, {435802000, 1},  {435850000, 25}, {435900000, 50},
        {435799999, 0}, {435700000, 0}, {435900001, 50}, {436000000, 50}, {-4000000000LL, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScalePosition(c.value, lower, unit), c.position) << c.value;
}

TEST(ScalePosition, SingleFrequencySatelliteSitsInTheMiddle) {
    // Equal edges make the step 0, which must not be divided by. The middle of the 0 to 50 scale
    // is returned whatever the value.
    EXPECT_EQ(ScalePosition(145800000, 145800000, 0), 25);
    EXPECT_EQ(ScalePosition(0, 145800000, 0), 25);
}

TEST(IsRadioFrequency, AcceptsWhatAPlanHoldsUpTo40GHz) {
    EXPECT_TRUE(IsRadioFrequency(0));
    // One more than 32 unsigned bits hold, so a narrowed parameter would turn it into 0. Both ends
    // of the range, 0 and MaxPlanHz, are themselves accepted.
    EXPECT_TRUE(IsRadioFrequency(4294967296LL));
    EXPECT_TRUE(IsRadioFrequency(10489750000LL));
    EXPECT_TRUE(IsRadioFrequency(MaxPlanHz));
    EXPECT_FALSE(IsRadioFrequency(-1));
    EXPECT_FALSE(IsRadioFrequency(MaxPlanHz + 1));
}

class FormatFreqTest : public ::testing::Test {
protected:
    // Sets the decimal mark to the other of the two characters, so that the separators never
    // coincide. SetCurrent outlasts the local `s`, hence the reset in TearDown.
    void UseSeparator(QChar separator) {
        RegionalSettings s;
        s.ThousandSeparator = separator;
        s.DecimalSeparator = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        RegionalSettings::SetCurrent(s);
    }
    void TearDown() override { RegionalSettings::ResetToSystem(); }
};

TEST_F(FormatFreqTest, GroupsThreeDigitsWithTheUsersSeparator) {
    // The sign does not count as a digit: -100000 must not become "-,100,000". The lowest int64_t
    // has no positive counterpart, so negating it before formatting would overflow.
    const struct {
        int64_t value;
        const char* comma;
        const char* dot;
    } cases[] = {
        {435850000, "435,850,000", "435.850.000"},
        {-1230, "-1,230", "-1.230"},
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {-999, "-999", "-999"},
        {-100000, "-100,000", "-100.000"},
        {4294967295LL, "4,294,967,295", "4.294.967.295"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808",
         "-9.223.372.036.854.775.808"},
    };
    UseSeparator(QLatin1Char(','));
    for (const auto& c : cases)
        EXPECT_EQ(FormatFreq(c.value), QString::fromLatin1(c.comma));
    // The same rows again in the same test: a changed separator has to take effect on the next
    // call.
    UseSeparator(QLatin1Char('.'));
    for (const auto& c : cases)
        EXPECT_EQ(FormatFreq(c.value), QString::fromLatin1(c.dot));
}

} // namespace
