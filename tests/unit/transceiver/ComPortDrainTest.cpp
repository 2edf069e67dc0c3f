// A write that cannot leave in time is discarded, in the program and in the device's transmit
// queue, so that a radio whose handshake held the line never receives the stale command later.
// The waiting and discarding are checked with a stand-in queue (a UART's queue cannot be made
// on a test machine); what a pseudo-terminal shows of them is checked on one in packet mode.

#include "CPortX.h"
#include "OutputQueue.h"
#include "SimulatedRadio.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char kFrame[] = {0x14, 0x58, 0x00, 0x00, 0x01};

// A device queue that holds a number of bytes and lets them go on the first Drain, or never.
struct QueueScript {
    int Held = 0;
    bool Drains = true;
    // What the port did with it.
    QList<int> DrainLimits;
    int Flushes = 0;
};

class ScriptedQueue : public TOutputQueue {
public:
    explicit ScriptedQueue(std::shared_ptr<QueueScript> script) : FScript(std::move(script)) {}
    int Queued() override { return FScript->Held; }
    bool Drain(int timeoutMs) override {
        FScript->DrainLimits << timeoutMs;
        if (FScript->Drains)
            FScript->Held = 0;
        return FScript->Held == 0;
    }
    void FlushOutput() override {
        ++FScript->Flushes;
        FScript->Held = 0;
    }

private:
    std::shared_ptr<QueueScript> FScript;
};

class ScriptedPort : public TComPort {
public:
    explicit ScriptedPort(std::shared_ptr<QueueScript> script) : FScript(std::move(script)) {}

protected:
    std::unique_ptr<TOutputQueue> CreateOutputQueue(qintptr) override {
        return std::make_unique<ScriptedQueue>(FScript);
    }

private:
    std::shared_ptr<QueueScript> FScript;
};

struct DrainCase {
    const char* Name;
    int Held;
    bool Drains;
    bool TimeOutsOff;
    int Sent;
    int Flushes;
};

TEST(ComPortDrainTest, QueuedBytesLeaveByTheDeadlineOrAreDiscarded) {
    const DrainCase cases[] = {
        {"the device sends them in time", 5, true, false, 5, 0},
        {"CTS stays low", 5, false, false, 0, 1},
        {"CTS drops during the frame", 2, false, false, 3, 1},
        {"a device that cannot count its queue", 0, false, false, 5, 0},
        {"time-outs off: waits as long as it takes", 5, true, true, 5, 0},
    };
    SimulatedRadio radio(radiosim::Model::Ft847);
    for (const DrainCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto script = std::make_shared<QueueScript>();
        ScriptedPort port(script);
        if (c.TimeOutsOff) {
            TComTimeouts timeouts;
            timeouts.WriteTotalMultiplier = timeouts.WriteTotalConstant = 0;
            port.SetTimeouts(timeouts);
        }
        port.SetPort(radio.Path());
        port.Open();
        script->Held = c.Held;
        script->Drains = c.Drains;
        EXPECT_EQ(port.Write(kFrame, 5), c.Sent);
        EXPECT_EQ(script->Flushes, c.Flushes);
        ASSERT_EQ(script->DrainLimits.size(), 1);
        if (c.TimeOutsOff) {
            EXPECT_EQ(script->DrainLimits[0], -1);
        } else {
            // Whatever is left of the write time-out, 10 ms x 5 + 500 ms.
            EXPECT_GE(script->DrainLimits[0], 0);
            EXPECT_LE(script->DrainLimits[0], 550);
        }
    }
}

TEST(ComPortDrainTest, ADeadlineAlreadyPastStillLooksOnceBeforeDiscarding) {
    for (const bool drained : {true, false}) {
        SCOPED_TRACE(drained);
        auto script = std::make_shared<QueueScript>();
        script->Held = 4;
        script->Drains = drained;
        ScriptedQueue queue(script);
        EXPECT_EQ(DrainOrDiscard(queue, QDeadlineTimer(0)), drained ? 0 : 4);
        EXPECT_EQ(script->DrainLimits, QList<int>{0});
        EXPECT_EQ(script->Flushes, drained ? 0 : 1);
    }
}

