/*
 * Turns the samples of a pass into timed rotator positions, and gives the position for a moment
 * and the wording for the operator. PlanPass drops samples below the horizon limits, makes the
 * azimuths continuous and looks for whole turns that bring them into the rotator's range. It tries
 * the straight path first, then the flip, then a split into segments with an unwind between them.
 * TargetAt and Summary read only the finished plan, so they rely on its points being in time order
 * and on FollowsPrevious marking where the path breaks.
 */
#include "RotatorPlan.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounding of the pass samples must not turn an azimuth exactly at a stop into a crossing.
constexpr double Slack = 1e-6;

struct Span {
    double Low = 0;
    double High = 0;
};

// Needs from < to, since the first azimuth starts both ends of the span.
Span SpanOf(const std::vector<double>& azimuths, size_t from, size_t to) {
    Span s{azimuths[from], azimuths[from]};
    for (size_t i = from; i < to; ++i) {
        s.Low = std::min(s.Low, azimuths[i]);
        s.High = std::max(s.High, azimuths[i]);
    }
    return s;
}

// The whole turns to add to azimuths [from, to) so that they lie within the rotator's range,
// the one starting nearest `near` when several fit (the lowest without `near`).
std::optional<int> TurnsToFit(const std::vector<double>& azimuths, size_t from, size_t to,
                              const RotatorRanges& ranges, std::optional<double> near) {
    const Span s = SpanOf(azimuths, from, to);
    // Azimuths 20 to 60 on a 0-450 rotator give lowest 0 and highest 1, so both 20 to 60 and 380
    // to 420 fit. A span of 350 to 380 on a 0-360 rotator gives 0 and -1: nothing fits.
    const int lowest = int(std::ceil((ranges.MinAzimuthDeg - s.Low - Slack) / 360.0));
    const int highest = int(std::floor((ranges.MaxAzimuthDeg - s.High + Slack) / 360.0));
    if (lowest > highest)
        return std::nullopt;
    if (!near)
        return lowest;
    // With `near` at 400, a start at 20 is 380 degrees away and one at 380 only 20, so one turn is
    // added. On a tie the lower turn stays.
    int best = lowest;
    for (int k = lowest + 1; k <= highest; ++k)
        if (std::abs(azimuths[from] + 360.0 * k - *near) <
            std::abs(azimuths[from] + 360.0 * best - *near))
            best = k;
    return best;
}

// Compass azimuths made continuous: each step taken the short way round.
std::vector<double> Unwrapped(const std::vector<double>& compass) {
    std::vector<double> out;
    out.reserve(compass.size());
    for (double a : compass) {
        if (out.empty()) {
            out.push_back(a);
            continue;
        }
        // From 350 to 10 the difference is -340, which becomes +20 and gives 370. The remainder
        // also removes turns gathered by earlier steps. A step of exactly half a circle always
        // counts upwards.
        double step = std::fmod(a - out.back(), 360.0);
        if (step > 180)
            step -= 360;
        else if (step <= -180)
            step += 360;
        out.push_back(out.back() + step);
    }
    return out;
}

struct Segment {
    size_t From = 0;
    size_t To = 0;
    int Turns = 0;
};

// Two segments split where the satellite is lowest, when a split into two fits at all.
std::optional<std::vector<Segment>> OneUnwind(const std::vector<double>& az,
                                              const std::vector<double>& el,
                                              const RotatorRanges& ranges,
                                              std::optional<double> near) {
    std::optional<size_t> bestSplit;
    // Starting at 1 keeps both sides non-empty, as SpanOf requires.
    for (size_t j = 1; j < az.size(); ++j) {
        if (!TurnsToFit(az, 0, j, ranges, near) || !TurnsToFit(az, j, az.size(), ranges, {}))
            continue;
        // A split is judged by the lower of the two samples beside it. The slack keeps the
        // earliest split when elevations are practically equal.
        if (!bestSplit ||
            std::min(el[j - 1], el[j]) < std::min(el[*bestSplit - 1], el[*bestSplit]) - Slack)
            bestSplit = j;
    }
    if (!bestSplit)
        return std::nullopt;
    const size_t j = *bestSplit;
    Segment first{0, j, *TurnsToFit(az, 0, j, ranges, near)};
    const double last = az[j - 1] + 360.0 * first.Turns;
    // The second segment starts as near as possible to where the first ends, which keeps the
    // unwind short. On a 0-360 rotator, 350, 355, 365, 370 splits after 355 and goes on at 5.
    Segment second{j, az.size(), *TurnsToFit(az, j, az.size(), ranges, last)};
    return std::vector<Segment>{first, second};
}

