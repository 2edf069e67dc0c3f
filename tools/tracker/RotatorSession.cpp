/*
 * Ties one rotator to a tracking run: the constructor settles the settings, takes the port's lock
 * and builds the mover, and Tick then plans each new pass and drives the mover. A null FMover
 * means that the lock was not obtained, and the other methods then do nothing. Moves come back
 * through OnMove into FSent, which StatusText shows and clears.
 */
#include "RotatorSession.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace {

QString UtcClock(double unix) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unix * 1000)), Qt::UTC)
        .toString(QStringLiteral("HH:mm:ss"));
}

QString AzEl(const RotatorPosition& p) {
    return QStringLiteral("%1/%2").arg(p.AzimuthDeg, 0, 'f', 1).arg(p.ElevationDeg, 0, 'f', 1);
}

} // namespace

RotatorSession::RotatorSession(const QString& model, const QString& port,
                               const TrackerSettings& file, Say say)
    : FSay(std::move(say)) {
    // Loaded in both cases, since a model number on the command line still takes its other
    // settings from the saved ones.
    const std::optional<RotatorSettings> saved = RotatorSettingsFile::Load(file);
    if (model == QLatin1String("saved")) {
        if (!saved)
            throw std::invalid_argument(
                "--rotator saved: no rotator saved; save one with \"velmora-tracker rotator "
                "--model MODEL --port PORT\"");
        FSettings = *saved;
    } else {
        bool ok = false;
        FSettings = saved.value_or(RotatorSettings{});
        FSettings.Model = model.toInt(&ok);
        if (!ok || FSettings.Model <= 0)
            throw std::invalid_argument(
                QStringLiteral("--rotator needs a Hamlib model number (rotctl -l lists them) or "
                               "\"saved\", not \"%1\"")
                    .arg(model)
                    .toStdString());
        // The port given replaces the saved one even when it is empty.
        FSettings.Port = port;
    }
    FLimits = FSettings.Limits();
    FRotator = std::make_unique<HamlibRotator>(FSettings.Model, FSettings.Port, FSettings.Line);
    // The lock is tried before Open, so the port is not opened while another program holds it.
    FLock = std::make_unique<RotatorPortLock>(FSettings.Model, FSettings.Port);
    if (!FLock->TryLock()) {
        FSay(FLock->InUseMessage() + QStringLiteral(": tracking goes on without it"));
        // Returning here leaves FMover null, which is what Driving and the other methods test.
        FRotator.reset();
        return;
    }
    try {
        FRotator->Open();
    } catch (const RotatorError&) {
        // Said by the mover at its first tick, and tried again at each.
    }
    FRanges = FSettings.RangesOver(FRotator->Ranges());
    // The mover works on *FRotator. FMover is declared after FRotator and so is destroyed first;
    // keep that order.
    FMover = std::make_unique<RotatorMover>(*FRotator, FSettings.Mover(), FSay);
    // The callback holds this session's address, so the session must stay where it was built.
    FMover->OnMove = [this](const RotatorPosition& p) { FSent = p; };
    FSay(QStringLiteral("Rotator: %1 on %2; azimuth %3 to %4, elevation %5 to %6")
             .arg(FRotator->Name(),
                  FSettings.Port.isEmpty() ? QStringLiteral("no port") : FSettings.Port)
             .arg(FRanges.MinAzimuthDeg)
             .arg(FRanges.MaxAzimuthDeg)
             .arg(FRanges.MinElevationDeg)
             .arg(FRanges.MaxElevationDeg));
}

void RotatorSession::Tick(double nowUnix, const std::optional<SatellitePass>& pass,
                          const Sgp4& satellite, const Station& station) {
    if (!FMover)
        return;
    // A pass is recognised by its exact AOS. The initial -1 matches no real pass, so the first one
    // is always planned.
    if (pass && pass->AosUnix != FPlannedAos) {
        // The plan is made once per pass, from its samples a second apart, before AOS.
        std::vector<SkySample> samples;
        // The extra half second and the clamp bring the last sample to LOS or at most half a
        // second before it. For a pass of 10.7 s, t = 11 is still taken and clamped to 10.7; for
        // 10.3 s the last sample is at 10.
        for (double t = pass->AosUnix; t <= pass->LosUnix + 0.5; t += 1.0) {
            const LookAngles look = Observe(satellite, station, std::min(t, pass->LosUnix));
            samples.push_back({std::min(t, pass->LosUnix), look.AzimuthDeg, look.ElevationDeg});
        }
        // The plan starts from the azimuth last reported, or from none when the rotator has not
        // reported a position.
        const auto standing = FMover->LastReported();
        FMover->SetPlan(
            PlanPass(samples, FRanges, FLimits,
                     standing ? std::optional<double>(standing->AzimuthDeg) : std::nullopt));
        FPlannedAos = pass->AosUnix;
        FSay(QStringLiteral("Rotator plan for the pass at %1 UTC: %2")
                 .arg(UtcClock(pass->AosUnix), FMover->Plan().Summary()));
    }
    FMover->Tick(nowUnix);
}

void RotatorSession::Stop(double nowUnix) {
    if (FMover)
        FMover->StopAndPark(nowUnix);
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
    // Cleared so that a move is shown once. Of several moves between two calls, only the last
    // appears.
    FSent.reset();
    return text;
}
