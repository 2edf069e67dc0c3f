#pragma once
// The rotator of the Tracking window or of a `track` run, driven on a thread of its own: a slow
// or silent rotator (a serial line that times out, a rotctld behind a link that drops) never
// holds up the window, the values published or the tuning. It owns the port's lock, the Hamlib
// rotator and its mover; it is told what to point at and the time through queued calls, and reports
// what it does through signals. It never shows anything itself.
//
//     auto* driver = new RotatorDriver(settings);
//     driver->moveToThread(thread);            // then Open() there
//     driver->PostTick(now);                   // from any thread, once a second

#include "RotatorSession.h"
#include "TwoLineElements.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// What the driver reports after each tick.
struct RotatorReport {
    double Unix = 0;        // the tick reported
    bool Driving = false;   // false: not opened, or another program holds the rotator
    bool Answering = false; // the last call to the rotator was answered
    std::optional<RotatorPosition> Position;
    std::optional<RotatorPosition> Target;
    QString Pointing; // the satellite pointed at; empty when none is
    QString PlanText; // the plan of the pass pointed at, or of the one only shown
    QString Status;   // RotatorSession::StatusText(): "rotator at 123.0/10.0 -> 125.0/12.0"
};
Q_DECLARE_METATYPE(RotatorReport)

class RotatorDriver : public QObject {
    Q_OBJECT
public:
    explicit RotatorDriver(RotatorSettings settings);
    // A session opened already, which says what happens through its own Say; Open() then
    // does nothing.
    explicit RotatorDriver(std::unique_ptr<RotatorSession> session);
    ~RotatorDriver() override;

    // The calls below run on the driver's thread (queued from the window).

    // Takes the port's lock and opens the rotator; what goes wrong is said in Notice.
    void Open();
    // Points at `satellite`'s passes from now on, until Release, Park or Stop.
    void Follow(const QString& satellite, const TwoLineElements& elements, const Station& station);
    // The plan of `satellite`'s next pass is reported but nothing is pointed: used while no
    // satellite is followed.
    void Preview(const QString& satellite, const TwoLineElements& elements, const Station& station);
    // The passes pointed at or shown are those above `degrees`, as the window lists them. A pass
    // under way keeps its plan to its LOS; one that has not begun is searched and planned again.
    void SetMinElevation(double degrees);
    // Lets go of the satellite followed: the antennas go to the park position, if any.
    void Release();
    void Park(double unix);
    void Stop(double unix);
    void Tick(double unix);

    // From any thread: a tick for `unix`. Ticks that come while one waits are merged into it,
    // so a rotator that answers slowly is not sent a backlog of them.
    void PostTick(double unix);

signals:
    void Reported(const RotatorReport& report);
    // A sentence for the operator: the rotator opened, a rotator that stops answering, a move
    // that does not arrive, or that another program holds it.
    void Notice(const QString& text);

private:
    struct Satellite {
        QString Name;
        std::unique_ptr<Sgp4> Model;
        std::optional<Station> Where;
        std::optional<SatellitePass> Pass;
        double SearchedUnix = -1e300;
        double MinElevationDeg = 0; // what Pass was searched above
    };
    // The pass under way or next of `s` above `minElevationDeg`, searched again once it is over,
    // every ten minutes while none is in reach, and when the elevation has changed before AOS.
    static void UpdatePass(Satellite& s, double unix, double minElevationDeg);
    static bool Set(Satellite& s, const QString& name, const TwoLineElements& elements,
                    const Station& station, QString& problem);
    void Say(const QString& text);

    RotatorSettings FSettings;
    double FMinElevationDeg = 0;
    std::unique_ptr<RotatorSession> FSession;
    Satellite FFollowed;
    Satellite FShown;
    double FShownAos = -1;
    QString FShownPlan;
    QString FLastProblem;
    std::atomic<bool> FTickWaiting{false};
    std::atomic<double> FTickUnix{0};
};
