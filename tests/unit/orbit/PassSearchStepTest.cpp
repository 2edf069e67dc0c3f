// The pass search chooses its step from the orbit and the station; it must find what the search
// sampling every 20 s found (FixedStepPassSearch, kept as it was): the same passes, none
// skipped and none added, AOS, highest point and LOS within 1 s.

#include "ElementFile.h"
#include "FixedStepPassSearch.h"
#include "PassFinder.h"
#include "Sgp4.h"
#include "Station.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr double Day = 86400.0;
constexpr double December15 = 1797292800.0; // 2026-12-15 00:00 UTC, half a day past the epochs

struct Place {
    const char* Name;
    double LatitudeDeg, LongitudeDeg, HeightM;
};

struct Compared {
    int Passes = 0;
    int Grazing = 0;  // highest point within a degree of the minimum
    int UnderWay = 0; // already above the minimum when the search starts
};

// The two searches over one span; counts what was compared.
void ExpectSameAsFixedStep(const Sgp4& model, const Station& station, double fromUnix,
                           double toUnix, double minElevationDeg, const std::string& where,
                           Compared& compared) {
    const PassSearch reference =
        FixedStepSearchPasses(model, station, fromUnix, toUnix, minElevationDeg);
    const PassSearch search = SearchPasses(model, station, fromUnix, toUnix, minElevationDeg);
    EXPECT_EQ(search.Presence, reference.Presence) << where;
    EXPECT_EQ(search.Passes.size(), reference.Passes.size()) << where;
    for (size_t k = 0; k < reference.Passes.size() && k < search.Passes.size(); ++k) {
        const SatellitePass& a = reference.Passes[k];
        const SatellitePass& b = search.Passes[k];
        const std::string pass = where + " pass at " + std::to_string(a.AosUnix);
        EXPECT_NEAR(b.AosUnix, a.AosUnix, 1.0) << pass;
        // The top of a pass of days (a satellite drifting along the geostationary ring) is
        // flat to the model's own rounding over seconds: there its height is what counts.
        if (a.DurationSeconds() < Day) {
            EXPECT_NEAR(b.HighestUnix, a.HighestUnix, 1.0) << pass;
        }
        EXPECT_NEAR(b.LosUnix, a.LosUnix, 1.0) << pass;
        EXPECT_NEAR(b.HighestElevationDeg, a.HighestElevationDeg, 0.01) << pass;
        ++compared.Passes;
        compared.Grazing += a.HighestElevationDeg < minElevationDeg + 1;
        compared.UnderWay += a.AosUnix < fromUnix;
    }
}

// A full "amateur" group of 80 near-Earth sets, over a day from stations from the Arctic to
// the Antarctic, on a mountain and at the sea, above 0, 10 and 30 degrees.
TEST(PassSearchStep, AmateurGroupPassesAreThoseOfTheFixedStepSearch) {
    const std::vector<TwoLineElements> sets =
        ReadElementFile(QStringLiteral(STATION_DATA "/amateur80.txt"));
    ASSERT_EQ(sets.size(), 80u);
    const Place places[] = {
        {"Tokyo", 35.68, 139.77, 40},    {"Tromso", 69.6496, 18.9560, 100},
        {"Quito", -0.18, -78.47, 2850},  {"Hobart", -42.8821, 147.3272, 50},
        {"McMurdo", -77.85, 166.67, 10},
    };
    Compared compared;
    int place = 0;
    for (const Place& p : places) {
        const Station station(p.LatitudeDeg, p.LongitudeDeg, p.HeightM);
        // Each station's day starts at another hour, so other passes are under way then.
        const double from = December15 + 4321.0 * place++;
        for (const TwoLineElements& set : sets) {
            const Sgp4 model(set);
            for (double minimum : {0.0, 10.0, 30.0})
                ExpectSameAsFixedStep(model, station, from, from + Day, minimum,
                                      set.DisplayName().toStdString() + " from " + p.Name +
                                          " above " + std::to_string(minimum),
                                      compared);
        }
    }
    EXPECT_GT(compared.Passes, 3000);
    EXPECT_GT(compared.Grazing, 100) << "too few passes that only graze the minimum";
    EXPECT_GT(compared.UnderWay, 30) << "too few passes under way at the start";
}

Sgp4 ModelOf(const char* file, int catalogNumber) {
    for (const TwoLineElements& set :
         ReadElementFile(QStringLiteral(ORBIT_DATA "/") + QLatin1String(file)))
        if (set.CatalogNumber == catalogNumber)
            return Sgp4(set);
    throw std::runtime_error("no such set");
}

// Deep-space orbits: AO-10's passes of hours about its apogee (also searches that start or end
// inside one), QO-100 always in sight, under the horizon or not above 30 degrees, and QO-100's
// set slowed to drift along the ring, in sight for weeks.
TEST(PassSearchStep, DeepSpacePassesAreThoseOfTheFixedStepSearch) {
    const Place places[] = {
        {"Tromso", 69.6496, 18.9560, 100},
        {"Nairobi", -1.2921, 36.8219, 1795},
        {"New Delhi", 28.6139, 77.2090, 216},
        {"Boulder", 40.0150, -105.2705, 1655},
    };
    const Sgp4 ao10 = ModelOf("amateur.tle", 14129);
    const Sgp4 qo100 = ModelOf("geostationary.tle", 43700);
    TwoLineElements drifting;
    for (const TwoLineElements& set :
         ReadElementFile(QStringLiteral(ORBIT_DATA "/geostationary.tle")))
        if (set.CatalogNumber == 43700)
            drifting = set;
    drifting.MeanMotionRevPerDay = 0.98;
    const Sgp4 drifter(drifting);

    Compared compared;
    for (const Place& p : places) {
        const Station station(p.LatitudeDeg, p.LongitudeDeg, p.HeightM);
        const std::string from = std::string(" from ") + p.Name;
        for (double minimum : {0.0, 10.0, 30.0}) {
            const std::string above = " above " + std::to_string(minimum);
            for (double start : {0.0, 5000.0, 21000.0, 37000.0})
                ExpectSameAsFixedStep(ao10, station, ao10.EpochUnix() + start,
                                      ao10.EpochUnix() + start + 3 * Day, minimum,
                                      "AO-10" + from + above, compared);
            ExpectSameAsFixedStep(qo100, station, qo100.EpochUnix(), qo100.EpochUnix() + 2 * Day,
                                  minimum, "QO-100" + from + above, compared);
        }
        ExpectSameAsFixedStep(drifter, station, drifter.EpochUnix(), drifter.EpochUnix() + Day, 0,
                              "drifting QO-100" + from, compared);
    }
    EXPECT_GT(compared.Passes, 60);
    EXPECT_GT(compared.UnderWay, 10);
}

} // namespace
