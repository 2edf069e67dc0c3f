// THamlib when a radio's connection fails: a NET rigctl address that cannot be reached is
// named within a bound before Hamlib's unbounded open; rigctld's replies are waited for 3 s,
// once; a radio lost mid-pass (rigctld restarted, the network to it dropped, a USB serial
// radio unplugged) is reopened and tuned again when it comes back; and the \chk_vfo replies
// of older rigctld versions. A relay in front of rigctld stands in for the network.

#include "QtPrinters.h"

#include "Errors.h"
#include "Guarded.h"
#include "Hamlib.h"
#include "HamlibNetProbe.h"
#include "LocalSockets.h"
#include "MessageRecorder.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TcpProxy.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using radiosim::Model;

namespace {

constexpr int kNetRigctl = 2;
constexpr int kHamlibFt847 = 1001;

// A TCP relay to rigctld on 127.0.0.1 that can stop passing anything while holding its
// connections open (a dropped network), and can answer \chk_vfo itself as an older rigctld
// did.
class RigctldRelay {
public:
    RigctldRelay(quint16 target, QByteArray chkVfoReply = {})
        : FTarget(target), FChkVfoReply(std::move(chkVfoReply)) {
        FListener = ListenLocally(16, FPort);
        FThread = std::thread([this] { Run(); });
    }
    ~RigctldRelay() {
        FStop = true;
        FThread.join();
        for (const auto& [client, server] : FPairs) {
            close(client);
            close(server);
        }
        close(FListener);
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
    void SetDropping(bool dropping) { FDropping = dropping; }

private:
    void Run() {
        std::map<int, QByteArray> pending; // client bytes not yet a whole line
        while (!FStop) {
            std::vector<pollfd> watched{{FListener, POLLIN, 0}};
            for (const auto& [client, server] : FPairs) {
                watched.push_back({client, POLLIN, 0});
                watched.push_back({server, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), 50) <= 0)
                continue;
            // A pair accepted below was not polled: it waits for the next round.
            const size_t polled = FPairs.size();
            if (watched[0].revents & POLLIN) {
                const int client = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = ConnectLocally(FTarget);
                pollfd ready = {server, POLLOUT, 0};
                poll(&ready, 1, 2000);
                fcntl(server, F_SETFL, 0);
                FPairs.push_back({client, server});
            }
            std::vector<std::pair<int, int>> kept;
            for (size_t i = 0; i < FPairs.size(); ++i) {
                const auto [client, server] = FPairs[i];
                bool open = true;
                if (i < polled && watched[1 + 2 * i].revents)
                    open = FromClient(client, server, pending[client]);
                if (open && i < polled && watched[2 + 2 * i].revents)
                    open = Pass(server, client);
                if (open) {
                    kept.push_back(FPairs[i]);
                } else {
                    close(client);
                    close(server);
                    pending.erase(client);
                }
            }
            FPairs = kept;
        }
    }

    // Reads what one side sent; false when it has closed. Dropped while the network is down.
    bool Read(int from, QByteArray& data) {
        char buffer[4096];
        const ssize_t length = read(from, buffer, sizeof buffer);
        if (length <= 0)
            return false;
        if (!FDropping)
            data.append(buffer, int(length));
        return true;
    }

    bool Pass(int from, int to) {
        QByteArray data;
        if (!Read(from, data))
            return false;
        return data.isEmpty() || write(to, data.constData(), data.size()) == data.size();
    }

    bool FromClient(int client, int server, QByteArray& pending) {
        if (!Read(client, pending))
            return false;
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end + 1);
            pending.remove(0, end + 1);
            const bool answerHere = !FChkVfoReply.isEmpty() && line.trimmed() == "\\chk_vfo";
            const QByteArray& reply = answerHere ? FChkVfoReply : line;
            const int to = answerHere ? client : server;
            if (write(to, reply.constData(), reply.size()) != reply.size())
                return false;
        }
        return true;
    }

    quint16 FTarget;
    QByteArray FChkVfoReply;
    int FListener = -1;
    quint16 FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FDropping{false};
    std::vector<std::pair<int, int>> FPairs; // relay thread only
    std::thread FThread;
};

