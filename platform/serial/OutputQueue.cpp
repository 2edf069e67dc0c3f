#include "OutputQueue.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// termios offers no drain with a time limit (tcdrain waits for ever while CTS is low), so the
// queue is watched through TIOCOUTQ.
class TTermiosOutputQueue : public TOutputQueue {
public:
    explicit TTermiosOutputQueue(int fd) : FFd(fd) {}

    int Queued() override {
        int queued = 0;
        // A device that cannot count is taken as drained; a pseudo-terminal counts nothing,
        // since it hands its bytes on to the other side at once.
        if (::ioctl(FFd, TIOCOUTQ, &queued) != 0)
            return 0;
        return std::max(0, queued);
    }

    bool Drain(int timeoutMs) override {
        const QDeadlineTimer deadline =
            timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
        for (;;) {
            if (Queued() == 0)
                return true;
            if (deadline.hasExpired())
                return false;
            // A five-byte frame takes 10 ms at 4800 bit/s: looking every millisecond costs
            // nothing beside it and adds at most a millisecond to an exchange.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void FlushOutput() override { ::tcflush(FFd, TCOFLUSH); }

private:
    int FFd;
};
#endif

// Where the queue cannot be seen, a write counts as sent once the system has taken it.
class TOpaqueOutputQueue : public TOutputQueue {
public:
    int Queued() override { return 0; }
    bool Drain(int) override { return true; }
    void FlushOutput() override {}
};

} // namespace

std::unique_ptr<TOutputQueue> CreateDeviceOutputQueue(qintptr handle) {
#ifdef Q_OS_UNIX
    if (handle >= 0)
        return std::make_unique<TTermiosOutputQueue>(int(handle));
#else
    Q_UNUSED(handle);
#endif
    return std::make_unique<TOpaqueOutputQueue>();
}

int DrainOrDiscard(TOutputQueue& queue, const QDeadlineTimer& deadline) {
    const qint64 remaining = deadline.remainingTime(); // -1: no limit
    if (queue.Drain(remaining < 0 ? -1 : int(std::min<qint64>(remaining, INT_MAX))))
        return 0;
    const int stale = queue.Queued();
    queue.FlushOutput();
    return stale;
}
