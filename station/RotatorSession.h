#pragma once
// The rotator of one `track` run or of the Tracking window: the saved one (--rotator saved) or
// one named on the command line (--rotator MODEL --rotator-port PORT, with the saved settings
// otherwise), held by its port's lock, planned at each new pass and moved at each sample.

#include "HamlibRotator.h"
#include "PassFinder.h"
#include "RotatorMover.h"
#include "RotatorPortLock.h"
#include "RotatorSettings.h"
#include "Sgp4.h"
#include "Station.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RotatorSession {
public:
    using Say = std::function<void(const QString&)>;

    // `model` is a Hamlib model number or "saved". Throws std::invalid_argument when nothing is
    // saved or the settings do not read, RotatorError for a model Hamlib does not know.
    RotatorSession(const QString& model, const QString& port, const TrackerSettings& file, Say say);
    // Throws std::invalid_argument for horizon limits that do not read, RotatorError for a
    // model Hamlib does not know.
    RotatorSession(const RotatorSettings& settings, Say say);

    // False when another program drives the rotator (said once): the run goes on without it.
    bool Driving() const { return FMover != nullptr; }

    // At each sample: a new plan when the pass is a new one, then the mover.
    void Tick(double nowUnix, const std::optional<SatellitePass>& pass, const Sgp4& satellite,
              const Station& station);
    // Without a pass: where the antennas stand is read, a park due is sent, nothing is pointed.
    void Tick(double nowUnix);
    // On Ctrl+C or the Stop button: the rotator stops and goes to the park position.
    void Stop(double nowUnix);
    // The park position sent now, as an ordinary move; the pass pointed at is let go.
    void Park(double nowUnix);
    // Lets go of the pass pointed at: the antennas go to the park position, if any.
    void Release();

    // The plan the pass would get now, without pointing at it.
    RotatorPlan PlanFor(const SatellitePass& pass, const Sgp4& satellite,
                        const Station& station) const;
    // "Rotator plan for the pass at 12:33:10 UTC: ..." of the pass pointed at; empty before one.
    const QString& PlanText() const { return FPlanText; }

    std::optional<RotatorPosition> Position() const;
    // Where the antennas are sent at `nowUnix`; nothing while they wait for a pass.
    std::optional<RotatorPosition> Target(double nowUnix) const;
    bool Answering() const;
    const RotatorSettings& Settings() const { return FSettings; }

    // "rotator at 123.0/10.0" and, when a move was sent since the last call, " -> 125.0/12.0".
    QString StatusText();

    // "Rotator plan for the pass at HH:MM:SS UTC: " and the plan's summary.
    static QString PlanLine(const SatellitePass& pass, const RotatorPlan& plan);
    // PlanLine; the first time a plan of this session goes through the overlap, what that means
    // is said too (after the plan line at a tick).
    QString Describe(const SatellitePass& pass, const RotatorPlan& plan);

private:
    void ExplainOnce(const RotatorPlan& plan);
    static RotatorSettings SettingsFor(const QString& model, const QString& port,
                                       const TrackerSettings& file);

    RotatorSettings FSettings;
    Say FSay;
    std::unique_ptr<RotatorPortLock> FLock;
    std::unique_ptr<HamlibRotator> FRotator;
    RotatorRanges FRanges;
    HorizonLimits FLimits;
    std::unique_ptr<RotatorMover> FMover;
    double FPlannedAos = -1;
    std::optional<RotatorPosition> FSent;
    QString FPlanText;
    bool FOverlapExplained = false;
};
