// Pass plans against positions worked out by hand. Most passes are a straight sweep of azimuth
// in 10-degree steps, one sample a minute, under an elevation arc of peak * sin(pi * i / 12):
// at i = 3, 4, 5 the elevation is 0.707, 0.866 and 0.966 of the peak.

#include "RotatorPlan.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Start = 1'700'000'000; // 2023-11-14 22:13:20 UTC

std::vector<PassSample> Sweep(double fromAzimuth, double step, double peak, int samples = 13) {
    std::vector<PassSample> pass;
    for (int i = 0; i < samples; ++i)
        pass.push_back({Start + 60.0 * i, std::fmod(fromAzimuth + step * i + 720.0, 360.0),
                        peak * std::sin(M_PI * i / (samples - 1))});
    return pass;
}

std::vector<PassSample> Listed(std::initializer_list<std::pair<double, double>> azEl) {
    std::vector<PassSample> pass;
    for (const auto& [az, el] : azEl)
        pass.push_back({Start + 60.0 * pass.size(), az, el});
    return pass;
}

// Nearly overhead, from north-east to south-west, the azimuth swinging through the north-west
// at the top; and the same pass swinging through the south-east.
const std::vector<PassSample> ZenithViaWest =
    Listed({{30, 0}, {30, 30}, {30, 60}, {350, 85}, {250, 85}, {210, 60}, {210, 30}, {210, 0}});
const std::vector<PassSample> ZenithViaEast =
    Listed({{30, 0}, {30, 30}, {30, 60}, {70, 85}, {170, 85}, {210, 60}, {210, 30}, {210, 0}});

constexpr RotatorRanges Plain{0, 360, 0, 90};
constexpr RotatorRanges SouthStop{-180, 180, 0, 90};
constexpr RotatorRanges Overlap450{0, 450, 0, 90};
constexpr RotatorRanges HamlibDummy{-180, 450, 0, 90};
constexpr RotatorRanges PlainFlip{0, 360, 0, 180};
constexpr RotatorRanges SouthStopFlip{-180, 180, 0, 180};

struct PlanCase {
    const char* Name;
    std::vector<PassSample> Pass;
    RotatorRanges Ranges;
    AzimuthPath Path;
    double FirstAzimuth, LastAzimuth;
    bool Flipped;
    int UnwindSample = -1; // the first sample on the new side of the stop
    double UnwindFrom = 0, UnwindTo = 0;
};

