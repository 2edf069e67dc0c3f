// What the station sees, against Skyfield computed at test time: azimuth, elevation, range and
// range rate, and the passes' rise, highest point and set.

#include "ElementFile.h"
#include "OrbitOracle.h"
#include "PassFinder.h"
#include "Station.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Stations {
    const char* Name;
    OracleStation Where;
};

// A high-latitude, a southern and two near-date-line stations (one on each side of it).
const Stations TestStations[] = {
    {"Tromso", {69.6496, 18.9560, 100}},
    {"Hobart", {-42.8821, 147.3272, 50}},
    {"Taveuni", {-16.80, -179.95, 10}},
    {"Anadyr", {64.7337, 177.5089, 20}},
};

struct ElementLines {
    QString Line1, Line2;
};

// The lines of the sets numbered `numbers` in a test file, in the file's order.
std::vector<ElementLines> SetsFrom(const char* fileName, std::initializer_list<int> numbers) {
    const QString path = QStringLiteral(ORBIT_DATA "/") + QLatin1String(fileName);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    std::vector<ElementLines> sets;
    for (const TwoLineElements& set : ReadElementFile(path)) {
        if (std::find(numbers.begin(), numbers.end(), set.CatalogNumber) != numbers.end())
            sets.push_back({lines.at(set.LineNumber - 1), lines.at(set.LineNumber)});
    }
    return sets;
}

// FO-29, ISS and SO-50 from the test file (sets shaped like those satellites' orbits, with an
// epoch of 2026-12-14, not published ones), and the historic published ISS set of 2008.
std::vector<ElementLines> TestElements() {
    std::vector<ElementLines> sets = SetsFrom("amateur.tle", {24278, 25544, 27607});
    sets.push_back(
        {QStringLiteral("1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927"),
         QStringLiteral("2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537")});
    return sets;
}

// Deep-space orbits: QO-100 (geostationary at 25.85 E; geostationary.tle holds a set shaped
// like its orbit, placed there with Skyfield) and AO-10 (highly elliptical, period 11.7 h).
// Stations on four continents, three of which see QO-100.
std::vector<ElementLines> DeepSpaceElements() {
    std::vector<ElementLines> sets = SetsFrom("geostationary.tle", {43700});
    const std::vector<ElementLines> ao10 = SetsFrom("amateur.tle", {14129});
    sets.insert(sets.end(), ao10.begin(), ao10.end());
    return sets;
}
const Stations DeepSpaceStations[] = {
    {"Tromso", {69.6496, 18.9560, 100}},
    {"Nairobi", {-1.2921, 36.8219, 1795}},
    {"New Delhi", {28.6139, 77.2090, 216}},
    {"Boulder", {40.0150, -105.2705, 1655}},
};

Station ToStation(const OracleStation& s) {
    return Station(s.LatitudeDeg, s.LongitudeDeg, s.HeightM);
}

double AngleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// Our azimuth, elevation, range and range rate against Skyfield's at every instant asked;
// returns how many of the instants had the satellite above the horizon.
int CompareLooksWithSkyfield(const std::vector<LookRequest>& requests) {
    const std::vector<std::vector<OracleLook>> answers = OracleLooks(requests);
    int above = 0;
    for (size_t r = 0; r < requests.size(); ++r) {
        const LookRequest& request = requests[r];
        EXPECT_EQ(answers[r].size(), request.UnixTimes.size());
        if (answers[r].size() != request.UnixTimes.size())
            continue;
        const Sgp4 model(ParseTwoLines(request.Line1, request.Line2));
        const Station station = ToStation(request.Station);
        for (size_t k = 0; k < request.UnixTimes.size(); ++k) {
            const double t = request.UnixTimes[k];
            const LookAngles ours = Observe(model, station, t);
            const OracleLook& theirs = answers[r][k];
            const std::string where = request.Line1.mid(2, 5).toStdString() + " from " +
                                      std::to_string(request.Station.LatitudeDeg) + "," +
                                      std::to_string(request.Station.LongitudeDeg) + " at " +
                                      std::to_string(t);
            // Azimuth has no meaning at the zenith: it is compared below 89 degrees.
            if (theirs.ElevationDeg < 89) {
                EXPECT_LT(AngleBetween(ours.AzimuthDeg, theirs.AzimuthDeg), 0.01) << where;
            }
            EXPECT_NEAR(ours.ElevationDeg, theirs.ElevationDeg, 0.01) << where;
            EXPECT_NEAR(ours.RangeKm, theirs.RangeKm, 0.010) << where;
            EXPECT_NEAR(ours.RangeRateMps, theirs.RangeRateMps, 0.5) << where;
            above += theirs.ElevationDeg > 0;
        }
    }
    return above;
}

