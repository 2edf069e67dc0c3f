#include "PassFinder.h"

#include "OrbitConstants.h"

#include <algorithm>
#include <cmath>

namespace {

using orbit::DegToRad;

// Near the edge of the sky the elevation is sampled every 20 s: a near-Earth satellite crosses
// the sky in no less than a few minutes, and looking into every sampled local maximum finds
// also the passes that only graze the chosen elevation. Away from that edge the search leaps
// (SkyRegions below).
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
constexpr double Wgs72MuKm3PerS2 = orbit::Wgs72Mu;

// How long the satellite surely stays on the side of the chosen elevation it is on, from the
// angle ψ at the Earth's centre between the station and the satellite.
//
// Seen from the centre, the satellite's direction u turns at |r × v| / r² ≤ v / r, and
// v² = μ (2/r − 1/a) (the vis-viva law): at most ω = sqrt(μ (2/r_min − 1/a)) / r_min, what it
// turns at its perigee. In axes turning with the Earth (where the station stands still) the
// Earth's rotation ω⊕ adds at most its own rate, so ψ changes by no more than
//     ψ'max = ω + ω⊕.
// The station's geocentric elevation ε' (above the plane normal to the line from the centre)
// differs from its geodetic elevation ε by no more than the angle δ between the two verticals
// (0.19° at most). In the triangle of the centre, the station (at R from it) and the
// satellite (at r), cos(ψ + ε') = R cos ε' / r, so
//     ψ(ε', r) = acos(R cos ε' / r) − ε',
// which falls as ε' grows and grows with r (for r > R). Hence:
//   - ε ≥ min needs ε' ≥ min − δ, so ψ ≤ ψ(min − δ, r_max): beyond that angle the satellite
//     is below the chosen elevation, and stays there for at least (ψ − ψ(min − δ, r_max)) / ψ'max;
//   - ψ ≤ ψ(min + δ, r_min) gives ε' ≥ min + δ, so ε ≥ min: within that angle it is above,
//     and stays there for at least (ψ(min + δ, r_min) − ψ) / ψ'max;
// backward in time as well. A satellite moving away from that edge stays longer: cos ψ (the
// station's direction along u) changes at the rate seen in the sample, and that rate itself
// changes by no more than |u''| ≤ ω² + 2 ω |r'| / r_min + 2 ω ω⊕ + ω⊕² (the terms of turning
// about the centre, of a turn rate that changes with the distance, and of the turning axes);
// so cos ψ cannot reach the edge's cosine before the parabola of that rate and that bound
// does. On an ellipse |r'| ≤ e sqrt(μ / p). The longer of the two bounds holds, ahead and
// behind each on its own. No pass (nor a grazing one) can begin or end within such a stretch,
// so the search leaps over it and samples finely again a step before its end.
//
// r_min, r_max, a and p come from the mean elements at the epoch, widened by 2% of the radius
// (which raises ψ'max by 3%), the eccentricity by 0.01 in |r'|, and |u''| by 10%: SGP4's
// short-period terms move the radius of a near-Earth orbit by some km and its speed off the
// vis-viva law's by about a thousandth, J2 pulls across the line from the centre by a
// thousandth of gravity, drag lowers the orbit by less than a km a day before the last days of
// a decaying one, and the Moon and the Sun change a deep-space orbit's eccentricity by
// thousandths over weeks, all well inside that. A sample found on the wrong side of the region
// it should be in ends the leaping (and the crossing is sought between the last two samples),
// so even a bound that failed would not jump past a pass it could see.
struct Stretch {
    double Ahead = 0, Behind = 0; // seconds
};

class SkyRegions {
public:
    SkyRegions(const Sgp4& satellite, const Station& station, double minElevationDeg) {
        const double a = satellite.SemiMajorAxisKm(), e = satellite.Eccentricity();
        const double rMin = a * (1.0 - e) * (1.0 - Widening);
        const double rMax = a * (1.0 + e) * (1.0 + Widening);
        const double aMax = a * (1.0 + Widening);
        const double pMin = a * (1.0 - e * e) * (1.0 - Widening);
        const Vec3& s = station.Position();
        FStationRadius = std::sqrt(Dot(s, s));
        FStationDirection = {s.X / FStationRadius, s.Y / FStationRadius, s.Z / FStationRadius};
        // Below the station (a decaying orbit) the triangle's reasoning does not hold.
        if (rMin <= FStationRadius)
            return;
        const double turn = std::sqrt(Wgs72MuKm3PerS2 * (2.0 / rMin - 1.0 / aMax)) / rMin;
        const double radialSpeed = (e + 0.01) * std::sqrt(Wgs72MuKm3PerS2 / pMin);
        FMaxRate = turn + EarthRotationRadPerSecond;
        FMaxAcceleration = 1.1 * (FMaxRate * FMaxRate + 2.0 * turn * radialSpeed / rMin);
        const double delta = std::acos(std::clamp(Dot(FStationDirection, station.Up()), -1.0, 1.0));
        const double minimum = minElevationDeg * DegToRad;
        FBelowBeyond = Psi(minimum - delta, rMax);
        FAboveWithin = minimum + delta < M_PI / 2 ? Psi(minimum + delta, rMin) : -1.0;
        FUsable = true;
    }