// A pseudo-terminal whose master side is in packet mode: besides the bytes the program sends,
// it reports when the program's side discards its output (TIOCPKT_FLUSHWRITE) and when that
// output is stopped and started (XOFF and XON, the nearest a terminal has to CTS).
class PacketTerminal {
public:
    PacketTerminal() {
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (FMaster < 0 || ::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0)
            throw std::runtime_error("no pseudo-terminal");
        char name[128];
        if (::ptsname_r(FMaster, name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal name");
        FSlavePath = QString::fromLocal8Bit(name);
        int on = 1;
        ::ioctl(FMaster, TIOCPKT, &on);
        ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    }
    ~PacketTerminal() { ::close(FMaster); }

    QString SlavePath() const { return FSlavePath; }

    // Sends one byte to the program's side.
    void Send(char byte) { ASSERT_EQ(::write(FMaster, &byte, 1), 1); }

    // Collects what comes, data bytes into Data and status flags into Status, until `done`
    // holds (at most a few seconds: the machine may be loaded); true when it did.
    template <class Condition> bool CollectUntil(Condition done) {
        const QDeadlineTimer deadline(5000);
        for (;;) {
            char packet[256];
            const ssize_t n = ::read(FMaster, packet, sizeof packet);
            if (n > 0) {
                if (packet[0] == TIOCPKT_DATA)
                    Data.append(packet + 1, int(n - 1));
                else
                    Status |= uchar(packet[0]);
            } else if (done()) {
                return true;
            } else if (deadline.hasExpired()) {
                return false;
            } else {
                QThread::msleep(5);
            }
        }
    }
    bool CollectUntilStatus(int flag) {
        return CollectUntil([&] { return (Status & flag) != 0; });
    }
    bool CollectUntilData(int size) {
        return CollectUntil([&] { return Data.size() >= size; });
    }
    // Collects for a moment more, so that anything that should not have come shows up too.
    void CollectForAMoment() {
        const QDeadlineTimer moment(100);
        CollectUntil([&] { return moment.hasExpired(); });
    }

    QByteArray Data;
    int Status = 0;

private:
    int FMaster = -1;
    QString FSlavePath;
};

TEST(ComPortDrainTest, ACommandHeldBackByTheRadioNeverReachesItLater) {
    PacketTerminal line;
    TCPortX port;
    port.SetPort(line.SlavePath());
    port.SetFlowControl(QStringLiteral("Software"));
    port.Open();

    EXPECT_EQ(port.Write(kFrame, 5), 5);
    ASSERT_TRUE(line.CollectUntilData(5));
    line.CollectForAMoment();
    EXPECT_EQ(line.Data, QByteArray(kFrame, 5));
    EXPECT_EQ(line.Status & TIOCPKT_FLUSHWRITE, 0); // a write that left discards nothing

    line.Send(0x13); // XOFF: the radio holds the line
    ASSERT_TRUE(line.CollectUntilStatus(TIOCPKT_STOP));
    line.Data.clear();
    const char stale[] = {0x43, 0x57, char(0x95), 0x00, 0x21};
    EXPECT_EQ(port.Write(stale, 5), 0);
    EXPECT_TRUE(line.CollectUntilStatus(TIOCPKT_FLUSHWRITE));

    line.Send(0x11); // XON: the line is free again
    ASSERT_TRUE(line.CollectUntilStatus(TIOCPKT_START));
    const char next[] = {0x00, 0x00, 0x00, 0x00, 0x03};
    EXPECT_EQ(port.Write(next, 5), 5);
    ASSERT_TRUE(line.CollectUntilData(5));
    line.CollectForAMoment();
    EXPECT_EQ(line.Data, QByteArray(next, 5));
}

TEST(ComPortDrainTest, TheDeviceQueueOfATerminalDiscardsOnTheDevice) {
    PacketTerminal line;
    const int fd = ::open(line.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    const std::unique_ptr<TOutputQueue> queue = CreateDeviceOutputQueue(fd);
    ASSERT_EQ(::write(fd, kFrame, 5), 5);
    // A terminal hands its bytes on at once and has no count of its own: nothing waits.
    EXPECT_EQ(queue->Queued(), 0);
    EXPECT_TRUE(queue->Drain(0));
    EXPECT_EQ(DrainOrDiscard(*queue, QDeadlineTimer(0)), 0);
    ASSERT_TRUE(line.CollectUntilData(5));
    line.CollectForAMoment();
    EXPECT_EQ(line.Status & TIOCPKT_FLUSHWRITE, 0);

    queue->FlushOutput();
    EXPECT_TRUE(line.CollectUntilStatus(TIOCPKT_FLUSHWRITE));
    ::close(fd);
}

} // namespace
