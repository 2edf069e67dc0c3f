/*
 * Runs jobs on a transceiver pair in a thread of its own, one at a time in queue order. Post and
 * Run both append to FQueue and emit JobQueued, which makes RunQueued empty the queue on the
 * worker thread. Outcomes pass through FOutcomes: Run blocks until its own appears, while a posted
 * job's is announced by Finished and handed to its callback in JobFinished. FLock guards what both
 * threads share; FCallbacks is used without it, so Post belongs on this object's own thread.
 */
#include "RadioWorker.h"

#include "Guarded.h"
#include "MonotonicClock.h"
#include "SatTransceiver.h"

// Lives on the worker thread: its slot runs the queue there.
class RadioWorker::Executor : public QObject {
    Q_OBJECT
public:
    explicit Executor(RadioWorker* owner) : FOwner(owner) {}

    void RunQueued() { FOwner->RunQueued(); }

signals:
    void Finished(quint64 id);

private:
    RadioWorker* FOwner;
};

void RadioWorker::Outcome::Report() const {
    for (const MessageRequest& message : Messages)
        ShowMessage(message.Text, message.Icon, message.Button);
    if (Failure)
        std::rethrow_exception(Failure);
}

RadioWorker::RadioWorker(QObject* parent) : QObject(parent) {
    FThread.setObjectName(QStringLiteral("radio"));
    FExecutor = new Executor(this);
    FPair = new TSatTransceiver(nullptr);
    FExecutor->moveToThread(&FThread);
    FPair->moveToThread(&FThread);
    // Both ends are checked when connected; the thread boundary makes them queued.
    const bool queued = connect(this, &RadioWorker::JobQueued, FExecutor, &Executor::RunQueued,
                                Qt::QueuedConnection);
    const bool finished = connect(FExecutor, &Executor::Finished, this, &RadioWorker::JobFinished,
                                  Qt::QueuedConnection);
    Q_ASSERT(queued && finished);
    Q_UNUSED(queued);
    Q_UNUSED(finished);
    FThread.start();
}

RadioWorker::~RadioWorker() {
    // The pair and its serial ports belong to the worker thread: they go there.
    TSatTransceiver* pair = FPair;
    // Jobs queued earlier still run first, and Run returns only once the pair is deleted, so the
    // thread can then be stopped.
    Run([pair](TSatTransceiver&) { delete pair; });
    FPair = nullptr;
    FThread.quit();
    FThread.wait();
    delete FExecutor;
}

quint64 RadioWorker::Queue(Job job) {
    quint64 id;
    {
        QMutexLocker lock(&FLock);
        id = FNextId++;
        FQueue.push_back(Entry{id, std::move(job)});
    }
    emit JobQueued();
    return id;
}

void RadioWorker::Post(Job job, Done done) {
    const quint64 id = Queue(std::move(job));
    // Storing the callback after queueing is in time: Finished arrives through this thread's event
    // loop, which cannot run before Post returns.
    if (done)
        FCallbacks[id] = std::move(done);
}

// Calling this from a job would hang: the worker would wait for an entry only it can run.
RadioWorker::Outcome RadioWorker::Run(Job job) {
    quint64 id;
    {
        QMutexLocker lock(&FLock);
        id = FNextId++;
        FWaited[id] = true;
        FQueue.push_back(Entry{id, std::move(job)});
    }
    emit JobQueued();
    QMutexLocker lock(&FLock);
    // Every finished job wakes all waiters, so each checks for its own id again.
    while (FOutcomes.find(id) == FOutcomes.end())
        FFinished.wait(&FLock);
    Outcome outcome = std::move(FOutcomes[id]);
    FOutcomes.erase(id);
    FWaited.erase(id);
    return outcome;
}

void RadioWorker::Drain() {
    // An empty job runs after all those queued before it; their callbacks may still be pending
    // when this returns.
    Run([](TSatTransceiver&) {});
}

bool RadioWorker::Busy() const {
    QMutexLocker lock(&FLock);
    return !FQueue.empty() || FCurrent != 0;
}

void RadioWorker::RunQueued() {
    for (;;) {
        Entry entry;
        TSatTransceiver* pair;
        {
            QMutexLocker lock(&FLock);
            // Three quick posts may all be run by the first call; the other two then find nothing
            // and return.
            if (FQueue.empty())
                return;
            entry = std::move(FQueue.front());
            FQueue.pop_front();
            FCurrent = entry.Id;
            pair = FPair;
        }
        Outcome outcome;
        {
            MessageCapture capture;
            try {
                entry.Work(*pair);
            } catch (...) {
                outcome.Failure = std::current_exception();
            }
            outcome.Messages = capture.Take();
        }
        outcome.FinishedMs = MonotonicMs();
        bool waited;
        {
            QMutexLocker lock(&FLock);
            FCurrent = 0;
            // Read before the lock is released, because Run erases the mark once it has its
            // outcome.
            waited = FWaited.count(entry.Id) != 0;
            FOutcomes[entry.Id] = std::move(outcome);
            FFinished.wakeAll();
        }
        if (!waited)
            emit FExecutor->Finished(entry.Id);
    }
}

void RadioWorker::JobFinished(quint64 id) {
    Outcome outcome;
    {
        QMutexLocker lock(&FLock);
        auto found = FOutcomes.find(id);
        if (found == FOutcomes.end())
            return;
        outcome = std::move(found->second);
        FOutcomes.erase(found);
    }
    auto callback = FCallbacks.find(id);
    if (callback == FCallbacks.end()) {
        // Nobody waits for it: a failure is still the operator's to see.
        Guarded([&] { outcome.Report(); });
        return;
    }
    Done done = std::move(callback->second);
    FCallbacks.erase(callback);
    Guarded([&] { done(outcome); });
}

#include "RadioWorker.moc"