    // How long before and after the instant the satellite in `state` (Earth-fixed) surely stays
    // on its side of the chosen elevation; nothing near the edge.
    Stretch Steady(const EarthFixedState& state, bool above) const {
        if (!FUsable)
            return {};
        const Vec3& p = state.Position;
        const double r = std::sqrt(Dot(p, p));
        const double cosPsi = std::clamp(Dot(p, FStationDirection) / r, -1.0, 1.0);
        const double psi = std::acos(cosPsi);
        double first = 0, gap = 0, towards = 0;
        // The rate of cos ψ: the station's direction along u' = (v − r' u) / r.
        const Vec3& v = state.Velocity;
        const double radial = Dot(v, p) / r;
        const double cosPsiRate = (Dot(v, FStationDirection) - radial * cosPsi) / r;
        if (!above && psi > FBelowBeyond) {
            first = (psi - FBelowBeyond) / FMaxRate;
            gap = std::max(0.0, std::cos(FBelowBeyond) - cosPsi);
            towards = cosPsiRate;
        } else if (above && psi < FAboveWithin) {
            first = (FAboveWithin - psi) / FMaxRate;
            gap = std::max(0.0, cosPsi - std::cos(FAboveWithin));
            towards = -cosPsiRate;
        } else {
            return {};
        }
        return {std::max(first, Reach(gap, towards)), std::max(first, Reach(gap, -towards))};
    }

private:
    static constexpr double Widening = 0.02;

    double Psi(double geocentricElevation, double radius) const {
        return std::acos(
                   std::clamp(FStationRadius * std::cos(geocentricElevation) / radius, -1.0, 1.0)) -
               geocentricElevation;
    }

    // The first time at which gap − towards·t − ½·a·t² comes to 0 (in the form that keeps its
    // digits for either sign of `towards`).
    double Reach(double gap, double towards) const {
        const double root = std::sqrt(towards * towards + 2.0 * FMaxAcceleration * gap);
        return towards > 0 ? 2.0 * gap / (towards + root) : (root - towards) / FMaxAcceleration;
    }

    bool FUsable = false;
    double FStationRadius = 0;
    Vec3 FStationDirection;
    double FMaxRate = 0;         // rad/s
    double FMaxAcceleration = 0; // rad/s²
    double FBelowBeyond = 0;     // rad
    double FAboveWithin = -1;    // rad
};

struct Sample {
    double Unix = 0;
    double Elevation = 0; // above the chosen minimum, degrees
    Stretch Steady;
};

class ElevationFunction {
public:
    ElevationFunction(const Sgp4& satellite, const Station& station, double minElevationDeg)
        : FSatellite(satellite), FStation(station), FMin(minElevationDeg),
          FRegions(satellite, station, minElevationDeg) {}

    // Elevation above the chosen minimum, degrees.
    double operator()(double unix) const {
        return FStation.ElevationDeg(State(unix).Position) - FMin;
    }

    Sample At(double unix) const {
        const EarthFixedState state = State(unix);
        const double elevation = FStation.ElevationDeg(state.Position) - FMin;
        return {unix, elevation, FRegions.Steady(state, elevation > 0)};
    }

private:
    EarthFixedState State(double unix) const {
        const TemeState teme = FSatellite.Propagate((unix - FSatellite.EpochUnix()) / 60.0);
        return TemeToEarthFixed(teme, unix);
    }

