#include "TrackRotator.h"

#include <QMetaObject>

TrackRotator::TrackRotator(const SessionMaker& make, const QString& satellite,
                           const TwoLineElements& elements, const Station& station) {
    std::unique_ptr<RotatorSession> session = make([this](const QString& text) { Say(text); });
    FDriving = session->Driving();
    FDriver = std::make_unique<RotatorDriver>(std::move(session));
    // Direct: the reports and notices are taken on the driver's thread, since the run's own
    // thread has no event loop; everything they touch is behind FMutex.
    QObject::connect(
        FDriver.get(), &RotatorDriver::Reported, FDriver.get(),
        [this](const RotatorReport& report) {
            {
                const std::lock_guard<std::mutex> lock(FMutex);
                FLast = report;
            }
            FReported.notify_all();
        },
        Qt::DirectConnection);
    QObject::connect(
        FDriver.get(), &RotatorDriver::Notice, FDriver.get(),
        [this](const QString& text) { Say(text); }, Qt::DirectConnection);
    FThread.setObjectName(QStringLiteral("Rotator"));
    FDriver->moveToThread(&FThread);
    FThread.start();
    QMetaObject::invokeMethod(
        FDriver.get(),
        [driver = FDriver.get(), satellite, elements, station] {
            driver->Follow(satellite, elements, station);
        },
        Qt::QueuedConnection);
}

TrackRotator::~TrackRotator() {
    Finish();
}

void TrackRotator::Finish() {
    if (!FThread.isRunning())
        return;
    FThread.quit();
    FThread.wait();
}

void TrackRotator::Say(const QString& text) {
    const std::lock_guard<std::mutex> lock(FMutex);
    FNotices << text;
}

void TrackRotator::Tick(double unix) {
    FDriver->PostTick(unix);
}

QString TrackRotator::StatusOf(double unix, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(FMutex);
    const auto come = [&] { return FLast && FLast->Unix >= unix; };
    return FReported.wait_until(lock, deadline, come) ? FLast->Status : QString();
}

QStringList TrackRotator::TakeNotices() {
    const std::lock_guard<std::mutex> lock(FMutex);
    QStringList notices;
    notices.swap(FNotices);
    return notices;
}

void TrackRotator::StopAndPark(double unix) {
    if (!FThread.isRunning())
        return;
    // Queued behind a tick under way, and awaited: the park position is sent before the run
    // says it has stopped.
    QMetaObject::invokeMethod(
        FDriver.get(), [driver = FDriver.get(), unix] { driver->Stop(unix); },
        Qt::BlockingQueuedConnection);
    Finish();
}
