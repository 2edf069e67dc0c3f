#pragma once
// The rotator of a `track` run, driven on a thread of its own (RotatorDriver): a rotator that
// answers slowly or not at all (a serial line that times out, a rotctld across a link that has
// gone silent) never holds up the values published. The run posts the instant of each sample;
// the rotator's part of that sample's status line is awaited for a bounded time, and what the
// rotator says is handed over to be printed between the status lines.
//
//     TrackRotator rotator([&](RotatorSession::Say say) { return std::make_unique<...>(...); },
//                          "FO-29", elements, station);
//     rotator.Tick(now);                                // then publish the values
//     const QString part = rotator.StatusOf(now, deadline);
//     for (const QString& line : rotator.TakeNotices()) ...

#include "RotatorDriver.h"

#include <QStringList>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TrackRotator {
public:
    using SessionMaker = std::function<std::unique_ptr<RotatorSession>(RotatorSession::Say)>;

    // Opens the session through `make` (what it throws comes through) and points at
    // `satellite`'s passes from the first tick on.
    TrackRotator(const SessionMaker& make, const QString& satellite,
                 const TwoLineElements& elements, const Station& station);
    ~TrackRotator();
    TrackRotator(const TrackRotator&) = delete;
    TrackRotator& operator=(const TrackRotator&) = delete;

    // False when another program drives the rotator: the run goes on without it.
    bool Driving() const { return FDriving; }
    // Never waits: a tick still under way takes the newest instant when it ends.
    void Tick(double unix);
    // The rotator's status after the tick for `unix` ("rotator at 123.0/10.0 -> 125.0/12.0"),
    // awaited until `deadline`; empty when it has not come by then.
    QString StatusOf(double unix, std::chrono::steady_clock::time_point deadline);
    // What the rotator said since the last call, oldest first.
    QStringList TakeNotices();
    // Stops the rotator and sends it to the park position, waiting for both; the thread ends.
    void StopAndPark(double unix);

private:
    void Say(const QString& text);
    void Finish();

    std::mutex FMutex;
    std::condition_variable FReported;
    std::optional<RotatorReport> FLast;
    QStringList FNotices;
    bool FDriving = false;
    QThread FThread;
    std::unique_ptr<RotatorDriver> FDriver;
};