TEST(Topocentric, LookAnglesRangeAndRangeRateAgreeWithSkyfield) {
    const std::vector<ElementLines> sets = TestElements();
    ASSERT_EQ(sets.size(), 4u);
    std::vector<LookRequest> requests;
    for (const ElementLines& lines : sets) {
        const Sgp4 model(ParseTwoLines(lines.Line1, lines.Line2));
        for (const Stations& s : TestStations) {
            LookRequest request{lines.Line1, lines.Line2, s.Where, {}};
            // A day from the epoch, every 13 minutes, and the passes' rise, top and set, where
            // the range rate changes fastest.
            const double start = model.EpochUnix() + 600;
            for (double t = start; t < start + 86400; t += 780)
                request.UnixTimes.push_back(t);
            for (const SatellitePass& pass :
                 FindPasses(model, ToStation(s.Where), start, start + 86400)) {
                request.UnixTimes.push_back(pass.AosUnix);
                request.UnixTimes.push_back(pass.HighestUnix - 30);
                request.UnixTimes.push_back(pass.HighestUnix);
                request.UnixTimes.push_back(pass.LosUnix);
            }
            requests.push_back(request);
        }
    }
    EXPECT_GT(CompareLooksWithSkyfield(requests), 100)
        << "too few instants with the satellite in sight";
}

// The deep-space terms seen from the ground: over five days (the resonance integrator's
// half-day steps and the lunar-solar periodics at work), before the epoch too.
TEST(Topocentric, DeepSpaceLookAnglesAndRangeRateAgreeWithSkyfield) {
    const std::vector<ElementLines> sets = DeepSpaceElements();
    ASSERT_EQ(sets.size(), 2u);
    std::vector<LookRequest> requests;
    for (const ElementLines& lines : sets) {
        const Sgp4 model(ParseTwoLines(lines.Line1, lines.Line2));
        EXPECT_TRUE(model.IsDeepSpace());
        for (const Stations& s : DeepSpaceStations) {
            LookRequest request{lines.Line1, lines.Line2, s.Where, {}};
            for (double t = model.EpochUnix() - 86400; t < model.EpochUnix() + 4 * 86400; t += 1370)
                request.UnixTimes.push_back(t);
            requests.push_back(request);
        }
    }
    EXPECT_GT(CompareLooksWithSkyfield(requests), 600)
        << "too few instants with the satellite in sight";
}

// Skyfield's own pass search places rise and set only to some seconds (its elevation there is
// off by up to a tenth of a degree): passes are matched with it, and the times are checked by
// Skyfield's elevation at the instants found.
// Passes of `sets` from `stations` over `spanSeconds` from each set's epoch, above 0 and 10
// degrees, against Skyfield; returns the passes compared.
int ComparePassesWithSkyfield(const std::vector<ElementLines>& sets,
                              const std::vector<Stations>& stations, double spanSeconds) {
    std::vector<EventRequest> requests;
    for (const ElementLines& lines : sets) {
        const Sgp4 model(ParseTwoLines(lines.Line1, lines.Line2));
        for (const Stations& s : stations) {
            for (double minElevation : {0.0, 10.0})
                requests.push_back({lines.Line1, lines.Line2, s.Where, model.EpochUnix(),
                                    model.EpochUnix() + spanSeconds, minElevation});
        }
    }
    const std::vector<std::vector<OracleEvent>> answers = OracleEvents(requests);
    std::vector<std::vector<SatellitePass>> found;
    std::vector<LookRequest> checks;
    for (size_t r = 0; r < requests.size(); ++r) {
        const EventRequest& request = requests[r];
        const Sgp4 model(ParseTwoLines(request.Line1, request.Line2));
        found.push_back(FindPasses(model, ToStation(request.Station), request.FromUnix,
                                   request.ToUnix, request.MinElevationDeg));
        const std::string where = request.Line1.mid(2, 5).toStdString() + " from " +
                                  std::to_string(request.Station.LatitudeDeg) + "," +
                                  std::to_string(request.Station.LongitudeDeg) + " above " +
                                  std::to_string(request.MinElevationDeg);
        std::vector<double> rises;
        for (const OracleEvent& event : answers[r]) {
            if (event.Kind == 0)
                rises.push_back(event.Unix);
        }
        std::vector<double> ours;
        for (const SatellitePass& pass : found.back()) {
            if (pass.AosUnix >= request.FromUnix)
                ours.push_back(pass.AosUnix);
        }
        EXPECT_EQ(ours.size(), rises.size()) << where;
        for (size_t k = 0; k < rises.size() && k < ours.size(); ++k)
            EXPECT_NEAR(ours[k], rises[k], 20.0) << where;

        LookRequest check{request.Line1, request.Line2, request.Station, {}};
        for (const SatellitePass& pass : found.back()) {
            for (double t : {pass.AosUnix, pass.HighestUnix - 10, pass.HighestUnix,
                             pass.HighestUnix + 10, pass.LosUnix})
                check.UnixTimes.push_back(t);
        }
        checks.push_back(check);
    }
    const std::vector<std::vector<OracleLook>> looks = OracleLooks(checks);
    int compared = 0;
    for (size_t r = 0; r < requests.size(); ++r) {
        const double minimum = requests[r].MinElevationDeg;
        EXPECT_EQ(looks[r].size(), found[r].size() * 5);
        if (looks[r].size() != found[r].size() * 5)
            continue;
        for (size_t k = 0; k < found[r].size(); ++k) {
            const SatellitePass& pass = found[r][k];
            const OracleLook* at = &looks[r][k * 5];
            const std::string where = requests[r].Line1.mid(2, 5).toStdString() + " pass at " +
                                      std::to_string(pass.AosUnix) + " above " +
                                      std::to_string(minimum);
            EXPECT_NEAR(at[0].ElevationDeg, minimum, 0.01) << where << " (AOS)";
            EXPECT_NEAR(at[4].ElevationDeg, minimum, 0.01) << where << " (LOS)";
            EXPECT_NEAR(at[2].ElevationDeg, pass.HighestElevationDeg, 0.01) << where;
            EXPECT_LT(at[1].ElevationDeg, at[2].ElevationDeg) << where << " (not the top)";
            EXPECT_LT(at[3].ElevationDeg, at[2].ElevationDeg) << where << " (not the top)";
            EXPECT_GT(pass.DurationSeconds(), 0) << where;
            ++compared;
        }
    }
    return compared;
}

