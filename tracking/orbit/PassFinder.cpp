#include "PassFinder.h"

#include <cmath>

namespace {

// A near-Earth satellite crosses the sky in no less than a few minutes; sampling every 20 s
// and looking into every sampled local maximum finds also the passes that only graze the
// chosen elevation.
constexpr double StepSeconds = 20.0;
constexpr double Tolerance = 0.1;

class ElevationFunction {
public:
    ElevationFunction(const Sgp4& satellite, const Station& station, double minElevationDeg)
        : FSatellite(satellite), FStation(station), FMin(minElevationDeg) {}

    // Elevation above the chosen minimum, degrees.
    double operator()(double unix) const {
        const TemeState teme = FSatellite.Propagate((unix - FSatellite.EpochUnix()) / 60.0);
        return FStation.ElevationDeg(TemeToEarthFixed(teme, unix).Position) - FMin;
    }

private:
    const Sgp4& FSatellite;
    const Station& FStation;
    double FMin;
};

// The instant between `below` and `above` (of either order in time) where the elevation
// crosses the minimum.
double Crossing(const ElevationFunction& f, double below, double above) {
    while (std::fabs(above - below) > Tolerance) {
        const double middle = 0.5 * (below + above);
        (f(middle) > 0 ? above : below) = middle;
    }
    return 0.5 * (below + above);
}

// The highest point within [a, b], by golden-section search (one maximum there).
double Highest(const ElevationFunction& f, double a, double b) {
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = f(c), fd = f(d);
    while (b - a > Tolerance) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = f(d);
        }
    }
    return 0.5 * (a + b);
}

} // namespace

std::vector<SatellitePass> FindPasses(const Sgp4& satellite, const Station& station,
                                      double fromUnix, double toUnix, double minElevationDeg) {
    const ElevationFunction f(satellite, station, minElevationDeg);
    std::vector<SatellitePass> passes;
    // Start a while before, so that a pass under way at `fromUnix` gets its real AOS; a
    // near-Earth pass lasts well under half an orbit.
    const double lookBack = satellite.PeriodMinutes() * 30.0;
    double t0 = fromUnix - lookBack;
    double e0 = f(t0);
    double t1 = t0 + StepSeconds;
    double e1 = f(t1);
    bool up = e0 > 0;
    double aos = t0;
    auto finish = [&](double los) {
        SatellitePass pass;
        pass.AosUnix = aos;
        pass.LosUnix = los;
        pass.HighestUnix = Highest(f, aos, los);
        pass.HighestElevationDeg = f(pass.HighestUnix) + minElevationDeg;
        if (los > fromUnix && aos < toUnix)
            passes.push_back(pass);
    };
    // A pass that is already up when the search starts keeps that start as its AOS.
    while (t0 < toUnix) {
        const double t2 = t1 + StepSeconds;
        const double e2 = f(t2);
        if (!up && e1 > 0) {
            aos = Crossing(f, t0, t1);
            up = true;
        } else if (up && e1 <= 0) {
            finish(Crossing(f, t1, t0));
            up = false;
        } else if (!up && e1 > e0 && e1 >= e2) {
            // A peak below the minimum between samples: look whether it rises above it.
            const double top = Highest(f, t0, t2);
            if (f(top) > 0) {
                aos = Crossing(f, t0, top);
                finish(Crossing(f, t2, top));
            }
        }
        t0 = t1;
        e0 = e1;
        t1 = t2;
        e1 = e2;
    }
    // A pass still under way at the end is completed.
    if (up) {
        while (e1 > 0) {
            t0 = t1;
            t1 += StepSeconds;
            e1 = f(t1);
        }
        finish(Crossing(f, t1, t0));
    }
    return passes;
}

std::optional<SatellitePass> CurrentOrNextPass(const Sgp4& satellite, const Station& station,
                                               double nowUnix, double hours) {
    const std::vector<SatellitePass> passes =
        FindPasses(satellite, station, nowUnix, nowUnix + hours * 3600.0);
    if (passes.empty())
        return std::nullopt;
    return passes.front();
}
