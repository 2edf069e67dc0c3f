#pragma once
// The transceiver pair on a thread of its own, so that a radio that is slow or does not answer
// (a read waits up to its time-out) never holds up the window.
//
// Jobs run one at a time in the order they were queued, so frames reach the radios in the
// order the window asked for them. A job is a list of steps, one exchange each: a step that
// fails does not keep the steps after it from going out. Each job's outcome comes back to the
// window's thread by signal: what each step raised (a driver raises, never shows) and the
// messages it asked to show, which the window then shows itself.
//
// Jobs that have not started can be dropped, and the job in progress stopped after its
// current step: CAT off then waits for one exchange, not for everything queued behind it.

#include "MessageService.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <vector>

class TSatTransceiver;

class RadioWorker : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void(TSatTransceiver&)>;
    using Steps = std::vector<Job>;

    struct Outcome {
        // One entry per step that ran, in order: what it raised (a SilentAbort after its
        // message), or null when it went through.
        std::vector<std::exception_ptr> StepFailures;
        // Messages the radios asked to show, in order ("Comm Port ---- Open ERROR ").
        QList<MessageRequest> Messages;
        // Monotonic milliseconds when the job ended: its last frame had reached the radio.
        int64_t FinishedMs = 0;
        // Dropped before it started or before its last step.
        bool Dropped = false;

        // The first failure, or null.
        std::exception_ptr Failure() const;
        // Shows the messages on the calling thread, then raises the first failure.
        void Report() const;
    };
    using Done = std::function<void(const Outcome&)>;

    // Creates the pair and starts its thread.
    explicit RadioWorker(QObject* parent = nullptr);
    // Waits for the exchange in progress, releases the pair on its thread and ends the thread.
    ~RadioWorker() override;

    // The pair. Touch it from another thread only while no job is queued (after Drain).
    TSatTransceiver* Pair() const { return FPair; }

    // Queues a job; `done`, if given, runs on this object's thread with the outcome, also
    // when the job is dropped.
    void Post(Job job, Done done = {});
    void Post(Steps steps, Done done = {});
    // Queues a job and waits for it (and so for every job queued before it).
    Outcome Run(Job job);
    // Waits until every job queued so far has run.
    void Drain();
    // Drops every job that has not started and stops the one in progress after its current
    // step. Their `done` still run, later, from the event loop, with Dropped set.
    void DropQueued();
    // Jobs queued or running.
    bool Busy() const;

signals:
    void JobQueued();
    // A radio told by itself that the operator turned the uplink's (or downlink's) dial
    // (TSatTransceiver::DialTurned), in order with the jobs' outcomes.
    void DialTurned(bool uplink, qint64 freq);

private slots:
    void JobFinished(quint64 id);

private:
    class Executor;
    struct Entry {
        quint64 Id;
        Steps Work;
    };

    quint64 Queue(Steps steps, bool waited);
    // On the worker thread: runs what is queued, in order.
    void RunQueued();
    // On the worker thread: whether the job in progress was dropped.
    bool CurrentDropped() const;

    QThread FThread;
    Executor* FExecutor = nullptr;
    TSatTransceiver* FPair = nullptr;

    mutable QMutex FLock;
    QWaitCondition FFinished;
    std::deque<Entry> FQueue;
    std::map<quint64, Outcome> FOutcomes; // finished, not yet collected
    quint64 FNextId = 1;
    quint64 FCurrent = 0;               // id of the job in progress, 0 when idle
    bool FCurrentDropped = false;       // the job in progress stops after its current step
    std::map<quint64, Done> FCallbacks; // on this object's thread only
    std::map<quint64, bool> FWaited;    // jobs whose outcome Run() collects
};
