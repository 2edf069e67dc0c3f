#pragma once
// The transmit queue of an open serial device below the program: bytes that a write has
// already handed to the operating system but that have not left on the line yet. A UART
// driver takes a whole command at once and holds it while the handshake (CTS) keeps the line
// shut; what it holds leaves later, in a burst, unless it is discarded.

#include <QDeadlineTimer>
#include <QtGlobal>
#include <memory>

class TOutputQueue {
public:
    virtual ~TOutputQueue() = default;
    // Bytes still queued; 0 when the device cannot tell.
    virtual int Queued() = 0;
    // Waits at most timeoutMs (-1: without limit) for the queue to empty; true when it has.
    virtual bool Drain(int timeoutMs) = 0;
    // Discards what is still queued.
    virtual void FlushOutput() = 0;
};

// The queue of the device behind a native handle (a file descriptor on POSIX systems).
std::unique_ptr<TOutputQueue> CreateDeviceOutputQueue(qintptr handle);

// Lets the queue drain until the deadline; what is still queued then is discarded, so that it
// cannot leave after the write has been given up. Returns the number of bytes discarded.
int DrainOrDiscard(TOutputQueue& queue, const QDeadlineTimer& deadline);
