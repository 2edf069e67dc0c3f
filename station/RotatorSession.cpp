/*
 * Drives one antenna rotator for a tracker: it takes the port's lock, opens the rotator, plans
 * each new pass from samples of the satellite's look angles and hands the plan to the mover, which
 * sends the moves. A null FMover means the lock was not got; the methods that use the mover test
 * for that, so callers may tick, stop or ask without checking first. FPlannedAos remembers which
 * pass has its plan, and Release() resets it so that the next tick with a pass plans again.
 */
#include "RotatorSession.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace {

// Rounded to the millisecond first, so that a time a hair under a full second is not shown a
// second early: 45190.9996 becomes 45191000 ms, 12:33:11.
QString UtcClock(double unix) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unix * 1000)), Qt::UTC)
        .toString(QStringLiteral("HH:mm:ss"));
}

QString AzEl(const RotatorPosition& p) {
    return QStringLiteral("%1/%2").arg(p.AzimuthDeg, 0, 'f', 1).arg(p.ElevationDeg, 0, 'f', 1);
}

} // namespace

RotatorSettings RotatorSession::SettingsFor(const QString& model, const QString& port,
                                            const TrackerSettings& file) {
    // Loaded for a model number too, as the other saved settings go with it; a saved value that
    // does not read therefore throws here whichever way the model is named.
    const std::optional<RotatorSettings> saved = RotatorSettingsFile::Load(file);
    if (model == QLatin1String("saved")) {
        if (!saved)
            throw std::invalid_argument(
                "--rotator saved: no rotator saved; save one with \"velmora-tracker rotator "
                "--model MODEL --port PORT\"");
        return *saved;
    }
    bool ok = false;
    RotatorSettings settings = saved.value_or(RotatorSettings{});
    settings.Model = model.toInt(&ok);
    if (!ok || settings.Model <= 0)
        throw std::invalid_argument(
            QStringLiteral("--rotator needs a Hamlib model number (rotctl -l lists them) or "
                           "\"saved\", not \"%1\"")
                .arg(model)
                .toStdString());
    // The port given replaces the saved one even when it is empty; only "saved" keeps the saved
    // port.
    settings.Port = port;
    return settings;
}

RotatorSession::RotatorSession(const QString& model, const QString& port,
                               const TrackerSettings& file, Say say)
    : RotatorSession(SettingsFor(model, port, file), std::move(say)) {}

RotatorSession::RotatorSession(const RotatorSettings& settings, Say say)
    : FSettings(settings), FSay(std::move(say)) {
    // Throws for sectors that do not read, so it comes before the port is locked or opened.
    FLimits = FSettings.Limits();
    FRotator = std::make_unique<HamlibRotator>(FSettings.Model, FSettings.Port, FSettings.Line);
    FLock = std::make_unique<RotatorPortLock>(FSettings.Model, FSettings.Port);
    if (!FLock->TryLock()) {
        FSay(FLock->InUseMessage() + QStringLiteral(": tracking goes on without it"));
        FRotator.reset();
        return;
    }
    try {
        FRotator->Open();
    } catch (const RotatorError&) {
        // Said by the mover at its first tick, and tried again at each.
    }
    FRanges = FSettings.RangesOver(FRotator->Ranges());
    FMover = std::make_unique<RotatorMover>(*FRotator, FSettings.Mover(), FSay);
    // The callback holds `this`, so the session must stay at one address while the mover lives.
    // FSent keeps just the latest move, until StatusText() takes it.
    FMover->OnMove = [this](const RotatorPosition& p) { FSent = p; };
    FSay(QStringLiteral("Rotator: %1 on %2; azimuth %3 to %4, elevation %5 to %6")
             .arg(FRotator->Name(),
                  FSettings.Port.isEmpty() ? QStringLiteral("no port") : FSettings.Port)
             .arg(FRanges.MinAzimuthDeg)
             .arg(FRanges.MaxAzimuthDeg)
             .arg(FRanges.MinElevationDeg)
             .arg(FRanges.MaxElevationDeg));
}

