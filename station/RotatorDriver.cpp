/*
 * Turns the state set by Follow, Preview, Release, Park and Stop into rotator work, one tick at a
 * time. A tick renews the followed satellite's pass when needed, hands it to the session and emits
 * a report. The shown satellite is planned only for its text, while none is followed. Park and
 * Stop run a tick at once, so their effect is reported without waiting. PostTick alone may be
 * called from any thread: it touches two atomics and queues the rest.
 */
#include "RotatorDriver.h"

#include "PassFinder.h"

#include <QMetaObject>

#include <cmath>

RotatorDriver::RotatorDriver(RotatorSettings settings) : FSettings(std::move(settings)) {
    qRegisterMetaType<RotatorReport>();
}

// FSettings is declared ahead of FSession, so the settings are read before the pointer is moved
// away; with the members swapped this would read through an empty pointer.
RotatorDriver::RotatorDriver(std::unique_ptr<RotatorSession> session)
    : FSettings(session->Settings()), FSession(std::move(session)) {
    // A queued connection can carry a report to another thread only if its type is registered.
    qRegisterMetaType<RotatorReport>();
}

RotatorDriver::~RotatorDriver() = default;

void RotatorDriver::Say(const QString& text) {
    emit Notice(text);
}

void RotatorDriver::Open() {
    if (FSession)
        return;
    try {
        // FSession is still null while the session is being constructed, so what it says then
        // passes the test below and is heard.
        FSession = std::make_unique<RotatorSession>(FSettings, [this](const QString& text) {
            // The plan goes out in every report; the notices are for what happens.
            if (!(FSession && text == FSession->PlanText()))
                Say(text);
        });
    } catch (const std::exception& e) {
        // FSession stays null after a failure, so ticks report Driving false and a later Open
        // tries again.
        Say(QStringLiteral("Rotator not used: %1").arg(QString::fromUtf8(e.what())));
    }
}

bool RotatorDriver::Set(Satellite& s, const QString& name, const TwoLineElements& elements,
                        const Station& station, QString& problem) {
    // Emptied first, so that a failure leaves no Model, which Tick takes as no satellite at all.
    s = Satellite{};
    try {
        s.Model = std::make_unique<Sgp4>(elements);
    } catch (const std::exception& e) {
        problem = QStringLiteral("Rotator: %1 cannot be pointed at: %2")
                      .arg(name, QString::fromUtf8(e.what()));
        return false;
    }
    s.Name = name;
    s.Where = station;
    return true;
}

void RotatorDriver::Follow(const QString& satellite, const TwoLineElements& elements,
                           const Station& station) {
    if (FSession)
        FSession->Release(); // the new satellite's pass is planned afresh
    QString problem;
    if (!Set(FFollowed, satellite, elements, station, problem))
        Say(problem);
}

void RotatorDriver::Preview(const QString& satellite, const TwoLineElements& elements,
                            const Station& station) {
    QString problem;
    // No pass has this AOS, so the next plan shown is described afresh.
    FShownAos = -1;
    FShownPlan.clear();
    if (!Set(FShown, satellite, elements, station, problem))
        Say(problem);
}

void RotatorDriver::SetMinElevation(double degrees) {
    FMinElevationDeg = degrees;
}

void RotatorDriver::Release() {
    FFollowed = Satellite{};
    if (FSession)
        FSession->Release();
}

void RotatorDriver::Park(double unix) {
    // Parked, the antennas stay there until a satellite is followed again.
    FFollowed = Satellite{};
    if (FSession)
        FSession->Park(unix);
    Tick(unix);
}

void RotatorDriver::Stop(double unix) {
    FFollowed = Satellite{};
    if (FSession)
        FSession->Stop(unix);
    Tick(unix);
}

// Needs Model and Where set. A pass from 1000 to 1600 is kept at 1200 even if the elevation
// changes, and replaced on the first tick after 1600.
void RotatorDriver::UpdatePass(Satellite& s, double unix, double minElevationDeg) {
    const bool begun = s.Pass && s.Pass->AosUnix <= unix;
    if ((s.MinElevationDeg != minElevationDeg && !begun) || (s.Pass && unix > s.Pass->LosUnix) ||
        (!s.Pass && std::fabs(unix - s.SearchedUnix) > 600)) {
        const std::vector<SatellitePass> passes =
            FindPasses(*s.Model, *s.Where, unix, unix + 24 * 3600.0, minElevationDeg);
        s.Pass = passes.empty() ? std::nullopt : std::optional<SatellitePass>(passes.front());
        s.SearchedUnix = unix;
        s.MinElevationDeg = minElevationDeg;
    }
}

void RotatorDriver::Tick(double unix) {
    RotatorReport report;
    report.Unix = unix;
    if (FSession) {
        try {
            if (FFollowed.Model) {
                UpdatePass(FFollowed, unix, FMinElevationDeg);
                FSession->Tick(unix, FFollowed.Pass, *FFollowed.Model, *FFollowed.Where);
            } else {
                FSession->Tick(unix);
                if (FShown.Model && FSession->Driving()) {
                    UpdatePass(FShown, unix, FMinElevationDeg);
                    // Planning is done once per AOS, not on every tick.
                    if (FShown.Pass && FShown.Pass->AosUnix != FShownAos) {
                        FShownAos = FShown.Pass->AosUnix;
                        FShownPlan = FSession->Describe(
                            *FShown.Pass,
                            FSession->PlanFor(*FShown.Pass, *FShown.Model, *FShown.Where));
                    }
                }
            }
            // A tick that succeeds lets the same problem be said again should it return.
            FLastProblem.clear();
        } catch (const std::exception& e) {
            // A satellite decayed since its elements were read: said once, the rotator stays.
            const QString problem = QStringLiteral("Rotator: %1").arg(QString::fromUtf8(e.what()));
            if (problem != FLastProblem)
                Say(problem);
            FLastProblem = problem;
        }
        // Read outside the try, so a failed tick still reports the session's state.
        report.Driving = FSession->Driving();
        report.Answering = FSession->Answering();
        report.Position = FSession->Position();
        report.Target = FSession->Target(unix);
        if (FFollowed.Model) {
            report.Pointing = FFollowed.Name;
            report.PlanText = FSession->PlanText();
        } else if (FShown.Model && FShown.Pass) {
            report.PlanText = FShownPlan;
        }
        report.Status = FSession->StatusText();
    }
    emit Reported(report);
}

void RotatorDriver::PostTick(double unix) {
    FTickUnix.store(unix);
    // The time is stored before this test, so a waiting tick picks up the newest: 10, 11 and 12
    // posted during a slow call become one Tick(12).
    if (FTickWaiting.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the time is read; the other way round, a time posted in between could
            // be lost.
            FTickWaiting = false;
            Tick(FTickUnix.load());
        },
        Qt::QueuedConnection);
}
