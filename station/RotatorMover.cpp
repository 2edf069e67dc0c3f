/*
 * On each tick, asks the rotator where it stands, works out where it should point and sends a move
 * if one is needed. Read must come first, since MoveTo relies on the reported position, the
 * arrival state and the answering flag it leaves. TargetAt chooses between the plan and the park
 * position. ParkNow and StopAndPark drop the plan and go to MoveTo without waiting for a tick.
 */
#include "RotatorMover.h"

#include <algorithm>
#include <cmath>

namespace {

QString Where(const RotatorPosition& p) {
    return QStringLiteral("azimuth %1°, elevation %2°")
        .arg(p.AzimuthDeg, 0, 'f', 1)
        .arg(p.ElevationDeg, 0, 'f', 1);
}

// The axis with further to go decides how long a move is given: from 10/0 to 100/30 this is 90.
double Distance(const RotatorPosition& a, const RotatorPosition& b) {
    return std::max(std::abs(a.AzimuthDeg - b.AzimuthDeg),
                    std::abs(a.ElevationDeg - b.ElevationDeg));
}

} // namespace

RotatorMover::RotatorMover(Rotator& rotator, MoverSettings settings, Say say)
    : FRotator(rotator), FSettings(std::move(settings)), FSay(std::move(say)) {}

void RotatorMover::SetPlan(RotatorPlan plan) {
    FPlan = std::move(plan);
    FHavePlan = true;
}

// Azimuths are not wrapped: 359 and 1 count as 358 degrees apart, because these are the rotator's
// own degrees and it may have a stop between them.
bool RotatorMover::Off(const RotatorPosition& a, const RotatorPosition& b) const {
    return std::abs(a.AzimuthDeg - b.AzimuthDeg) > FSettings.ToleranceDeg ||
           std::abs(a.ElevationDeg - b.ElevationDeg) > FSettings.ToleranceDeg;
}

std::optional<RotatorPosition> RotatorMover::TargetAt(double unix) const {
    const bool inWindow = FHavePlan && FPlan.PointsAnywhere() &&
                          unix >= FPlan.PointingFromUnix() - FSettings.PrepositionSeconds &&
                          unix <= FPlan.PointingToUnix();
    if (inWindow)
        return FPlan.TargetAt(unix);
    // After LOS, also when the next pass's plan has come already.
    return FParkDue ? FSettings.Park : std::nullopt;
}

// Only the change from answering to silent is said; Read keeps asking on later ticks and raises
// the flag again.
void RotatorMover::Lost(const RotatorError& e) {
    if (FAnswering)
        FSay(QStringLiteral("rotator not answering: %1").arg(QString::fromStdString(e.what())));
    FAnswering = false;
}

void RotatorMover::Read(double unix) {
    try {
        FReported = FRotator.Position();
    } catch (const RotatorError& e) {
        Lost(e);
        return;
    }
    if (!FAnswering) {
        FSay(QStringLiteral("rotator answering again"));
        FAnswering = true;
        // Whatever was sent before it went away may never have reached it.
        FCommanded.reset();
        // No move is outstanding now, so none can be reported as not arrived.
        FArrived = true;
    }
    if (!FReported || !FCommanded || FArrived)
        return;
    if (!Off(*FReported, *FCommanded)) {
        FArrived = true;
        FNotArrivedSaid = false;
    } else if (unix > FArrivalDeadline && !FNotArrivedSaid) {
        FSay(QStringLiteral("rotator did not arrive at %1: it stands at %2")
                 .arg(Where(*FCommanded), Where(*FReported)));
        FNotArrivedSaid = true;
    }
}

void RotatorMover::MoveTo(const RotatorPosition& target, double unix) {
    if (!FAnswering)
        return;
    // A rotator that reports is judged by where it stands once a move is over (someone may
    // have turned it by hand); during a move, and for one that cannot tell, by the last move.
    std::optional<RotatorPosition> reference = FCommanded;
    if (FReported && (!FCommanded || (FArrived && Off(*FReported, *FCommanded))))
        reference = FReported;
    if (reference && !Off(target, *reference))
        return;
    if (unix - FCommandUnix < 1.0)
        return;
    try {
        FRotator.SetPosition(target);
    } catch (const RotatorError& e) {
        Lost(e);
        return;
    }
    const RotatorPosition from = FReported ? *FReported : reference.value_or(target);
    FCommanded = target;
    FCommandUnix = unix;
    // The floor of 0.1 avoids a division by zero. A move of 90 degrees at 3 degrees a second with
    // a margin of 10 gets 40 seconds.
    FArrivalDeadline = unix + Distance(from, target) / std::max(FSettings.SlewDegPerSecond, 0.1) +
                       FSettings.ArrivalMarginSeconds;
    FArrived = false;
    if (OnMove)
        OnMove(target);
}

void RotatorMover::Tick(double unix) {
    Read(unix);
    const std::optional<RotatorPosition> target = TargetAt(unix);
    if (!target)
        return;
    MoveTo(*target, unix);
    // FParkDue is raised while a pass is pointed at and lowered once the last position sent
    // matches the park position. TargetAt then gives nothing until the next plan's window. A park
    // move that fails leaves it raised, so a later tick tries again.
    const bool parking = FSettings.Park && !Off(*target, *FSettings.Park) && FParkDue;
    if (parking && FCommanded && !Off(*FCommanded, *target))
        FParkDue = false;
    else if (!parking && FCommanded)
        FParkDue = FSettings.Park.has_value();
}

void RotatorMover::StopAndPark(double unix) {
    FHavePlan = false;
    try {
        FRotator.Stop();
    } catch (const RotatorError& e) {
        Lost(e);
        return;
    }
    ParkNow(unix);
}

void RotatorMover::ParkNow(double unix) {
    FHavePlan = false;
    if (!FSettings.Park)
        return;
    FCommandUnix = -1e300; // an operator's Stop or Park is never held back by the pacing
    // With no last move to compare with, only a reported position already within the tolerance of
    // the park position makes MoveTo skip the move.
    FCommanded.reset();
    MoveTo(*FSettings.Park, unix);
}