// As many segments as a pass wider than the rotator needs, each as long as it fits.
std::vector<Segment> Greedy(const std::vector<double>& az, const RotatorRanges& ranges,
                            std::optional<double> near) {
    std::vector<Segment> segments;
    size_t from = 0;
    while (from < az.size()) {
        // Each segment takes at least one sample, even one that does not fit, so the loop ends.
        size_t to = from + 1;
        while (to < az.size() && TurnsToFit(az, from, to + 1, ranges, {}))
            ++to;
        const std::optional<int> turns = TurnsToFit(az, from, to, ranges, near);
        // A range narrower than one sample's azimuth cannot be planned for: clamp below.
        segments.push_back({from, to, turns.value_or(0)});
        // The next segment is placed nearest to where this one leaves the antennas.
        near = az[to - 1] + 360.0 * segments.back().Turns;
        from = to;
    }
    return segments;
}

QString Degrees(double value) {
    return QStringLiteral("%1°").arg(value, 0, 'f', 1);
}

// "A to B" in compass degrees, and the rotator's own "(the rotator's own A to B)" where they
// read otherwise (empty when not).
QString CompassPath(double from, double to) {
    return QStringLiteral("%1 to %2").arg(CompassDegrees(from), CompassDegrees(to));
}

QString OwnPath(double from, double to) {
    // The rounded texts are compared, not the values, so a difference too small to be printed adds
    // nothing.
    if (CompassDegrees(from) == Degrees(from) && CompassDegrees(to) == Degrees(to))
        return QString();
    return QStringLiteral(" (the rotator's own %1 to %2)").arg(Degrees(from), Degrees(to));
}

QString UtcTime(double unix) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unix * 1000)), Qt::UTC)
        .toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

RotatorPosition RotatorPlan::TargetAt(double unix) const {
    // Handles an empty plan and every time up to the first point, so the search below never
    // returns the first point and `next - 1` exists.
    if (Points.empty() || unix <= Points.front().Unix)
        return Points.empty()
                   ? Preposition
                   : (unix < Points.front().Unix ? Preposition : Points.front().Position);
    const auto next = std::lower_bound(Points.begin(), Points.end(), unix,
                                       [](const PlannedPoint& p, double t) { return p.Unix < t; });
    if (next == Points.end())
        return Points.back().Position;
    // Across a gap or an unwind the antennas go straight to the next point and wait there, instead
    // of sweeping slowly between the two sides.
    if (!next->FollowsPrevious || next->Unix == unix)
        return next->Position;
    const PlannedPoint& before = *(next - 1);
    // Between az 10 at 100 s and az 20 at 110 s, the time 104 gives 0.4 and az 14. The azimuths
    // are continuous, so 359 to 361 passes through 360 and not back through 180.
    const double f = (unix - before.Unix) / (next->Unix - before.Unix);
    return {before.Position.AzimuthDeg +
                f * (next->Position.AzimuthDeg - before.Position.AzimuthDeg),
            before.Position.ElevationDeg +
                f * (next->Position.ElevationDeg - before.Position.ElevationDeg)};
}