RotatorPlan RotatorSession::PlanFor(const SatellitePass& pass, const Sgp4& satellite,
                                    const Station& station) const {
    // The plan is made from the pass's samples a second apart.
    std::vector<PassSample> samples;
    // The half second and the clamp bring the last sample to LOS or less than 0.5 s before it.
    // From 100 to 110.7 the last t is 111, clamped to 110.7; from 100 to 110.4 it is 110.
    for (double t = pass.AosUnix; t <= pass.LosUnix + 0.5; t += 1.0) {
        const LookAngles look = Observe(satellite, station, std::min(t, pass.LosUnix));
        samples.push_back({std::min(t, pass.LosUnix), look.AzimuthDeg, look.ElevationDeg});
    }
    const auto standing = FMover ? FMover->LastReported() : std::nullopt;
    return PlanPass(samples, FRanges, FLimits,
                    standing ? std::optional<double>(standing->AzimuthDeg) : std::nullopt);
}

QString RotatorSession::PlanLine(const SatellitePass& pass, const RotatorPlan& plan) {
    return QStringLiteral("Rotator plan for the pass at %1 UTC: %2")
        .arg(UtcClock(pass.AosUnix), plan.Summary());
}

QString RotatorSession::Describe(const SatellitePass& pass, const RotatorPlan& plan) {
    ExplainOnce(plan);
    return PlanLine(pass, plan);
}

void RotatorSession::ExplainOnce(const RotatorPlan& plan) {
    if (plan.Path != AzimuthPath::Overlap || FOverlapExplained)
        return;
    FOverlapExplained = true;
    FSay(OverlapExplanation(FRanges));
}

void RotatorSession::Tick(double nowUnix, const std::optional<SatellitePass>& pass,
                          const Sgp4& satellite, const Station& station) {
    if (!FMover)
        return;
    // The AOS is the pass's identity and is compared exactly: the same pass with an AOS that
    // differs at all is planned again. Without a pass, a plan already set stays.
    if (pass && pass->AosUnix != FPlannedAos) {
        // Once per pass, before AOS.
        FMover->SetPlan(PlanFor(*pass, satellite, station));
        // Set after SetPlan(), so a planning that throws is tried again at the next tick.
        FPlannedAos = pass->AosUnix;
        FPlanText = PlanLine(*pass, FMover->Plan());
        FSay(FPlanText);
        ExplainOnce(FMover->Plan());
    }
    FMover->Tick(nowUnix);
}

void RotatorSession::Tick(double nowUnix) {
    if (FMover)
        FMover->Tick(nowUnix);
}

void RotatorSession::Stop(double nowUnix) {
    Release();
    if (FMover)
        FMover->StopAndPark(nowUnix);
}

void RotatorSession::Park(double nowUnix) {
    Release();
    if (FMover)
        FMover->ParkNow(nowUnix);
}

void RotatorSession::Release() {
    // A pass pointed at again later is planned afresh, from where the antennas then stand.
    FPlannedAos = -1;
    FPlanText.clear();
    if (FMover)
        FMover->ClearPlan();
}

std::optional<RotatorPosition> RotatorSession::Position() const {
    return FMover ? FMover->LastReported() : std::nullopt;
}

std::optional<RotatorPosition> RotatorSession::Target(double nowUnix) const {
    return FMover ? FMover->TargetAt(nowUnix) : std::nullopt;
}

bool RotatorSession::Answering() const {
    return FMover && FMover->Answering();
}

QString RotatorSession::StatusText() {
    if (!FMover)
        return QString();
    QString text = QStringLiteral("rotator ");
    const auto at = FMover->LastReported();
    text += at ? QStringLiteral("at ") + AzEl(*at)
               : (FMover->Answering() ? QStringLiteral("position unknown")
                                      : QStringLiteral("not answering"));
    if (FSent)
        text += QStringLiteral(" -> ") + AzEl(*FSent);
    // Each move is shown once: the next call has no arrow unless the mover has sent another.
    FSent.reset();
    return text;
}