QString ConfOf(RIG* rig, const char* name) {
    char value[128] = {};
    EXPECT_EQ(rig_get_conf(rig, rig_token_lookup(rig, name), value), RIG_OK) << name;
    return QString::fromLatin1(value);
}

TEST(HamlibNetAddress, HostAndPortAreTakenAsRigctlWritesThem) {
    struct Case {
        const char* Text;
        const char* Host;
        const char* Port;
    };
    const Case cases[] = {
        {"", "localhost", "4532"},
        {"shack.local", "shack.local", "4532"},
        {"192.168.1.20:4533", "192.168.1.20", "4533"},
        {" 192.168.1.20: ", "192.168.1.20", "4532"},
        {":4533", "localhost", "4533"},
        {"[::1]:4533", "::1", "4533"},
        {"[fe80::1]", "fe80::1", "4532"},
        {"::1", "::1", "4532"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const THostPort split = SplitHostPort(QString::fromLatin1(c.Text),
                                              QStringLiteral("localhost"), QStringLiteral("4532"));
        EXPECT_EQ(split.Host, QLatin1String(c.Host));
        EXPECT_EQ(split.Port, QLatin1String(c.Port));
    }
}

TEST(HamlibNetOpen, AnAddressThatCannotBeReachedIsNamedWithinTheBound) {
    FullListener full;
    quint16 closedPort = 0;
    close(ListenLocally(1, closedPort)); // a port nobody listens on
    struct Case {
        const char* Name;
        QString Port;
        QString Failure;
        int MinMs;
    };
    const Case cases[] = {
        {"accept queue full: no answer", QStringLiteral("127.0.0.1:%1").arg(full.Port()),
         QStringLiteral("the host 127.0.0.1 did not take a connection on port %1 within 3 s: "
                        "check the host and the port, that rigctld runs there and that no "
                        "firewall blocks the port")
             .arg(full.Port()),
         2900},
        {"nobody listening", QStringLiteral("127.0.0.1:%1").arg(closedPort),
         QStringLiteral("the host 127.0.0.1 refused a connection on port %1: is rigctld running "
                        "there, on that port?")
             .arg(closedPort),
         0},
        {"port not a number", QStringLiteral("127.0.0.1:rigctl-port"),
         QStringLiteral("the host 127.0.0.1 with port rigctl-port cannot be found: %1")
             .arg(QString::fromLocal8Bit(gai_strerror(EAI_SERVICE))),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MessageRecorder messages;
        THamlib radio(kNetRigctl, nullptr);
        radio.SetPort(c.Port);
        QElapsedTimer clock;
        clock.start();
        bool reachedAfterOpen = false;
        EXPECT_FALSE(Guarded([&] {
            radio.Open();
            reachedAfterOpen = true;
        }));
        EXPECT_GE(clock.elapsed(), c.MinMs);
        EXPECT_LT(clock.elapsed(), 8000) << "ms for the open to give up";
        EXPECT_FALSE(reachedAfterOpen);
        EXPECT_FALSE(radio.Active());
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Comm Port ---- Open ERROR \n"
                                                               "Hamlib NET rigctl on %1: %2")
                                                    .arg(c.Port, c.Failure)});
    }
}

