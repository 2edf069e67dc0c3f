// The coming-passes table against the pass search: which satellites it lists and under which
// name, the order of AOS, the pass under way, and what it leaves out and why.

#include "ComingPasses.h"
#include "ElementFixtures.h"
#include "Sgp4.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-14 12:00 UTC, the epoch of the sets below.
constexpr double Epoch = 1797249600.0;

QByteArray DamagedSetText(const QByteArray& name, int number) {
    QByteArray text = ElementSetText({name, number, 348.5});
    const int end = text.lastIndexOf("\r\n");
    text[end - 1] = text[end - 1] == '0' ? '1' : '0'; // a wrong checksum
    return text;
}

// The table and the expected values in FirstPass and Observe must use the same place, or the exact
// comparisons below fail.
const Station Home(52.0, 0.0, 30);

// The mean anomalies become 245.4451, 5.4451 (365.4451 less 360) and 125.4451 degrees, which
// spreads the three satellites along one orbit and so gives them different AOS times. The damaged
// set comes last, and the three good ones keep Parse from throwing.
ElementFile Elements() {
    return ElementFile::Parse(ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, 0) +
                                  ShiftedElementSetText({"RS-44", 44909, 348.5}, 120) +
                                  ShiftedElementSetText({"NOT IN CATALOGUE", 40000, 348.5}, 240) +
                                  DamagedSetText("BROKEN", 41000),
                              QStringLiteral("amateur.txt"));
}

// The four entries cover the ways a satellite can meet the file; the last two should end in
// NotInFile and LeftOut and not among the passes.
std::vector<CatalogueSatellite> Catalogue() {
    return {{QStringLiteral("FO-29"), 24278, {}},   // found by number, catalogue's name kept
            {QStringLiteral("RS-44"), 0, {}},       // no number: found by name
            {QStringLiteral("AO-7"), 7530, {}},     // not in the file
            {QStringLiteral("BROKEN"), 41000, {}}}; // damaged
}

// Works out the expected pass without the table, from the same set, span and minimum elevation.
// The number must belong to a good set with a pass in the span, since the result of Find is
// dereferenced and front() is taken unchecked.
SatellitePass FirstPass(const ElementFile& file, int number, const ComingPassesQuery& query) {
    const Sgp4 model(*file.Find(QString(), number));
    return SearchPasses(model, Home, query.FromUnix, query.FromUnix + query.Hours * 3600,
                        query.MinElevationDeg)
        .Passes.front();
}

} // namespace

TEST(ComingPassesTest, ListsTheSatellitesInOrderOfAosWithThePassSearchsPasses) {
    struct Case {
        const char* Label;
        bool OnlyCatalogue;
        double MinElevation;
        QStringList Names; // in any order; the order is checked against AOS
        QList<bool> InCatalogue;
    };
    const Case cases[] = {
        {"catalogue only", true, 0, {"FO-29", "RS-44"}, {true, true}},
        {"every set", false, 0, {"FO-29", "RS-44", "NOT IN CATALOGUE"}, {true, true, false}},
        {"high passes", false, 30, {"FO-29", "RS-44", "NOT IN CATALOGUE"}, {true, true, false}},
    };
    // One table answers the three queries, so a result must depend on its query and not on the one
    // before.
    const ComingPasses passes(Elements(), Catalogue(), Home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        ComingPassesQuery query;
        query.FromUnix = Epoch;
        query.Hours = 24;
        query.MinElevationDeg = c.MinElevation;
        query.OnlyCatalogue = c.OnlyCatalogue;
        const ComingPassList list = passes.Compute(query);

        ASSERT_EQ(list.Passes.size(), size_t(c.Names.size()));
        for (size_t i = 0; i < list.Passes.size(); ++i) {
            const ComingPass& row = list.Passes[i];
            // The position in Names also picks the entry of InCatalogue, so the two lists of a
            // case must stay parallel.
            const int at = c.Names.indexOf(row.Satellite);
            ASSERT_GE(at, 0) << row.Satellite.toStdString();
            EXPECT_EQ(row.InCatalogue, c.InCatalogue[at]);
            const SatellitePass expected = FirstPass(passes.File(), row.CatalogNumber, query);
            EXPECT_DOUBLE_EQ(row.Pass.AosUnix, expected.AosUnix);
            EXPECT_DOUBLE_EQ(row.Pass.LosUnix, expected.LosUnix);
            EXPECT_GE(row.Pass.HighestElevationDeg, c.MinElevation);
            if (i > 0)
                EXPECT_LE(list.Passes[i - 1].Pass.AosUnix, row.Pass.AosUnix);
        }
        // These two lists stay the same for the three queries: AO-7 is absent from the file and
        // BROKEN is damaged, whatever the elevation or the catalogue filter.
        EXPECT_EQ(list.NotInFile, QStringList{"AO-7"});
        ASSERT_EQ(list.LeftOut.size(), 1);
        EXPECT_TRUE(list.LeftOut[0].startsWith("BROKEN: ")) << list.LeftOut[0].toStdString();
    }
}

