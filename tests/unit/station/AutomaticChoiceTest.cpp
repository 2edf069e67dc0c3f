// Automatic's pick among the ticked satellites: the pass under way, the higher of two, never a
// switch in the middle of a pass, then the next to rise.

#include "AutomaticChoice.h"

#include <gtest/gtest.h>

namespace {

// Builds passes with made-up times and asks AutomaticChoice which satellite to follow at a given
// moment. The choice depends on the ticked passes, the name followed so far and the time, and
// comes back as a name, empty when there is none. The helper puts the highest point midway, so a
// pass from 100 to 700 peaks at 400.
ComingPass Pass(const char* name, double aos, double los, double highest) {
    ComingPass pass;
    pass.Satellite = QString::fromLatin1(name);
    pass.InCatalogue = true;
    pass.Pass = {aos, (aos + los) / 2, highest, los};
    return pass;
}

} // namespace

TEST(AutomaticChoiceTest, PicksThePassUnderWayTheHigherOfTwoAndKeepsItUntilLos) {
    // A: 100-700, up to 20°; B: 400-1000, up to 70°; C: 2000-2600, up to 40°; D: 1500-1800.
    const std::vector<ComingPass> ticked{Pass("A", 100, 700, 20), Pass("B", 400, 1000, 70),
                                         Pass("C", 2000, 2600, 40), Pass("D", 1500, 1800, 10)};
    // The followed name counts only while its own pass lasts. At 500 both A and B are up: with
    // none followed B wins by 70° to 20°, but with A followed A stays. At 1100 D is next because
    // it rises at 1500, before C at 2000, although C is listed first and climbs higher.
    const struct {
        const char* Label;
        double Now;
        const char* Followed;
        const char* Expected;
    } cases[] = {
        {"nothing up: the next to rise", 0, "", "A"},
        {"one up", 200, "", "A"},
        {"two up, none followed: the higher pass", 500, "", "B"},
        {"two up: no switch in the middle of A's pass", 500, "A", "A"},
        {"A has set: B, which is still up", 750, "A", "B"},
        {"all set: the next to rise, even if lower", 1100, "B", "D"},
        {"followed one not ticked any more and set", 1900, "X", "C"},
        {"after the last pass: none", 3000, "C", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(AutomaticChoice(ticked, QString::fromLatin1(c.Followed), c.Now),
                  QString::fromLatin1(c.Expected));
    }
}

TEST(AutomaticChoiceTest, ASatelliteAlwaysInSightCountsAsUpAtItsElevationNow) {
    ComingPass geo;
    geo.Satellite = QStringLiteral("QO-100");
    // No rise or set time is given; the presence alone marks it as up, and its elevation now is
    // what gets compared.
    geo.Presence = SkyPresence::AlwaysVisible;
    geo.Now.ElevationDeg = 25;
    const std::vector<ComingPass> ticked{geo, Pass("A", 100, 700, 60), Pass("B", 100, 700, 10)};
    // At 50 neither A nor B has risen, so the satellite in sight wins.
    EXPECT_EQ(AutomaticChoice(ticked, QString(), 50), QStringLiteral("QO-100"));
    // At 200 A's highest elevation, 60°, beats the 25°.
    EXPECT_EQ(AutomaticChoice(ticked, QString(), 200), QStringLiteral("A"));
    // Without A, the pass under way reaches only 10°, so 25° wins.
    EXPECT_EQ(AutomaticChoice({geo, Pass("B", 100, 700, 10)}, QString(), 200),
              QStringLiteral("QO-100"));
}

TEST(AutomaticChoiceTest, ThePassFollowedIsKeptToItsLosWhateverTheListNowSays) {
    // Searched again above a higher elevation while A's pass (100-700) was under way: the list
    // holds only A's next pass and B, up now.
    const std::vector<ComingPass> ticked{Pass("B", 400, 1000, 70), Pass("A", 6000, 6600, 40)};
    const ComingPass taken = Pass("A", 100, 700, 8);
    const struct {
        const char* Label;
        double Now;
        std::optional<ComingPass> FollowedPass;
        const char* Expected;
    } cases[] = {
        {"under way: kept", 500, taken, "A"},
        {"at its LOS: the new list", 701, taken, "B"},
        {"no pass kept: the new list", 500, std::nullopt, "B"},
        {"the pass of another satellite keeps nothing", 500, Pass("C", 100, 700, 8), "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(AutomaticChoice(ticked, QStringLiteral("A"), c.Now, c.FollowedPass),
                  QString::fromLatin1(c.Expected));
    }
}