TEST(HamlibNetOpen, RigctldIsWaitedForThreeSecondsOnceAndAnOlderChkVfoReplyIsUnderstood) {
    MessageRecorder messages;
    Rigctld withVfos(1, {QStringLiteral("--vfo")});
    Rigctld withoutVfos;
    ASSERT_TRUE(withVfos.Running() && withoutVfos.Running());
    // Hamlib's own client reads any "CHKVFO" reply as VFOs taken, so an older rigctld is
    // shown only as started with --vfo.
    RigctldRelay older(withVfos.Port(), "CHKVFO 1\n");
    struct Case {
        const char* Name;
        QString Port;
        const Rigctld& Server;
        bool SubReachable;
    };
    const Case cases[] = {
        {"rigctld --vfo", withVfos.Address(), withVfos, true},
        {"rigctld", withoutVfos.Address(), withoutVfos, false},
        {"older rigctld --vfo", older.Address(), withVfos, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        THamlib radio(kNetRigctl, nullptr);
        radio.SetPort(c.Port);
        radio.Open();
        ASSERT_TRUE(radio.Active());
        EXPECT_EQ(ConfOf(radio.HamlibRig(), "timeout"), QStringLiteral("3000"));
        EXPECT_EQ(ConfOf(radio.HamlibRig(), "retry"), QStringLiteral("0"));
        EXPECT_EQ(radio.ExchangeBoundMs(), 3000);
        radio.SetMainFreq(435854350);
        bool noticed = false;
        try {
            radio.SetSubFreq(145952190);
        } catch (const RadioNotice&) {
            noticed = true;
        }
        EXPECT_EQ(noticed, !c.SubReachable);
        radio.Close();
        const QStringList held =
            c.SubReachable ? AskRigctld(c.Server.Address(), {"-o", "f", "Main", "f", "Sub"})
                           : AskRigctld(c.Server.Address(), {"f"});
        const QStringList expected =
            c.SubReachable ? QStringList{"435854350", "145952190"} : QStringList{"435854350"};
        EXPECT_EQ(held, expected);
    }
    EXPECT_EQ(messages.Texts(), QStringList());
}

// rigctld 4.5 may reset a connection it accepted just after another client left. The open's
// first connection is reset here: the open is tried once more and the radio is tuned; a server
// that resets that one too is reported as before.
TEST(HamlibNetOpen, AConnectionResetAsSoonAsTakenIsOpenedOnceMore) {
    Rigctld server(1, {QStringLiteral("--vfo")});
    ASSERT_TRUE(server.Running());
    TcpProxy link(server.Port());
    for (const int resets : {1, 2}) {
        SCOPED_TRACE(resets);
        MessageRecorder messages;
        link.ResetNext(resets);
        THamlib radio(kNetRigctl, nullptr);
        radio.SetPort(link.Address());
        const bool opened = Guarded([&] { radio.Open(); });
        EXPECT_EQ(opened, resets == 1);
        EXPECT_EQ(radio.Active(), opened);
        if (opened) {
            // The second attempt keeps the bounds of the first.
            EXPECT_EQ(radio.ExchangeBoundMs(), 3000);
            radio.SetMainFreq(435854350);
            radio.Close();
            EXPECT_EQ(AskRigctld(server.Address(), {"-o", "f", "Main"}), QStringList{"435854350"});
            EXPECT_EQ(messages.Texts(), QStringList());
        } else {
            ASSERT_EQ(messages.Texts().size(), 1);
            EXPECT_TRUE(messages.Texts()[0].startsWith(
                QStringLiteral("Comm Port ---- Open ERROR \nHamlib NET rigctl on %1: ")
                    .arg(link.Address())))
                << messages.Texts()[0].toStdString();
        }
    }
}

// Calls `step` every 100 ms until `done` or `timeoutMs`; the milliseconds taken, -1 if not done.
qint64 RepeatUntil(const std::function<void()>& step, const std::function<bool()>& done,
                   int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        step();
        if (done())
            return clock.elapsed();
        QThread::msleep(100);
    }
    return -1;
}

