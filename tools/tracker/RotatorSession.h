#pragma once
// The rotator of one `track` run: the saved one (--rotator saved) or one named on the command
// line (--rotator MODEL --rotator-port PORT, with the saved settings otherwise), held by its
// port's lock, planned at each new pass and moved at each sample.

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

    // False when another program drives the rotator (said once): the run goes on without it.
    bool Driving() const { return FMover != nullptr; }

    // At each sample: a new plan when the pass is a new one, then the mover.
    void Tick(double nowUnix, const std::optional<SatellitePass>& pass, const Sgp4& satellite,
              const Station& station);
    // On Ctrl+C: the rotator stops and goes to the park position.
    void Stop(double nowUnix);

    // "rotator at 123.0/10.0" and, when a move was sent since the last call, " -> 125.0/12.0".
    QString StatusText();

private:
    RotatorSettings FSettings;
    Say FSay;
    std::unique_ptr<RotatorPortLock> FLock;
    std::unique_ptr<HamlibRotator> FRotator;
    RotatorRanges FRanges;
    HorizonLimits FLimits;
    std::unique_ptr<RotatorMover> FMover;
    double FPlannedAos = -1;
    std::optional<RotatorPosition> FSent;
};