TEST(PassFinder, PassesAgreeWithSkyfield) {
    const std::vector<Stations> stations(std::begin(TestStations), std::end(TestStations));
    EXPECT_GT(ComparePassesWithSkyfield(TestElements(), stations, 86400), 50);
}

// AO-10's passes about its apogee last hours, more than half its orbit: each is found whole,
// also by a search that starts after its AOS or ends before its LOS.
TEST(PassFinder, HighlyEllipticalPassesAgreeWithSkyfieldAndAreFoundWhole) {
    const std::vector<ElementLines> ao10 = SetsFrom("amateur.tle", {14129});
    ASSERT_EQ(ao10.size(), 1u);
    const std::vector<Stations> stations(std::begin(DeepSpaceStations),
                                         std::end(DeepSpaceStations));
    EXPECT_GT(ComparePassesWithSkyfield(ao10, stations, 3 * 86400), 15);

    const Sgp4 model(ParseTwoLines(ao10[0].Line1, ao10[0].Line2));
    int longPasses = 0;
    for (const Stations& s : stations) {
        const Station station = ToStation(s.Where);
        for (const SatellitePass& pass :
             FindPasses(model, station, model.EpochUnix(), model.EpochUnix() + 3 * 86400)) {
            if (pass.DurationSeconds() < 0.5 * model.PeriodMinutes() * 60)
                continue;
            ++longPasses;
            // Windows of ten minutes just after the AOS and just before the LOS.
            for (double from : {pass.AosUnix + 60, pass.LosUnix - 660}) {
                const std::vector<SatellitePass> within =
                    FindPasses(model, station, from, from + 600);
                ASSERT_EQ(within.size(), 1u) << s.Name << " from " << from;
                EXPECT_NEAR(within[0].AosUnix, pass.AosUnix, 0.2) << s.Name << " from " << from;
                EXPECT_NEAR(within[0].LosUnix, pass.LosUnix, 0.2) << s.Name << " from " << from;
                EXPECT_NEAR(within[0].HighestElevationDeg, pass.HighestElevationDeg, 0.01)
                    << s.Name << " from " << from;
            }
        }
    }
    EXPECT_GT(longPasses, 3) << "no pass longer than half an orbit to look into";
}

