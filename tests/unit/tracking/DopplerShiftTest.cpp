// The corrections tuning applies, as the Tracking window and the terminal tracker show them.
#include "DopplerShift.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DopplerCorrection, TxFollowsTheShiftAndRxOpposesIt) {
    // Approaching at 6733 m/s: FO-29's uplink centre is sent 3.275 kHz low, its downlink heard
    // 9.781 kHz high; receding, the other way round.
    EXPECT_EQ(TxCorrection(145950000, -6733), CalcDoppler(145950000, -6733));
    EXPECT_EQ(TxCorrection(145950000, -6733), -3275);
    EXPECT_EQ(RxCorrection(435850000, -6733), 9781);
    EXPECT_EQ(TxCorrection(145950000, 6733), 3275);
    EXPECT_EQ(RxCorrection(435850000, 6733), -9781);
    // The lowest clamped shift negated still fits.
    EXPECT_EQ(RxCorrection(4294967295u, -1e12), -int64_t(std::numeric_limits<int32_t>::min()));
}

TEST(DopplerCorrection, KilohertzToTheHertzWithItsSign) {
    const struct {
        int64_t Hz;
        const char* Text;
    } cases[] = {
        {-3278, "-3.278 kHz"}, {9790, "+9.790 kHz"},
        {0, "0.000 kHz"},      {7, "+0.007 kHz"},
        {-40, "-0.040 kHz"},   {-123456, "-123.456 kHz"},
        {1000, "+1.000 kHz"},  {2147483648, "+2147483.648 kHz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectionKhzText(c.Hz), QString::fromUtf8(c.Text)) << c.Hz;
    EXPECT_EQ(CorrectionKhzText(-3278, QChar(0x2212)), QStringLiteral("\u22123.278 kHz"));
}

} // namespace