TEST(HamlibLostRadio, ARadioThatComesBackIsReopenedRetunedAndSaidOnce) {
    TempFolder folder;
    Rigctld restarted(1, {QStringLiteral("--vfo")});
    Rigctld behindNetwork(1, {QStringLiteral("--vfo")});
    ASSERT_TRUE(restarted.Running() && behindNetwork.Running());
    RigctldRelay network(behindNetwork.Port());
    // The USB serial radio's device name, as udev keeps it for one radio on one socket.
    const QString device = folder.File(QStringLiteral("ttyUSB-FT847"));
    auto serial = std::make_unique<SimulatedRadio>(Model::Ft847);
    ASSERT_TRUE(QFile::link(serial->Path(), device));

    struct Case {
        const char* Name;
        int Model;
        QString Port;
        std::function<void()> Lose, Return;
        // What the radio holds after its return: the main VFO and satellite mode.
        std::function<QStringList()> State;
    };
    const auto rigctldState = [](const Rigctld& server) {
        return [&server] {
            return AskRigctld(server.Address(), {"-o", "f", "Main", "u", "Main", "SATMODE"});
        };
    };
    const Case cases[] = {
        {"rigctld restarted", kNetRigctl, restarted.Address(), [&] { restarted.Kill(); },
         [&] { restarted.Restart(); }, rigctldState(restarted)},
        {"network dropped", kNetRigctl, network.Address(), [&] { network.SetDropping(true); },
         [&] { network.SetDropping(false); }, rigctldState(behindNetwork)},
        {"USB serial radio unplugged", kHamlibFt847, device,
         [&] {
             serial.reset();
             QFile::remove(device);
         },
         [&] {
             serial = std::make_unique<SimulatedRadio>(Model::Ft847);
             QFile::link(serial->Path(), device);
         },
         [&] {
             const QStringList frames = serial->TakeCommands();
             // Satellite mode on, then the satellite receive VFO set to the last frequency.
             return QStringList{QString::number(frames.contains("00 00 00 00 4E")),
                                QString::number(frames.contains("43 58 54 36 11"))};
         }},
    };
    const QStringList expected[] = {{"435854360", "1"}, {"435854360", "1"}, {"1", "1"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        MessageRecorder messages;
        // Lost and reopened through the transceiver pair, as every driver's radio is; the pair
        // puts it in satellite mode.
        TSatTransceiver pair(nullptr);
        TSatTransceiverSub* holder = pair.MainTransceiver();
        holder->Model = QStringLiteral("Hamlib %1").arg(c.Model);
        holder->HamlibModel = c.Model;
        holder->Port = c.Port;
        holder->BaudRate = QStringLiteral("57600");
        holder->DataBit = QStringLiteral("8");
        holder->StopBit = QStringLiteral("2");
        holder->Parity = QStringLiteral("None");
        holder->FlowControl = QStringLiteral("None");
        pair.Open();
        auto& radio = *qobject_cast<THamlib*>(pair.MainTrcv());
        pair.SetDownlinkFreq(435854350);
        c.Lose();

        // One report, within one wait for the radio; the commands after it are dropped.
        int reports = 0;
        QElapsedTimer clock, sinceReport;
        clock.start();
        for (int tick = 0; tick < 3; ++tick) {
            try {
                pair.SetDownlinkFreq(435854360);
            } catch (const RadioLost& e) {
                ++reports;
                sinceReport.start();
                EXPECT_TRUE(e.Message().startsWith(
                    QStringLiteral("%1 on %2 does not answer (").arg(radio.HamlibName(), c.Port)))
                    << e.what();
                EXPECT_TRUE(e.Message().endsWith(
                    QStringLiteral("Velmora opens it again every 3 s and says when it answers.")))
                    << e.what();
            }
        }
        EXPECT_LT(clock.elapsed(), 5000) << "ms to find the radio lost: one 3 s wait at most";
        EXPECT_EQ(reports, 1);
        int64_t freq = 1;
        QString mode;
        pair.GetDownLinkInfo(freq, mode);
        EXPECT_EQ(freq, 0);

        c.Return();
        const qint64 backMs = RepeatUntil([&] { pair.SetDownlinkFreq(435854360); },
                                          [&] { return !messages.Messages().isEmpty(); }, 30000);
        EXPECT_GE(backMs, 0) << "never reached again";
        // Reopened no sooner than 3 s after the loss, though the radio was back at once.
        EXPECT_GE(sinceReport.elapsed(), 2900) << "ms from the loss to the reopen";
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("%1 on %2 answers again: tuning goes on.")
                                  .arg(radio.HamlibName(), c.Port)});
        if (!messages.Messages().isEmpty()) {
            EXPECT_EQ(messages.Messages()[0].Icon, MsgIcon::Information);
        }
        pair.GetDownLinkInfo(freq, mode);
        EXPECT_EQ(freq, 435854360);
        EXPECT_EQ(c.State(), expected[i]);
        EXPECT_EQ(radio.LastError(), QString());
        pair.Close();
        EXPECT_EQ(messages.Messages().size(), 1);
    }
}

} // namespace
