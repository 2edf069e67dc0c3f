#pragma once
// What the antennas do over one pass, worked out before AOS from the pass's azimuth and
// elevation: the azimuth path that keeps the whole pass clear of the rotator's stop, the
// position to wait at before AOS, and the moment of an unwind when nothing avoids one.
//
// Rotator azimuths are the rotator's own degrees: a 0-450 rotator reaches north at 0 and at 360,
// a -180-180 one has its stop in the south. Sky azimuths are compass degrees 0 to 360.

#include "HorizonLimits.h"

#include <QString>

#include <optional>
#include <vector>

struct RotatorRanges {
    double MinAzimuthDeg = 0;
    double MaxAzimuthDeg = 360;
    double MinElevationDeg = 0;
    double MaxElevationDeg = 90;
};

struct RotatorPosition {
    double AzimuthDeg = 0;
    double ElevationDeg = 0;
};

// Where the satellite stands at one moment, as the pass search gives it (the sky plot has a
// SkySample of its own, with the range).
struct PassSample {
    double Unix = 0;
    double AzimuthDeg = 0; // compass, 0 to 360
    double ElevationDeg = 0;
};

// One position the rotator is sent to while the satellite is above the horizon limits.
struct PlannedPoint {
    double Unix = 0;
    RotatorPosition Position;
    bool FollowsPrevious = false; // false after a gap below the limits or an unwind
};

struct UnwindStep {
    double Unix = 0; // the first moment on the new side of the stop
    double ElevationDeg = 0;
    double FromAzimuthDeg = 0;
    double ToAzimuthDeg = 0;
};

enum class AzimuthPath {
    Direct,      // the pass fits the rotator's first 360 degrees
    Overlap,     // a rotator of more than 360 degrees takes the pass past its first turn
    Flip,        // azimuth + 180, elevation 180 - el, on a rotator whose elevation reaches 180
    Unwind,      // the antennas turn the long way once, where the satellite is lowest
    BelowLimits, // the pass never rises above the horizon limits: the antennas stay
};

struct RotatorPlan {
    AzimuthPath Path = AzimuthPath::BelowLimits;
    RotatorPosition Preposition;      // the first pointed position, at the lowest elevation allowed
    std::vector<PlannedPoint> Points; // in time order
    std::vector<UnwindStep> Unwinds;  // one, unless a pass spans more azimuth than the rotator

    bool PointsAnywhere() const { return !Points.empty(); }
    double PointingFromUnix() const { return Points.empty() ? 0 : Points.front().Unix; }
    double PointingToUnix() const { return Points.empty() ? 0 : Points.back().Unix; }

    // The position to command at `unix`: the pre-position before the satellite rises above the
    // limits, the next point where it will rise again during a gap, the last point after it.
    RotatorPosition TargetAt(double unix) const;

    // One line for the operator in compass azimuths, the rotator's own degrees beside them where
    // they read otherwise: "azimuth 358.3° to 224.8° (the rotator's own -1.7° to -135.2°)",
    // "unwind at 12:03:10 UTC (elevation 4.0°), 359.5° to 0.5°".
    QString Summary() const;
};

// A rotator azimuth as the compass reads it, 0 to 360: "347.6°" for -12.4 and for 347.6.
QString CompassDegrees(double rotatorAzimuthDeg);
// "347.6°", and " (the rotator's own -12.4°)" after it where the rotator's degrees differ.
QString DialAzimuthText(double rotatorAzimuthDeg);
// Said once to an operator whose plan first goes through the overlap: what that means on a
// rotator of `ranges`.
QString OverlapExplanation(const RotatorRanges& ranges);

// `currentAzimuthDeg`, when known, chooses between equally good paths of a rotator of more than
// 360 degrees the one that starts nearest to where the antennas are.
RotatorPlan PlanPass(const std::vector<PassSample>& pass, const RotatorRanges& ranges,
                     const HorizonLimits& limits,
                     std::optional<double> currentAzimuthDeg = std::nullopt);