    const Sgp4& FSatellite;
    const Station& FStation;
    double FMin;
    SkyRegions FRegions;
};

// How far the next sample may lie from `at`, forward (`direction` 1) or back (-1): a leap to a
// step before the end of a steady stretch, else `step`.
double NextStep(const Sample& at, double step, int direction = 1) {
    const double steady = direction > 0 ? at.Steady.Ahead : at.Steady.Behind;
    return steady > 2 * StepSeconds ? std::max(step, steady - StepSeconds) : step;
}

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
// back (-1) to where it is not: that edge of the pass. Within an orbit in fine steps (leaping
// over steady stretches); a satellite still in sight after a whole orbit drifts slowly over
// the sky (an orbit near the geostationary one), and its edge is sought in coarse steps, up to
// a month away.
std::optional<double> EdgeOfPass(const ElevationFunction& f, Sample inside, int direction,
                                 double periodSeconds) {
    for (double walked = 0; walked < MaxPassSeconds;) {
        const double step =
            NextStep(inside, walked < periodSeconds ? StepSeconds : DriftStepSeconds, direction);
        const Sample next = f.At(inside.Unix + direction * step);
        if (next.Elevation <= 0)
            return Crossing(f, next.Unix, inside.Unix);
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

PassSearch SearchPasses(const Sgp4& satellite, const Station& station, double fromUnix,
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
    // Three samples in time order, a step apart except after a leap over a steady stretch.
    Sample s0 = f.At(fromUnix);
    Sample s1 = f.At(fromUnix + StepSeconds);
    bool up = s0.Elevation > 0;
    double aos = fromUnix;
    // A pass under way at the start gets its real AOS, however long ago.
    if (up)
        aos = EdgeOfPass(f, s0, -1, period).value_or(fromUnix - MaxPassSeconds);
    auto finish = [&](double los) {
        SatellitePass pass;
        pass.AosUnix = aos;
        pass.LosUnix = los;
        pass.HighestUnix = Highest(f, aos, los);
        pass.HighestElevationDeg = f(pass.HighestUnix) + minElevationDeg;
        if (los > fromUnix && aos < toUnix)
            passes.push_back(pass);
    };
    while (s0.Unix < toUnix) {
        if (up == (s1.Elevation > 0) && s1.Steady.Behind >= StepSeconds &&
            s1.Steady.Ahead > 2 * StepSeconds) {
            // Nothing changes within the steady stretch about s1 (it reaches back past s0):
            // sample again from a step before its end, and leap on while that is steady too.
            Sample from = s1;
            Sample landed = f.At(from.Unix + NextStep(from, StepSeconds));
            while (landed.Unix < toUnix && up == (landed.Elevation > 0) &&
                   landed.Steady.Ahead > 2 * StepSeconds) {
                from = landed;
                landed = f.At(from.Unix + NextStep(from, StepSeconds));
            }
            if (up == (landed.Elevation > 0)) {
                s0 = landed;
                s1 = f.At(landed.Unix + StepSeconds);
            } else {
                // Not where the bound said it must be: take the crossing between the two.
                s0 = from;
                s1 = landed;
            }
            continue;
        }
        const Sample s2 = f.At(s1.Unix + StepSeconds);
        if (!up && s1.Elevation > 0) {
            aos = Crossing(f, s0.Unix, s1.Unix);
            up = true;
        } else if (up && s1.Elevation <= 0) {
            finish(Crossing(f, s1.Unix, s0.Unix));
            up = false;
        } else if (!up && s1.Elevation > s0.Elevation && s1.Elevation >= s2.Elevation &&
                   std::min(s1.Steady.Ahead, s1.Steady.Behind) < StepSeconds) {
            // A peak below the minimum between samples, not surely below it throughout: look
            // whether it rises above it.
            const double top = Highest(f, s0.Unix, s2.Unix);
            if (f(top) > 0) {
                aos = Crossing(f, s0.Unix, top);
                finish(Crossing(f, s2.Unix, top));
            }
        }
        s0 = s1;
        s1 = s2;
    }
    // A pass still under way at the end is completed, however long it lasts.
    if (up)
        finish(s1.Elevation > 0 ? EdgeOfPass(f, s1, 1, period).value_or(s1.Unix + MaxPassSeconds)
                                : Crossing(f, s1.Unix, s0.Unix));
    return search;
}

std::vector<SatellitePass> FindPasses(const Sgp4& satellite, const Station& station,
                                      double fromUnix, double toUnix, double minElevationDeg) {
    return SearchPasses(satellite, station, fromUnix, toUnix, minElevationDeg).Passes;
}
std::optional<SatellitePass> CurrentOrNextPass(const Sgp4& satellite, const Station& station,
                                               double nowUnix, double hours) {
    const std::vector<SatellitePass> passes =
        FindPasses(satellite, station, nowUnix, nowUnix + hours * 3600.0);
    if (passes.empty())
        return std::nullopt;
    return passes.front();
}