TEST(ComingPassesTest, APassUnderWayComesFirstWithItsRealAosAndItsPlaceNow) {
    const ComingPasses passes(Elements(), Catalogue(), Home);
    ComingPassesQuery query;
    query.FromUnix = Epoch;
    const ComingPassList before = passes.Compute(query);
    ASSERT_GE(before.Passes.size(), 2u);
    // The second pass is taken so that moving the start to its AOS also has to change the order:
    // it stood at index 1 and must now stand in front.
    const ComingPass second = before.Passes[1];
    EXPECT_FALSE(second.AboveHorizon);

    // Two minutes after the second satellite's AOS: it is up, and listed first.
    query.FromUnix = second.Pass.AosUnix + 120;
    const ComingPassList during = passes.Compute(query);
    ASSERT_FALSE(during.Passes.empty());
    const ComingPass& first = during.Passes.front();
    EXPECT_EQ(first.Satellite, second.Satellite);
    // The span now starts 120 s after the AOS, so the search has to look back before its own
    // start. The two searches may differ by 0.2 s; an AOS set to the start of the span would be
    // 120 s off.
    EXPECT_NEAR(first.Pass.AosUnix, second.Pass.AosUnix, 0.2);
    EXPECT_TRUE(first.Underway(query.FromUnix));
    EXPECT_TRUE(first.AboveHorizon);
    // The expected direction is worked out for the query's start, the moment that Now and
    // AboveHorizon refer to.
    const LookAngles now =
        Observe(Sgp4(*passes.File().Find(QString(), first.CatalogNumber)), Home, query.FromUnix);
    EXPECT_DOUBLE_EQ(first.Now.AzimuthDeg, now.AzimuthDeg);
    EXPECT_DOUBLE_EQ(first.Now.ElevationDeg, now.ElevationDeg);
}

TEST(ComingPassesTest, ASatelliteWithoutAPassInTheHoursIsNamedApart) {
    const ComingPasses passes(Elements(), Catalogue(), Home);
    ComingPassesQuery query;
    query.FromUnix = Epoch;
    query.Hours = 24;
    const ComingPassList day = passes.Compute(query);
    ASSERT_FALSE(day.Passes.empty());
    // Ending the span just before the first AOS: no satellite passes.
    query.Hours = (day.Passes.front().Pass.AosUnix - Epoch - 1) / 3600.0;
    // Passes are sorted by AOS, so the front one limits them all. Hours takes fractions: a first
    // AOS 5401 s after the epoch gives 5400 / 3600 = 1.5 hours, ending one second before it.
    const ComingPassList none = passes.Compute(query);
    EXPECT_TRUE(none.Passes.empty());
    // The two are FO-29 and RS-44, the catalogue's satellites with a usable set; AO-7 and BROKEN
    // have lists of their own.
    EXPECT_EQ(none.NoPass.size(), 2);
}