TEST(RotatorPlan, PathForEachKindOfRotator) {
    // 320 to 80 through north: the compass azimuth is 0 at sample 4.
    const auto north = Sweep(320, 10, 40);
    // 140 to 260 through south: 180 at sample 4.
    const auto south = Sweep(140, 10, 40);
    const PlanCase cases[] = {
        {"north, 0-360: unwind where the pass crosses north", north, Plain, AzimuthPath::Unwind,
         320, 80, false, 4, 350, 0},
        {"north, -180-180", north, SouthStop, AzimuthPath::Direct, -40, 80, false},
        {"north, 0-450: overlap", north, Overlap450, AzimuthPath::Overlap, 320, 440, false},
        {"north, Hamlib's dummy -180-450", north, HamlibDummy, AzimuthPath::Direct, -40, 80, false},
        {"north, 0-360 with elevation to 180: flip", north, PlainFlip, AzimuthPath::Flip, 140, 260,
         true},
        {"south, 0-360", south, Plain, AzimuthPath::Direct, 140, 260, false},
        {"south, -180-180: unwind", south, SouthStop, AzimuthPath::Unwind, 140, -100, false, 4, 170,
         -180},
        {"south, 0-450", south, Overlap450, AzimuthPath::Direct, 140, 260, false},
        {"south, -180-180 with elevation to 180: flip", south, SouthStopFlip, AzimuthPath::Flip,
         -40, 80, true},
        // Counter-clockwise passes cross the stop the other way.
        {"north backwards, 0-360", Sweep(80, -10, 40), Plain, AzimuthPath::Unwind, 80, 320, false,
         9, 0, 350},
        {"north backwards, 0-450", Sweep(80, -10, 40), Overlap450, AzimuthPath::Overlap, 440, 320,
         false},
        // Overhead: 0-360 has no way round the swing but one unwind at the top; a flip keeps
        // the antennas on one side; a swing that misses the stop needs neither.
        {"zenith via west, 0-360", ZenithViaWest, Plain, AzimuthPath::Unwind, 30, 210, false, 3, 30,
         350},
        {"zenith via west, elevation to 180", ZenithViaWest, PlainFlip, AzimuthPath::Flip, 210, 30,
         true},
        {"zenith via east, 0-360", ZenithViaEast, Plain, AzimuthPath::Direct, 30, 210, false},
        {"zenith via east, elevation to 180", ZenithViaEast, PlainFlip, AzimuthPath::Direct, 30,
         210, false},
        // AOS exactly at the stop, going away from it: the rotator's own end of the range.
        {"AOS at north going west, 0-360", Sweep(0, -10, 30, 10), Plain, AzimuthPath::Direct, 360,
         270, false},
        {"AOS at south going west, -180-180", Sweep(180, 10, 30, 10), SouthStop,
         AzimuthPath::Direct, -180, -90, false},
        {"AOS at south going east, -180-180", Sweep(180, -10, 30, 10), SouthStop,
         AzimuthPath::Direct, 180, 90, false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const RotatorPlan plan = PlanPass(c.Pass, c.Ranges, HorizonLimits());
        EXPECT_EQ(plan.Path, c.Path);
        ASSERT_EQ(plan.Points.size(), c.Pass.size());
        EXPECT_NEAR(plan.Points.front().Position.AzimuthDeg, c.FirstAzimuth, 1e-9);
        EXPECT_NEAR(plan.Points.back().Position.AzimuthDeg, c.LastAzimuth, 1e-9);
        for (size_t i = 0; i < c.Pass.size(); ++i) {
            const RotatorPosition& p = plan.Points[i].Position;
            // Every commanded position points where the satellite is, inside the ranges.
            EXPECT_GE(p.AzimuthDeg, c.Ranges.MinAzimuthDeg) << i;
            EXPECT_LE(p.AzimuthDeg, c.Ranges.MaxAzimuthDeg) << i;
            const double sky = c.Flipped ? p.AzimuthDeg + 180 : p.AzimuthDeg;
            EXPECT_NEAR(std::remainder(sky - c.Pass[i].AzimuthDeg, 360.0), 0, 1e-9) << i;
            EXPECT_NEAR(p.ElevationDeg,
                        c.Flipped ? 180 - c.Pass[i].ElevationDeg : c.Pass[i].ElevationDeg, 1e-9)
                << i;
            EXPECT_EQ(plan.Points[i].FollowsPrevious, i > 0 && int(i) != c.UnwindSample) << i;
        }
        if (c.UnwindSample < 0) {
            EXPECT_TRUE(plan.Unwinds.empty());
            continue;
        }
        ASSERT_EQ(plan.Unwinds.size(), 1u);
        const UnwindStep& u = plan.Unwinds.front();
        EXPECT_DOUBLE_EQ(u.Unix, c.Pass[c.UnwindSample].Unix);
        EXPECT_DOUBLE_EQ(u.ElevationDeg, c.Pass[c.UnwindSample].ElevationDeg);
        EXPECT_NEAR(u.FromAzimuthDeg, c.UnwindFrom, 1e-9);
        EXPECT_NEAR(u.ToAzimuthDeg, c.UnwindTo, 1e-9);
    }
}

TEST(RotatorPlan, UnwindWhereTheSatelliteIsLowest) {
    // 300 to 120 through north, 15 degrees a sample, is 180 degrees: more than a 0-450 rotator
    // spans from 300. The turn back may come anywhere between 360 and 450; the lowest moment
    // there is sample 11 (465, 0.259 of the peak), not the first chance at sample 4 (0.707).
    const auto wide = Sweep(300, 15, 40);
    const RotatorPlan late = PlanPass(wide, Overlap450, HorizonLimits());
    ASSERT_EQ(late.Path, AzimuthPath::Unwind);
    ASSERT_EQ(late.Unwinds.size(), 1u);
    EXPECT_DOUBLE_EQ(late.Unwinds.front().Unix, wide[11].Unix);
    EXPECT_NEAR(late.Unwinds.front().FromAzimuthDeg, 450, 1e-9);
    EXPECT_NEAR(late.Unwinds.front().ToAzimuthDeg, 105, 1e-9);
    EXPECT_NEAR(late.Points.back().Position.AzimuthDeg, 120, 1e-9);

    // A pass that crosses once, early and low, and spans 40 degrees past it.
    const auto early = Listed({{350, 0}, {355, 3}, {5, 6}, {20, 40}, {40, 20}, {45, 0}});
    const RotatorPlan once = PlanPass(early, Plain, HorizonLimits());
    ASSERT_EQ(once.Unwinds.size(), 1u);
    EXPECT_DOUBLE_EQ(once.Unwinds.front().Unix, early[2].Unix);
    EXPECT_NE(once.Summary().indexOf(QStringLiteral("unwind at 22:15:20 UTC (elevation 6.0°), "
                                                    "355.0° to 5.0°")),
              -1)
        << once.Summary().toStdString();
}

// The plan speaks in the compass azimuths the rotator's dial shows; the rotator's own degrees
// follow only where they read otherwise.
TEST(RotatorPlan, SummaryInCompassAzimuths) {
    const struct {
        const char* What;
        std::vector<PassSample> Pass;
        RotatorRanges Ranges;
        const char* Summary;
    } cases[] = {
        {"0-360: as before", Sweep(140, 10, 40), Plain, "azimuth 140.0° to 260.0°"},
        {"south stop, through north", Sweep(320, 10, 40), SouthStop,
         "azimuth 320.0° to 80.0° (the rotator's own -40.0° to 80.0°)"},
        {"0-450, through the overlap", Sweep(320, 10, 40), Overlap450,
         "azimuth 320.0° to 80.0° through the overlap (the rotator's own 320.0° to 440.0°)"},
        {"0-450, unwound", Sweep(300, 15, 40), Overlap450,
         "unwind at 22:24:20 UTC (elevation 10.4°), 90.0° to 105.0° (the rotator's own 450.0° "
         "to 105.0°)"},
        {"flip on a south stop, through south", Sweep(140, 10, 40), SouthStopFlip,
         "flip (azimuth + 180°, elevation 180° - el), azimuth 320.0° to 80.0° (the rotator's own "
         "-40.0° to 80.0°)"},
    };
    for (const auto& c : cases) {
        const QString summary = PlanPass(c.Pass, c.Ranges, HorizonLimits()).Summary();
        EXPECT_EQ(summary, QString::fromUtf8(c.Summary)) << c.What;
        EXPECT_FALSE(summary.contains(QRegularExpression(QStringLiteral("azimuth -"))));
    }
    const struct {
        double Rotator;
        const char* Compass;
        const char* Dial;
    } azimuths[] = {
        {-12.4, "347.6°", "347.6° (the rotator's own -12.4°)"},
        {347.6, "347.6°", "347.6°"},
        {440, "80.0°", "80.0° (the rotator's own 440.0°)"},
        {-180, "180.0°", "180.0° (the rotator's own -180.0°)"},
        {359.99, "0.0°", "0.0° (the rotator's own 360.0°)"},
        {0, "0.0°", "0.0°"},
    };
    for (const auto& a : azimuths) {
        EXPECT_EQ(CompassDegrees(a.Rotator), QString::fromUtf8(a.Compass)) << a.Rotator;
        EXPECT_EQ(DialAzimuthText(a.Rotator), QString::fromUtf8(a.Dial)) << a.Rotator;
    }
    EXPECT_EQ(OverlapExplanation(Overlap450),
              QStringLiteral("Rotator: \"through the overlap\" means that this rotator, which "
                             "turns from 0.0° to 450.0°, more than a full circle, follows the "
                             "pass on past its own 360.0° (compass 0.0°) instead of turning back "
                             "the long way round."));
}

TEST(RotatorPlan, HorizonLimitsDecideWhatIsPointedAt) {
    // 60 to 150 in 10-degree steps under 20 * sin(pi * i / 9): 0, 6.84, 12.86, 17.32, 19.70,
    // 19.70, 17.32, 12.86, 6.84, 0. Behind the 10-degree roof up to 90 the pass is taken from
    // sample 2 (80, 12.86); under the 5-degree tree beyond it, until sample 8 (140, 6.84).
    const auto pass = Sweep(60, 10, 20, 10);
    const HorizonLimits limits(0, HorizonLimits::ParseSectors(QStringLiteral("0-90:10,90-180:5")));
    const RotatorPlan plan = PlanPass(pass, Plain, limits);
    EXPECT_EQ(plan.Path, AzimuthPath::Direct);
    ASSERT_EQ(plan.Points.size(), 7u);
    EXPECT_DOUBLE_EQ(plan.PointingFromUnix(), pass[2].Unix);
    EXPECT_DOUBLE_EQ(plan.PointingToUnix(), pass[8].Unix);
    EXPECT_NEAR(plan.Preposition.AzimuthDeg, 80, 1e-9);
    EXPECT_DOUBLE_EQ(plan.Preposition.ElevationDeg, 10);

    // Before, the antennas wait where the pass will cross the limit; between two samples they
    // follow it; after LOS they stay at the last point.
    const struct {
        double Unix, Azimuth, Elevation;
    } targets[] = {
        {Start - 600, 80, 10},
        {pass[1].Unix, 80, 10},
        {pass[2].Unix, 80, pass[2].ElevationDeg},
        {pass[3].Unix + 30, 95, (pass[3].ElevationDeg + pass[4].ElevationDeg) / 2},
        {pass[9].Unix + 600, 140, pass[8].ElevationDeg},
    };
    for (const auto& t : targets) {
        const RotatorPosition p = plan.TargetAt(t.Unix);
        EXPECT_NEAR(p.AzimuthDeg, t.Azimuth, 1e-9) << t.Unix - Start;
        EXPECT_NEAR(p.ElevationDeg, t.Elevation, 1e-9) << t.Unix - Start;
    }

    // A pass that dips behind a sector mid-way is waited for where it comes out again.
    const auto dip = Listed({{100, 20}, {110, 20}, {120, 4}, {130, 4}, {140, 20}});
    const RotatorPlan gap = PlanPass(
        dip, Plain, HorizonLimits(0, HorizonLimits::ParseSectors(QStringLiteral("115-135:8"))));
    ASSERT_EQ(gap.Points.size(), 3u);
    EXPECT_FALSE(gap.Points[2].FollowsPrevious);
    EXPECT_NEAR(gap.TargetAt(dip[2].Unix).AzimuthDeg, 140, 1e-9);

    // Never above the limit: nothing is pointed at, the antennas stay.
    const RotatorPlan low = PlanPass(Sweep(200, 5, 8), Plain, HorizonLimits(10));
    EXPECT_EQ(low.Path, AzimuthPath::BelowLimits);
    EXPECT_FALSE(low.PointsAnywhere());
    EXPECT_EQ(low.Summary(),
              QStringLiteral("the pass stays below the horizon limits: the antennas stay"));
}

TEST(RotatorPlan, PrepositionOfAFlipLooksDownTheOtherSide) {
    const RotatorPlan plan = PlanPass(Sweep(320, 10, 40), PlainFlip, HorizonLimits(5));
    ASSERT_EQ(plan.Path, AzimuthPath::Flip);
    EXPECT_NEAR(plan.Preposition.AzimuthDeg, 150, 1e-9); // sample 1 at 330 is the first above 5
    EXPECT_DOUBLE_EQ(plan.Preposition.ElevationDeg, 175);
}

TEST(RotatorPlan, NearestStartOnAWideRotator) {
    // 10 to 50 fits a 0-450 rotator at 10 and at 370: the antennas standing at 400 take 370.
    const auto pass = Sweep(10, 5, 30, 9);
    EXPECT_NEAR(PlanPass(pass, Overlap450, HorizonLimits(), 400).Points.front().Position.AzimuthDeg,
                370, 1e-9);
    EXPECT_NEAR(PlanPass(pass, Overlap450, HorizonLimits(), 90).Points.front().Position.AzimuthDeg,
                10, 1e-9);
}

} // namespace
