/*
 * Carries radio jobs from the window's thread to a worker thread and their outcomes back. Post and
 * Run queue an entry and emit JobQueued, on which RunQueued empties the queue and stores each
 * outcome by id. A posted job's outcome comes back through Finished to JobFinished, which calls
 * its callback; one queued by Run is collected there by waiting on FFinished. FLock guards the
 * queue, the outcomes and the marks of the current job, while FCallbacks needs no lock because the
 * worker does not touch it.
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

std::exception_ptr RadioWorker::Outcome::Failure() const {
    for (const std::exception_ptr& failure : StepFailures)
        if (failure)
            return failure;
    return nullptr;
}

void RadioWorker::Outcome::Report() const {
    // Messages come first, since the rethrow below leaves the function and would keep them from
    // being shown.
    for (const MessageRequest& message : Messages)
        ShowMessage(message.Text, message.Icon, message.Button);
    if (const std::exception_ptr failure = Failure())
        std::rethrow_exception(failure);
}

RadioWorker::RadioWorker(QObject* parent) : QObject(parent) {
    FThread.setObjectName(QStringLiteral("radio"));
    // It gets no QObject parent, because Qt does not move an object that has one to another
    // thread; the destructor deletes it instead.
    FExecutor = new Executor(this);
    FPair = new TSatTransceiver(nullptr);
    FExecutor->moveToThread(&FThread);
    FPair->moveToThread(&FThread);
    // Both ends are checked when connected; the thread boundary makes them queued.
    const bool queued = connect(this, &RadioWorker::JobQueued, FExecutor, &Executor::RunQueued,
                                Qt::QueuedConnection);
    const bool finished = connect(FExecutor, &Executor::Finished, this, &RadioWorker::JobFinished,
                                  Qt::QueuedConnection);
    // Queued like Finished, so that a dial told during a job comes before that job's outcome.
    const bool dial = connect(FPair, &TSatTransceiver::DialTurned, this, &RadioWorker::DialTurned,
                              Qt::QueuedConnection);
    // On the worker thread, into the job's messages, in order with the rest.
    connect(
        FPair, &TSatTransceiver::Told, FExecutor,
        [](const MessageRequest& message) {
            ShowMessage(message.Text, message.Icon, message.Button);
        },
        Qt::DirectConnection);
    Q_ASSERT(queued && finished && dial);
    Q_UNUSED(queued);
    Q_UNUSED(finished);
    Q_UNUSED(dial);
    FThread.start();
}

RadioWorker::~RadioWorker() {
    // The pair and its serial ports belong to the worker thread: they go there.
    TSatTransceiver* pair = FPair;
    // The deletion is queued as the last job, so the destructor also waits for whatever is still
    // queued ahead of it.
    Run([pair](TSatTransceiver&) { delete pair; });
    FPair = nullptr;
    FThread.quit();
    FThread.wait();
    // Deleted only once the thread has ended, when RunQueued can no longer be running on it.
    delete FExecutor;
}

quint64 RadioWorker::Queue(Steps steps, bool waited) {
    quint64 id;
    {
        QMutexLocker lock(&FLock);
        id = FNextId++;
        // Marked under the same lock that queues the entry, so the worker finds the mark when the
        // job ends and emits no Finished for it.
        if (waited)
            FWaited[id] = true;
        FQueue.push_back(Entry{id, std::move(steps)});
    }
    emit JobQueued();
    return id;
}

void RadioWorker::Post(Job job, Done done) {
    Post(Steps{std::move(job)}, std::move(done));
}

void RadioWorker::Post(Steps steps, Done done) {
    // The callback is in place before the job can finish: both happen on this thread's turn.
    const quint64 id = Queue(std::move(steps), false);
    if (done)
        FCallbacks[id] = std::move(done);
}

// Must not be called from within a job: the worker thread would wait for an entry that only it can
// run.
RadioWorker::Outcome RadioWorker::Run(Job job) {
    const quint64 id = Queue(Steps{std::move(job)}, true);
    QMutexLocker lock(&FLock);
    // Looks for its own id each time, because wakeAll also wakes this wait for other jobs, and the
    // job may have ended before the lock was taken.
    while (FOutcomes.find(id) == FOutcomes.end())
        FFinished.wait(&FLock);
    Outcome outcome = std::move(FOutcomes[id]);
    FOutcomes.erase(id);
    FWaited.erase(id);
    return outcome;
}

void RadioWorker::Drain() {
    Run([](TSatTransceiver&) {});
}

void RadioWorker::DropQueued() {
    std::vector<quint64> dropped;
    {
        QMutexLocker lock(&FLock);
        FCurrentDropped = FCurrent != 0;
        for (const Entry& entry : FQueue) {
            Outcome outcome;
            outcome.Dropped = true;
            FOutcomes[entry.Id] = std::move(outcome);
            // A job that Run waits for gets its dropped outcome through the wake-up below; a
            // posted one needs JobFinished to reach its callback.
            if (FWaited.count(entry.Id) == 0)
                dropped.push_back(entry.Id);
        }
        FQueue.clear();
        FFinished.wakeAll();
    }
    // Later, from the event loop, as for a job that ran: the caller is not re-entered.
    for (const quint64 id : dropped)
        QMetaObject::invokeMethod(
            this, [this, id] { JobFinished(id); }, Qt::QueuedConnection);
}

bool RadioWorker::Busy() const {
    QMutexLocker lock(&FLock);
    return !FQueue.empty() || FCurrent != 0;
}

bool RadioWorker::CurrentDropped() const {
    QMutexLocker lock(&FLock);
    return FCurrentDropped;
}

// One wake-up may serve several jobs, and a later one that finds the queue empty returns at once.
// The lock is released while steps run, so the window can queue or drop jobs during a slow
// exchange.
void RadioWorker::RunQueued() {
    for (;;) {
        Entry entry;
        TSatTransceiver* pair;
        {
            QMutexLocker lock(&FLock);
            if (FQueue.empty())
                return;
            entry = std::move(FQueue.front());
            FQueue.pop_front();
            FCurrent = entry.Id;
            FCurrentDropped = false;
            pair = FPair;
        }
        Outcome outcome;
        {
            MessageCapture capture;
            for (const Job& step : entry.Work) {
                // Checked before each step: a drop during the second of three steps leaves two
                // StepFailures entries and Dropped set, while a drop during the last step leaves
                // Dropped false.
                if (CurrentDropped()) {
                    outcome.Dropped = true;
                    break;
                }
                std::exception_ptr failure;
                try {
                    step(*pair);
                } catch (...) {
                    failure = std::current_exception();
                }
                outcome.StepFailures.push_back(failure);
            }
            outcome.Messages = capture.Take();
        }
        outcome.FinishedMs = MonotonicMs();
        bool waited;
        {
            QMutexLocker lock(&FLock);
            FCurrent = 0;
            FCurrentDropped = false;
            // Read before the lock is released: after that Run may erase the mark, and the job
            // would pass for a posted one.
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
    // Taken out of the map before it is called, so the callback can post further jobs without
    // meeting its own entry.
    FCallbacks.erase(callback);
    Guarded([&] { done(outcome); });
}

#include "RadioWorker.moc"
