// The orbit computations of velmora-tracker:
//   - one SGP4 propagation plus the look angles from the station (what track does each
//     second): the median should stay within 20 us;
//   - the same for deep-space orbits (QO-100, geostationary, and AO-10, highly elliptical: both
//     resonant, integrated from their epoch three days before): within 3 times the near-Earth
//     median;
//   - a 24-hour pass search for 15 near-Earth satellites (what passes does): within 1 s;
//   - a 24-hour pass search over the 80 sets of a full "amateur" group
//     (tests/data/station/amateur80.txt) from one station, what the Tracking window and
//     passes do for such a group: within 16.5 ms, a sixth of the 99 ms (median, processor time
//     alike) that the search took on the development machine when it sampled every satellite
//     every 20 s, before it chose its step from the orbit;
//   - reading an OMM JSON file of 10,000 objects, the size of CelesTrak's "active" group, as
//     CelesTrak writes it: within 200 ms.
// The element sets are those of tests/data/orbit, spread over the sky by turning their nodes
// and mean anomalies. Prints the figures and whether each is within its bound.

#include "BenchFigures.h"
#include "ElementFile.h"
#include "PassFinder.h"
#include "Station.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

bool Report(const char* what, const Figures& f, const char* unit, double bound) {
    const bool within = f.Median <= bound;
    std::printf("%-46s median %9.3f %s  p90 %9.3f %s  max %9.3f %s  (bound %g %s: %s)\n", what,
                f.Median, unit, f.P90, unit, f.Max, unit, bound, unit, within ? "met" : "NOT MET");
    return within;
}

std::vector<TwoLineElements> FifteenSatellites() {
    std::vector<TwoLineElements> nearEarth;
    for (const TwoLineElements& set :
         ReadElementFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/orbit/amateur.tle"))) {
        if (Sgp4::PeriodMinutes(set) < Sgp4::DeepSpacePeriodMinutes)
            nearEarth.push_back(set);
    }
    std::vector<TwoLineElements> sets;
    for (int i = 0; sets.size() < 15; ++i) {
        TwoLineElements set = nearEarth[i % nearEarth.size()];
        set.RightAscensionDeg = std::fmod(set.RightAscensionDeg + 47.0 * i, 360.0);
        set.MeanAnomalyDeg = std::fmod(set.MeanAnomalyDeg + 113.0 * i, 360.0);
        sets.push_back(set);
    }
    return sets;
}

// Propagations and look angles a second apart from `ageSeconds` after the epoch, in
// microseconds each.
Figures MeasureTracking(const Sgp4& model, const Station& station, double ageSeconds) {
    const int perSample = 10000;
    std::vector<double> samples;
    double t = model.EpochUnix() + ageSeconds;
    double sink = 0;
    for (int round = 0; round < 30; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int k = 0; k < perSample; ++k) {
            t += 1.0;
            sink += Observe(model, station, t).RangeRateMps;
        }
        samples.push_back(timer.nsecsElapsed() / 1000.0 / perSample);
    }
    if (sink == 0.123)
        std::printf("\n");
    return Summarise(samples);
}

std::vector<TwoLineElements> DeepSpaceSets() {
    std::vector<TwoLineElements> sets;
    for (const char* file : {"geostationary.tle", "amateur.tle"}) {
        for (const TwoLineElements& set : ReadElementFile(
                 QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/orbit/") + QLatin1String(file))) {
            if (Sgp4::PeriodMinutes(set) >= Sgp4::DeepSpacePeriodMinutes)
                sets.push_back(set);
        }
    }
    return sets;
}

// One CelesTrak JSON record (FORMAT=json) for each of `count` objects, made from the sets.
QByteArray OmmJson(const std::vector<TwoLineElements>& sets, int count) {
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        const TwoLineElements& set = sets[i % sets.size()];
        if (i > 0)
            json += ',';
        json +=
            QStringLiteral("{\"OBJECT_NAME\":\"OBJECT %1\",\"OBJECT_ID\":\"2026-%2A\",\"EPOCH\":"
                           "\"2026-12-14T%3:%4:21.%5\",\"MEAN_MOTION\":%6,\"ECCENTRICITY\":%7,"
                           "\"INCLINATION\":%8,\"RA_OF_ASC_NODE\":%9,")
                .arg(i)
                .arg(i % 1000, 3, 10, QLatin1Char('0'))
                .arg(i % 24, 2, 10, QLatin1Char('0'))
                .arg(i % 60, 2, 10, QLatin1Char('0'))
                .arg(i * 7919 % 1000000, 6, 10, QLatin1Char('0'))
                .arg(set.MeanMotionRevPerDay, 0, 'g', 10)
                .arg(set.Eccentricity, 0, 'g', 7)
                .arg(set.InclinationDeg, 0, 'g', 8)
                .arg(std::fmod(set.RightAscensionDeg + i, 360.0), 0, 'g', 8)
                .toLatin1();
        json += QStringLiteral(
                    "\"ARG_OF_PERICENTER\":%1,\"MEAN_ANOMALY\":%2,\"EPHEMERIS_TYPE\":0,"
                    "\"CLASSIFICATION_TYPE\":\"U\",\"NORAD_CAT_ID\":%3,\"ELEMENT_SET_NO\":999,"
                    "\"REV_AT_EPOCH\":%4,\"BSTAR\":%5,\"MEAN_MOTION_DOT\":1.3e-5,"
                    "\"MEAN_MOTION_DDOT\":0}")
                    .arg(set.ArgumentOfPerigeeDeg, 0, 'g', 8)
                    .arg(std::fmod(set.MeanAnomalyDeg + 3.0 * i, 360.0), 0, 'g', 8)
                    .arg(i < 9000 ? 10000 + i * 7 : 100000 + i)
                    .arg(i % 90000)
                    .arg(set.BStar, 0, 'g', 6)
                    .toLatin1();
    }
    return json + "]";
}

} // namespace