// QO-100 from stations that see it high, low, or not at all; Skyfield's elevation over two
// days confirms each answer. A month's search of a satellite that never rises ends too.
TEST(PassFinder, GeostationarySatelliteIsAlwaysVisibleOrNeverRises) {
    const std::vector<ElementLines> qo100 = SetsFrom("geostationary.tle", {43700});
    ASSERT_EQ(qo100.size(), 1u);
    const Sgp4 model(ParseTwoLines(qo100[0].Line1, qo100[0].Line2));
    const struct {
        OracleStation Where;
        double MinElevationDeg;
        SkyPresence Expected;
    } cases[] = {
        {{-1.2921, 36.8219, 1795}, 0, SkyPresence::AlwaysVisible}, // Nairobi, near the zenith
        {{69.6496, 18.9560, 100}, 0, SkyPresence::AlwaysVisible},  // Tromso, low in the south
        {{69.6496, 18.9560, 100}, 30, SkyPresence::NeverRises},    // ... not above 30 degrees
        {{40.0150, -105.2705, 1655}, 0, SkyPresence::NeverRises},  // Boulder, under the horizon
        {{-78.4645, 106.8339, 3488}, 0, SkyPresence::NeverRises},  // Vostok, too far south
    };
    std::vector<LookRequest> requests;
    for (const auto& c : cases) {
        LookRequest request{qo100[0].Line1, qo100[0].Line2, c.Where, {}};
        for (double t = model.EpochUnix(); t < model.EpochUnix() + 2 * 86400; t += 3600)
            request.UnixTimes.push_back(t);
        requests.push_back(request);
    }
    const std::vector<std::vector<OracleLook>> looks = OracleLooks(requests);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        const std::string where = std::to_string(c.Where.LatitudeDeg) + "," +
                                  std::to_string(c.Where.LongitudeDeg) + " above " +
                                  std::to_string(c.MinElevationDeg);
        for (double days : {2.0, 30.0}) {
            const PassSearch search =
                SearchPasses(model, ToStation(c.Where), model.EpochUnix(),
                             model.EpochUnix() + days * 86400, c.MinElevationDeg);
            EXPECT_EQ(search.Presence, c.Expected) << where;
            EXPECT_TRUE(search.Passes.empty()) << where;
        }
        for (const OracleLook& look : looks[k]) {
            EXPECT_EQ(look.ElevationDeg > c.MinElevationDeg,
                      c.Expected == SkyPresence::AlwaysVisible)
                << where << " (Skyfield: " << look.ElevationDeg << " deg)";
        }
    }
}

// QO-100's set slowed to 0.98 rev/day drifts west along the ring by 8 degrees a day: Nairobi
// sees it for weeks. The pass is found whole, its AOS and LOS on the horizon by Skyfield.
TEST(PassFinder, DriftingSatellitePassOfWeeksIsFoundWhole) {
    const std::vector<ElementLines> qo100 = SetsFrom("geostationary.tle", {43700});
    ASSERT_EQ(qo100.size(), 1u);
    QString line2 = qo100[0].Line2;
    line2.replace(QStringLiteral(" 1.00271589"), QStringLiteral(" 0.98000000"));
    int sum = 0;
    for (int i = 0; i < 68; ++i)
        sum += line2.at(i).isDigit() ? line2.at(i).digitValue() : line2.at(i) == '-' ? 1 : 0;
    line2[68] = QChar('0' + sum % 10);
    const Sgp4 model(ParseTwoLines(qo100[0].Line1, line2));
    const OracleStation nairobi{-1.2921, 36.8219, 1795};

    const PassSearch search =
        SearchPasses(model, ToStation(nairobi), model.EpochUnix(), model.EpochUnix() + 86400);
    EXPECT_EQ(search.Presence, SkyPresence::Passes);
    ASSERT_EQ(search.Passes.size(), 1u);
    const SatellitePass& pass = search.Passes[0];
    EXPECT_LT(pass.AosUnix, model.EpochUnix() - 5 * 86400);
    EXPECT_GT(pass.LosUnix, model.EpochUnix() + 5 * 86400);
    const std::vector<std::vector<OracleLook>> looks =
        OracleLooks({{qo100[0].Line1, line2, nairobi, {pass.AosUnix, pass.LosUnix}}});
    ASSERT_EQ(looks[0].size(), 2u);
    EXPECT_NEAR(looks[0][0].ElevationDeg, 0, 0.01);
    EXPECT_NEAR(looks[0][1].ElevationDeg, 0, 0.01);
}

TEST(Station, PositionsOutsideTheEarthsRangesAreRefused) {
    const struct {
        const char* Text;
        bool Good;
    } cases[] = {
        {"69.65,18.96", true},  {"-42.88,147.33,50", true}, {"90,180", true},
        {"-90,-180,0", true},   {"90.01,0", false},         {"-91,0", false},
        {"0,180.5", false},     {"0,-181", false},          {"45", false},
        {"45,10,20,30", false}, {"north,10", false},        {"45,10,high", false},
        {"nan,10", false},
    };
    for (const auto& c : cases) {
        if (c.Good) {
            EXPECT_NO_THROW(Station::Parse(QString::fromLatin1(c.Text))) << c.Text;
        } else {
            EXPECT_THROW(Station::Parse(QString::fromLatin1(c.Text)), StationError) << c.Text;
        }
    }
}

} // namespace
