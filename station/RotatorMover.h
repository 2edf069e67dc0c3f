#pragma once
// Drives a rotator through a pass plan, called at least once a second with the time: sends a
// move only when the antennas are off by more than the tolerance on an axis and never twice
// within a second, turns to the pre-position ahead of AOS, parks after LOS, and says once
// when a move does not arrive or the rotator stops answering.

#include "Rotator.h"
#include "RotatorPlan.h"

#include <QString>

#include <functional>
#include <optional>

struct MoverSettings {
    double ToleranceDeg = 2;
    double SlewDegPerSecond = 3;         // the rotator's speed; Hamlib does not know it
    double ArrivalMarginSeconds = 10;    // allowed beyond distance / speed
    double PrepositionSeconds = 120;     // turn to the AOS position this long before AOS
    std::optional<RotatorPosition> Park; // nothing: the antennas stay after LOS
};

class RotatorMover {
public:
    using Say = std::function<void(const QString&)>;

    RotatorMover(Rotator& rotator, MoverSettings settings, Say say);

    void SetPlan(RotatorPlan plan);
    // No pass pointed at any more; a park due after one is still sent.
    void ClearPlan() { FHavePlan = false; }
    const RotatorPlan& Plan() const { return FPlan; }

    void Tick(double unix);
    // Stop: halts the rotator and sends the park position as an ordinary move.
    void StopAndPark(double unix);
    // Park: the plan is dropped and the park position sent at once as an ordinary move.
    void ParkNow(double unix);

    // Called with each position sent, for a log or a status line.
    std::function<void(const RotatorPosition&)> OnMove;

    std::optional<RotatorPosition> LastCommanded() const { return FCommanded; }
    std::optional<RotatorPosition> LastReported() const { return FReported; }
    bool Answering() const { return FAnswering; }

    // Where the antennas are to point at `unix`: the plan's position in its window (from the
    // pre-position on), the park position once a pass is over, else nothing.
    std::optional<RotatorPosition> TargetAt(double unix) const;

private:
    void MoveTo(const RotatorPosition& target, double unix);
    void Read(double unix);
    bool Off(const RotatorPosition& a, const RotatorPosition& b) const;
    void Lost(const RotatorError& e);

    Rotator& FRotator;
    MoverSettings FSettings;
    Say FSay;
    RotatorPlan FPlan;
    bool FHavePlan = false;
    bool FParkDue = false; // pointed at a pass since the last park

    std::optional<RotatorPosition> FCommanded;
    std::optional<RotatorPosition> FReported;
    double FCommandUnix = -1e300;
    double FArrivalDeadline = 0;
    bool FArrived = true;
    bool FNotArrivedSaid = false;
    bool FAnswering = true;
};
