// What the station sees, against Skyfield computed at test time: azimuth, elevation, range and
// range rate, and the passes' rise, highest point and set.

#include "ElementFile.h"
#include "OrbitOracle.h"
#include "PassFinder.h"
#include "Station.h"

#include <QFile>
#include <QStringList>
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

// FO-29, ISS and SO-50 from the test file (sets shaped like those satellites' orbits, with an
// epoch of 2026-12-14, not published ones), and the historic published ISS set of 2008.
std::vector<ElementLines> TestElements() {
    std::vector<ElementLines> sets;
    for (const TwoLineElements& set : ReadElementFile(QStringLiteral(ORBIT_DATA "/amateur.tle"))) {
        if (set.CatalogNumber == 24278 || set.CatalogNumber == 25544 ||
            set.CatalogNumber == 27607) {
            QFile file(QStringLiteral(ORBIT_DATA "/amateur.tle"));
            file.open(QIODevice::ReadOnly);
            const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
            sets.push_back({lines.at(set.LineNumber - 1), lines.at(set.LineNumber)});
        }
    }
    sets.push_back(
        {QStringLiteral("1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927"),
         QStringLiteral("2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537")});
    return sets;
}

Station ToStation(const OracleStation& s) {
    return Station(s.LatitudeDeg, s.LongitudeDeg, s.HeightM);
}

double AngleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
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
    const std::vector<std::vector<OracleLook>> answers = OracleLooks(requests);
    int above = 0;
    for (size_t r = 0; r < requests.size(); ++r) {
        const LookRequest& request = requests[r];
        ASSERT_EQ(answers[r].size(), request.UnixTimes.size());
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
    EXPECT_GT(above, 100) << "too few instants with the satellite in sight";
}

// Skyfield's own pass search places rise and set only to some seconds (its elevation there is
// off by up to a tenth of a degree): passes are matched with it, and the times are checked by
// Skyfield's elevation at the instants found.
TEST(PassFinder, PassesAgreeWithSkyfield) {
    const std::vector<ElementLines> sets = TestElements();
    std::vector<EventRequest> requests;
    for (const ElementLines& lines : sets) {
        const Sgp4 model(ParseTwoLines(lines.Line1, lines.Line2));
        for (const Stations& s : TestStations) {
            for (double minElevation : {0.0, 10.0})
                requests.push_back({lines.Line1, lines.Line2, s.Where, model.EpochUnix(),
                                    model.EpochUnix() + 86400, minElevation});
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
        ASSERT_EQ(ours.size(), rises.size()) << where;
        for (size_t k = 0; k < rises.size(); ++k)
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
        ASSERT_EQ(looks[r].size(), found[r].size() * 5);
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
    EXPECT_GT(compared, 50);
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