QString CompassDegrees(double rotatorAzimuthDeg) {
    // fmod keeps the sign, so -12.4 stays negative and needs a turn added to read 347.6.
    double compass = std::fmod(rotatorAzimuthDeg, 360.0);
    if (compass < 0)
        compass += 360.0;
    const QString text = Degrees(compass);
    // 359.96 shows as north, as the dial reads it.
    return text == Degrees(360) ? Degrees(0) : text;
}

QString DialAzimuthText(double rotatorAzimuthDeg) {
    const QString compass = CompassDegrees(rotatorAzimuthDeg);
    if (compass == Degrees(rotatorAzimuthDeg))
        return compass;
    return QStringLiteral("%1 (the rotator's own %2)").arg(compass, Degrees(rotatorAzimuthDeg));
}

QString OverlapExplanation(const RotatorRanges& ranges) {
    // The first turn ends a full circle above the lower stop: own 360, compass 0, for a 0-450
    // rotator, and own 180 for one that starts at -180.
    const double endOfTurn = ranges.MinAzimuthDeg + 360.0;
    return QStringLiteral("Rotator: \"through the overlap\" means that this rotator, which turns "
                          "from %1 to %2, more than a full circle, follows the pass on past its "
                          "own %3 (compass %4) instead of turning back the long way round.")
        .arg(Degrees(ranges.MinAzimuthDeg), Degrees(ranges.MaxAzimuthDeg), Degrees(endOfTurn),
             CompassDegrees(endOfTurn));
}

QString RotatorPlan::Summary() const {
    if (Points.empty())
        return QStringLiteral("the pass stays below the horizon limits: the antennas stay");
    const double from = Points.front().Position.AzimuthDeg;
    const double to = Points.back().Position.AzimuthDeg;
    const QString path = CompassPath(from, to);
    const QString own = OwnPath(from, to);
    switch (Path) {
    case AzimuthPath::Direct:
        return QStringLiteral("azimuth %1%2").arg(path, own);
    case AzimuthPath::Overlap:
        return QStringLiteral("azimuth %1 through the overlap%2").arg(path, own);
    case AzimuthPath::Flip:
        return QStringLiteral("flip (azimuth + 180°, elevation 180° - el), azimuth %1%2")
            .arg(path, own);
    // PlanPass leaves Points empty for BelowLimits, so of its plans only Unwind gets this far.
    case AzimuthPath::Unwind:
    case AzimuthPath::BelowLimits:
        break;
    }
    QStringList unwinds;
    for (const UnwindStep& u : Unwinds)
        unwinds << QStringLiteral("unwind at %1 UTC (elevation %2), %3")
                       .arg(UtcTime(u.Unix), Degrees(u.ElevationDeg),
                            CompassPath(u.FromAzimuthDeg, u.ToAzimuthDeg) +
                                OwnPath(u.FromAzimuthDeg, u.ToAzimuthDeg));
    return unwinds.join(QStringLiteral("; "));
}