int main() {
    const std::vector<TwoLineElements> sets = FifteenSatellites();
    const Station station(35.68, 139.77, 40);
    bool met = true;

    const Figures nearEarth = MeasureTracking(Sgp4(sets.front()), station, 0);
    met &= Report("propagation and look angles", nearEarth, "us", 20);
    for (const TwoLineElements& set : DeepSpaceSets()) {
        const std::string what =
            "deep-space propagation and look angles, " + set.DisplayName().toStdString();
        met &= Report(what.c_str(), MeasureTracking(Sgp4(set), station, 3 * 86400), "us",
                      3 * nearEarth.Median);
    }
    {
        std::vector<Sgp4> models;
        for (const TwoLineElements& set : sets)
            models.emplace_back(set);
        std::vector<double> samples;
        size_t passes = 0;
        for (int round = 0; round < 7; ++round) {
            QElapsedTimer timer;
            timer.start();
            passes = 0;
            const double from = models.front().EpochUnix() + round * 3600.0;
            for (const Sgp4& model : models)
                passes += FindPasses(model, station, from, from + 86400).size();
            samples.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("(%zu passes of 15 satellites in 24 h)\n", passes);
        met &= Report("24-hour pass search, 15 satellites", Summarise(samples), "ms", 1000);
    }
    {
        // From Tokyo, starting half a day past the sets' epochs, a round an hour later than the
        // one before.
        std::vector<Sgp4> models;
        for (const TwoLineElements& set : ReadElementFile(
                 QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/station/amateur80.txt")))
            models.emplace_back(set);
        const double start = 1797292800.0; // 2026-12-15 00:00 UTC
        std::vector<double> samples, processor;
        size_t passes = 0;
        for (int round = 0; round < 9; ++round) {
            QElapsedTimer timer;
            timer.start();
            const std::clock_t started = std::clock();
            passes = 0;
            const double from = start + round * 3600.0;
            for (const Sgp4& model : models)
                passes += SearchPasses(model, station, from, from + 86400).Passes.size();
            processor.push_back(double(std::clock() - started) * 1000.0 / CLOCKS_PER_SEC);
            samples.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("(%zu passes of %zu satellites in 24 h; median processor time %.1f ms)\n",
                    passes, models.size(), Summarise(processor).Median);
        met &= Report("24-hour pass search, 80-set amateur group", Summarise(samples), "ms", 16.5);
    }
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("active.json"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(OmmJson(sets, 10000)) < 0)
            return 1;
        out.close();
        std::vector<double> samples, processor;
        size_t read = 0;
        for (int round = 0; round < 15; ++round) {
            QElapsedTimer timer;
            timer.start();
            const std::clock_t started = std::clock();
            read = ElementFile::Read(file).Sets().size();
            processor.push_back(double(std::clock() - started) * 1000.0 / CLOCKS_PER_SEC);
            samples.push_back(timer.nsecsElapsed() / 1e6);
        }
        // On a loaded machine the wall clock says little; the processor time says what it costs.
        std::printf("(%zu sets read from %lld bytes; median processor time %.1f ms)\n", read,
                    (long long)QFileInfo(file).size(), Summarise(processor).Median);
        met &= Report("OMM JSON file of 10,000 objects read", Summarise(samples), "ms", 200);
    }
    return met ? 0 : 1;
}
