// The server against Hamlib's own clients: rigctl -m 2 and rig_open of model 2 through
// libhamlib, the NET rigctl client every logger built on Hamlib uses.

#include "RigctlServer.h"
#include "LocalSockets.h"
#include "StationHub.h"

#include <hamlib/rig.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <clocale>

#include <unistd.h>

namespace {

StationState Ao7() {
    StationState state;
    state.Satellite = QStringLiteral("AO-7");
    state.UplinkHz = 432150000;
    state.DownlinkHz = 145950000;
    state.UplinkMode = QStringLiteral("LSB");
    state.DownlinkMode = QStringLiteral("USB");
    state.CatOn = true;
    return state;
}

class SharedRadios : public ::testing::Test {
protected:
    void SetUp() override {
        FPort = FreeLocalPort();
        ASSERT_NE(FPort, 0);
        ShareSettings share;
        share.Enable = true;
        share.Port = FPort;
        FHub.Configure(share, WavelogSettings(), {});
        FHub.Update(Ao7());
        FHub.WaitForThreads();
    }

    // rigctl's output, one value a line, stderr apart.
    QStringList Rigctl(const QStringList& commands) {
        QProcess rigctl;
        rigctl.start(QStringLiteral("rigctl"),
                     QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                 QStringLiteral("127.0.0.1:%1").arg(FPort)} +
                         commands);
        EXPECT_TRUE(rigctl.waitForFinished(20000));
        FRigctlErrors = QString::fromLocal8Bit(rigctl.readAllStandardError());
        EXPECT_EQ(rigctl.exitCode(), 0) << FRigctlErrors.toStdString();
        return QString::fromLocal8Bit(rigctl.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    StationHub FHub;
    quint16 FPort = 0;
    QString FRigctlErrors;
};

TEST_F(SharedRadios, RigctlReadsTheDownlinkAndTheUplinkAsSplit) {
    EXPECT_EQ(Rigctl({"f", "m", "s", "i", "x", "v", "t"}).join(QLatin1Char(' ')).toStdString(),
              "145950000 USB 0 1 VFOB 432150000 LSB 0 VFOA 0")
        << FRigctlErrors.toStdString();
    // A set is refused, and rigctl says so (on its standard output).
    EXPECT_TRUE(Rigctl({"F", "145000000"}).contains(QLatin1String("Feature not available")));
    EXPECT_TRUE(Rigctl({"T", "1"}).contains(QLatin1String("Feature not available")));
    // Everything the client parses at open is what it expects: no line it does not know.
    const QString opening = Rigctl({"-vvvvv", "f"}).join(QLatin1Char('\n')) + FRigctlErrors;
    EXPECT_TRUE(opening.contains(QLatin1String("145950000")));
    EXPECT_FALSE(opening.contains(QLatin1String("unknown setting"))) << opening.toStdString();
    EXPECT_FALSE(opening.contains(QLatin1String("invalid dumpcaps"))) << opening.toStdString();
    EXPECT_FALSE(opening.contains(QLatin1String("Protocol error"))) << opening.toStdString();

    // What the window shows next is what the next client reads.
    StationState moved = Ao7();
    moved.DownlinkHz = 145951230;
    moved.Ptt = true;
    FHub.Update(moved);
    EXPECT_EQ(Rigctl({"f", "t"}).join(QLatin1Char(' ')).toStdString(), "145951230 1");
}

TEST_F(SharedRadios, HamlibsNetRigctlOpensAndReadsIt) {
    rig_set_debug(RIG_DEBUG_NONE);
    RIG* rig = rig_init(RIG_MODEL_NETRIGCTL);
    ASSERT_NE(rig, nullptr);
    const QByteArray path = QStringLiteral("127.0.0.1:%1").arg(FPort).toLatin1();
    ASSERT_EQ(rig_set_conf(rig, rig_token_lookup(rig, "rig_pathname"), path.constData()), RIG_OK);
    // Hamlib 4.5's network backend restores the numeric locale from a name setlocale() has
    // freed, unless "C" is in force already (as the program's own Hamlib driver keeps it).
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(rig_open(rig), RIG_OK);

    freq_t rx = 0;
    freq_t tx = 0;
    EXPECT_EQ(rig_get_freq(rig, RIG_VFO_CURR, &rx), RIG_OK);
    EXPECT_EQ(rx, 145950000.0);
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    EXPECT_EQ(rig_get_mode(rig, RIG_VFO_CURR, &mode, &width), RIG_OK);
    EXPECT_EQ(mode, RIG_MODE_USB);
    // Split known first, as a logger asks: Hamlib then reads the other VFO through V.
    split_t split = RIG_SPLIT_OFF;
    vfo_t txVfo = RIG_VFO_NONE;
    EXPECT_EQ(rig_get_split_vfo(rig, RIG_VFO_CURR, &split, &txVfo), RIG_OK);
    EXPECT_EQ(split, RIG_SPLIT_ON);
    EXPECT_EQ(txVfo, RIG_VFO_B);
    EXPECT_EQ(rig_get_split_freq(rig, RIG_VFO_CURR, &tx), RIG_OK);
    EXPECT_EQ(tx, 432150000.0);
    EXPECT_EQ(rig_get_split_mode(rig, RIG_VFO_CURR, &mode, &width), RIG_OK);
    EXPECT_EQ(mode, RIG_MODE_LSB);
    // And the receive side is read again afterwards.
    EXPECT_EQ(rig_get_freq(rig, RIG_VFO_CURR, &rx), RIG_OK);
    EXPECT_EQ(rx, 145950000.0);
    ptt_t ptt = RIG_PTT_ON;
    EXPECT_EQ(rig_get_ptt(rig, RIG_VFO_CURR, &ptt), RIG_OK);
    EXPECT_EQ(ptt, RIG_PTT_OFF);
    powerstat_t power = RIG_POWER_OFF;
    EXPECT_EQ(rig_get_powerstat(rig, &power), RIG_OK);
    EXPECT_EQ(power, RIG_POWER_ON);
    // No other program tunes the radios: Hamlib's "not available".
    EXPECT_EQ(rig_set_freq(rig, RIG_VFO_CURR, 145000000), -RIG_ENAVAIL);
    EXPECT_EQ(rig_set_ptt(rig, RIG_VFO_CURR, RIG_PTT_ON), -RIG_ENAVAIL);
    // The model's own functions are left as they were for the rest of the process.
    EXPECT_NE(rig->caps->set_freq, nullptr);
    EXPECT_NE(rig->caps->set_vfo, nullptr);
    EXPECT_EQ(rig_close(rig), RIG_OK);
    rig_cleanup(rig);
}

// Clients that misbehave cost themselves their connection at most: the others are answered
// at once, all of them at the same time.
TEST_F(SharedRadios, MisbehavingClientsHoldUpNoOther) {
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, FPort);
    ASSERT_TRUE(silent.waitForConnected(3000));
    QTcpSocket garbage;
    garbage.connectToHost(QHostAddress::LocalHost, FPort);
    ASSERT_TRUE(garbage.waitForConnected(3000));
    garbage.write(QByteArray("\x00\x01\xfe\xff\n", 5) + QByteArray(3000, '\x07') + "\n");
    // Three megabytes without a newline, from a thread of its own: the server drops it.
    std::atomic<bool> flooded{false};
    std::thread flood([this, &flooded] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, FPort);
        if (!socket.waitForConnected(3000))
            return;
        const QByteArray chunk(64 * 1024, 'f');
        for (int i = 0; i < 48 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
            socket.write(chunk);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(3000)) {
            }
        }
        flooded = socket.state() != QAbstractSocket::ConnectedState ||
                  !socket.waitForReadyRead(3000) ||
                  socket.state() != QAbstractSocket::ConnectedState;
    });
    // A client that vanishes in the middle of a command.
    {
        QTcpSocket vanishing;
        vanishing.connectToHost(QHostAddress::LocalHost, FPort);
        ASSERT_TRUE(vanishing.waitForConnected(3000));
        vanishing.write("\\dump_st");
        vanishing.waitForBytesWritten(1000);
        vanishing.abort();
    }
    QByteArray refused;
    while (refused.count('\n') < 2 && garbage.waitForReadyRead(3000))
        refused += garbage.readAll();
    EXPECT_EQ(refused.toStdString(), "RPRT -1\nRPRT -1\n");

    QElapsedTimer clock;
    clock.start();
    // Hamlib's client and a raw one, each on a thread of its own so they meet at the server.
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < 4; ++i)
        clients.emplace_back([this, &answered] {
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, FPort);
            if (!client.waitForConnected(3000))
                return;
            client.write("f\ni\n");
            QByteArray got;
            while (got.count('\n') < 2 && client.waitForReadyRead(3000))
                got += client.readAll();
            if (got == "145950000\n432150000\n")
                ++answered;
        });
    EXPECT_EQ(Rigctl({"f"}).join(QLatin1Char(' ')).toStdString(), "145950000");
    for (std::thread& client : clients)
        client.join();
    flood.join();
    EXPECT_EQ(answered.load(), 4);
    EXPECT_TRUE(flooded.load());
    // Generous: each answer is immediate; this only proves nobody waited out a time-out.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(SharedRadiosStart, APortTakenOrOneOfOurRadiosIsSaidOnceWithAnother) {
    // A port another program holds.
    int holder = -1;
    quint16 taken = 0;
    holder = ListenLocally(4, taken);
    ASSERT_GE(holder, 0);
    StationHub hub;
    QSignalSpy notices(&hub, &StationHub::Notice);
    ShareSettings share;
    share.Enable = true;
    share.Port = taken;
    hub.Configure(share, WavelogSettings(), {});
    hub.WaitForThreads();
    ASSERT_TRUE(notices.wait(3000) || notices.size() > 0);
    QString text = notices.at(0).at(0).toString();
    EXPECT_TRUE(text.contains(QString::number(taken))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("4534"))) << text.toStdString();
    // The same settings again (Options OK): not said again.
    hub.Configure(share, WavelogSettings(), {});
    hub.WaitForThreads();
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), 1);
    ::close(holder);

    // One of the station's radios is NET rigctl there: Velmora would talk to itself.
    share.Port = 4532;
    hub.Configure(share, WavelogSettings(), {{QStringLiteral("NET rigctl"), QString()}});
    ASSERT_EQ(notices.size(), 2);
    text = notices.at(1).at(0).toString();
    EXPECT_TRUE(text.contains(QLatin1String("4532"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("4534"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("talk to itself"))) << text.toStdString();
}

} // namespace