// `pass` must be in time order: the points keep its order and TargetAt searches them by time.
RotatorPlan PlanPass(const std::vector<PassSample>& pass, const RotatorRanges& ranges,
                     const HorizonLimits& limits, std::optional<double> currentAzimuthDeg) {
    RotatorPlan plan;
    std::vector<PassSample> pointed;
    std::vector<bool> followsPrevious;
    bool previousPointed = false;
    for (const PassSample& s : pass) {
        // A sample exactly at the limit is pointed at.
        const bool above = s.ElevationDeg >= limits.LimitAt(s.AzimuthDeg);
        if (above) {
            pointed.push_back(s);
            // Samples above, above, below, above give false, true, false: the last one starts anew
            // after the gap.
            followsPrevious.push_back(previousPointed);
        }
        previousPointed = above;
    }
    // The default plan already says BelowLimits. The code below needs at least one sample.
    if (pointed.empty())
        return plan;

    std::vector<double> compass, elevation;
    for (const PassSample& s : pointed) {
        compass.push_back(s.AzimuthDeg);
        elevation.push_back(s.ElevationDeg);
    }
    const std::vector<double> straight = Unwrapped(compass);
    std::vector<double> flipped = straight;
    for (double& a : flipped)
        a += 180.0;

    bool flip = false;
    std::vector<Segment> segments;
    const std::vector<double>* azimuths = &straight;
    if (const auto turns = TurnsToFit(straight, 0, straight.size(), ranges, currentAzimuthDeg)) {
        segments = {{0, straight.size(), *turns}};
        const Span s = SpanOf(straight, 0, straight.size());
        // Judged after the turns are added, so a pass that would fit the first turn still counts
        // as Overlap when the antennas' present azimuth drew it into the second. On a 0-450
        // rotator, 350 to 380 is Overlap too.
        const bool withinFirstTurn = s.Low + 360.0 * *turns >= ranges.MinAzimuthDeg - Slack &&
                                     s.High + 360.0 * *turns <= ranges.MinAzimuthDeg + 360 + Slack;
        plan.Path = withinFirstTurn ? AzimuthPath::Direct : AzimuthPath::Overlap;
    } else if (const auto flipTurns =
                   ranges.MaxElevationDeg >= 180.0 - Slack
                       ? TurnsToFit(flipped, 0, flipped.size(), ranges, currentAzimuthDeg)
                       : std::nullopt) {
        // A pass of 350 to 380 on a 0-360 rotator becomes 530 to 560, and with -1 turn 170 to 200,
        // clear of the stop.
        segments = {{0, flipped.size(), *flipTurns}};
        azimuths = &flipped;
        flip = true;
        plan.Path = AzimuthPath::Flip;
    } else {
        // Greedy's segments are used only when no single split fits.
        segments = OneUnwind(straight, elevation, ranges, currentAzimuthDeg)
                       .value_or(Greedy(straight, ranges, currentAzimuthDeg));
        plan.Path = AzimuthPath::Unwind;
    }

    const auto clampedElevation = [&](double skyElevation) {
        // Flipped, the antennas lean over backwards: a satellite at 30 degrees is reached at 150.
        const double commanded = flip ? 180.0 - skyElevation : skyElevation;
        return std::clamp(commanded, ranges.MinElevationDeg, ranges.MaxElevationDeg);
    };
    // Takes off what the slack let through at a stop, and holds at the stop a sample that fits no
    // turn.
    const auto clampedAzimuth = [&](double azimuth) {
        return std::clamp(azimuth, ranges.MinAzimuthDeg, ranges.MaxAzimuthDeg);
    };
    for (const Segment& seg : segments) {
        for (size_t i = seg.From; i < seg.To; ++i) {
            PlannedPoint p;
            p.Unix = pointed[i].Unix;
            p.Position = {clampedAzimuth((*azimuths)[i] + 360.0 * seg.Turns),
                          clampedElevation(elevation[i])};
            // The first point of a segment never follows the one before, or TargetAt would
            // interpolate through the unwind.
            p.FollowsPrevious = followsPrevious[i] && i != seg.From;
            plan.Points.push_back(p);
        }
        if (seg.From > 0) {
            // The segments cover the samples in order without holes, so a sample's index is also
            // its point's index.
            const PlannedPoint& before = plan.Points[seg.From - 1];
            const PlannedPoint& after = plan.Points[seg.From];
            // The elevation is the satellite's own, before any clamping, while the azimuths are
            // those commanded.
            plan.Unwinds.push_back({after.Unix, pointed[seg.From].ElevationDeg,
                                    before.Position.AzimuthDeg, after.Position.AzimuthDeg});
        }
    }
    plan.Points.front().FollowsPrevious = false;
    // The limit is looked up at the compass azimuth, not the rotator's, and is flipped with the
    // rest: a limit of 5 degrees means waiting at 175.
    plan.Preposition = {plan.Points.front().Position.AzimuthDeg,
                        clampedElevation(limits.LimitAt(compass.front()))};
    return plan;
}
