#include "FixedStepPassSearch.h"

#include <algorithm>
#include <cmath>

namespace {

// A near-Earth satellite crosses the sky in no less than a few minutes; sampling every 20 s
// and looking into every sampled local maximum finds also the passes that only graze the
// chosen elevation.
constexpr double StepSeconds = 20.0;
constexpr double Tolerance = 0.1;
// Near-Earth passes last under half an hour, with one maximum.
constexpr double LongPassSeconds = 1800.0;
// A geosynchronous satellite moves across the sky by no more than its inclination twice a day:
// sampled every two minutes, its elevation changes by a few hundredths of a degree.
constexpr double GeosynchronousStepSeconds = 120.0;
constexpr double SiderealDayMinutes = 1436.0682;
// Beyond an orbit, the edges of a pass are sought every ten minutes, up to a month away.
constexpr double DriftStepSeconds = 600.0;
constexpr double MaxPassSeconds = 30 * 86400.0;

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

// The highest point within [a, b]: by golden-section search, which needs one maximum there. A
// long pass (hours, about the apogee of an elliptical orbit) may rise and fall more than once:
// the highest sample of it brackets its top.
double Highest(const ElevationFunction& f, double a, double b) {
    if (b - a > LongPassSeconds) {
        double best = a, bestElevation = f(a);
        for (double t = a + StepSeconds; t < b; t += StepSeconds) {
            const double e = f(t);
            if (e > bestElevation) {
                best = t;
                bestElevation = e;
            }
        }
        a = std::max(a, best - StepSeconds);
        b = std::min(b, best + StepSeconds);
    }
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

// From `inside`, where the satellite is above the minimum, walks forward (`direction` 1) or
// back (-1) to where it is not: that edge of the pass. Within an orbit in fine steps; a
// satellite still in sight after a whole orbit drifts slowly over the sky (an orbit near the
// geostationary one), and its edge is sought in coarse steps, up to a month away.
std::optional<double> EdgeOfPass(const ElevationFunction& f, double inside, int direction,
                                 double periodSeconds) {
    for (double walked = 0; walked < MaxPassSeconds;) {
        const double step = walked < periodSeconds ? StepSeconds : DriftStepSeconds;
        const double next = inside + direction * step;
        if (f(next) <= 0)
            return Crossing(f, next, inside);
        inside = next;
        walked += step;
    }
    return std::nullopt;
}

// A geosynchronous satellite shows the station the same track every orbit: whether it is
// above the minimum throughout one orbit, below it throughout, or neither.
SkyPresence OverOneOrbit(const ElevationFunction& f, double fromUnix, double periodSeconds) {
    bool above = false, below = false;
    for (double t = fromUnix; t <= fromUnix + periodSeconds && !(above && below);
         t += GeosynchronousStepSeconds)
        (f(t) > 0 ? above : below) = true;
    if (!below)
        return SkyPresence::AlwaysVisible;
    if (!above)
        return SkyPresence::NeverRises;
    return SkyPresence::Passes;
}

} // namespace

PassSearch FixedStepSearchPasses(const Sgp4& satellite, const Station& station, double fromUnix,
                                 double toUnix, double minElevationDeg) {
    const ElevationFunction f(satellite, station, minElevationDeg);
    const double period = satellite.PeriodMinutes() * 60.0;
    PassSearch search;
    if (std::fabs(satellite.PeriodMinutes() / SiderealDayMinutes - 1.0) < 0.01) {
        search.Presence = OverOneOrbit(f, fromUnix, period);
        if (search.Presence != SkyPresence::Passes)
            return search;
    }
    std::vector<SatellitePass>& passes = search.Passes;
    double t0 = fromUnix;
    double e0 = f(t0);
    double t1 = t0 + StepSeconds;
    double e1 = f(t1);
    bool up = e0 > 0;
    double aos = t0;
    // A pass under way at the start gets its real AOS, however long ago.
    if (up)
        aos = EdgeOfPass(f, t0, -1, period).value_or(t0 - MaxPassSeconds);
    auto finish = [&](double los) {
        SatellitePass pass;
        pass.AosUnix = aos;
        pass.LosUnix = los;
        pass.HighestUnix = Highest(f, aos, los);
        pass.HighestElevationDeg = f(pass.HighestUnix) + minElevationDeg;
        if (los > fromUnix && aos < toUnix)
            passes.push_back(pass);
    };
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
    // A pass still under way at the end is completed, however long it lasts.
    if (up)
        finish(e1 > 0 ? EdgeOfPass(f, t1, 1, period).value_or(t1 + MaxPassSeconds)
                      : Crossing(f, t1, t0));
    return search;
}
