// Other programs read what the window tunes: a logger through the rigctld-protocol server, as
// the operator sets it up in Options.

#include "TuningFixture.h"

#include "LocalSockets.h"

#include <QTcpSocket>

namespace {

using radiosim::Model;

class SharedStateTest : public TuningTest {
protected:
    // One request to the server, as a logger polls; empty while it does not listen.
    QByteArray Ask(quint16 port, const QByteArray& commands, int lines) {
        QTcpSocket logger;
        logger.connectToHost(QHostAddress::LocalHost, port);
        if (!logger.waitForConnected(1000))
            return QByteArray();
        logger.write(commands);
        QByteArray answer;
        while (answer.count('\n') < lines && logger.waitForReadyRead(3000))
            answer += logger.readAll();
        return answer;
    }
};

TEST_F(SharedStateTest, ALoggerReadsTheDownlinkAndTheUplinkTheWindowTunes) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    const quint16 port = FreeLocalPort();
    ASSERT_NE(port, 0);
    WriteSettings(QStringLiteral("/Share"), {{QStringLiteral("Enable"), QStringLiteral("-1")},
                                             {QStringLiteral("Port"), QString::number(port)}});
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    main->ClockTick();
    ASSERT_TRUE(main->Running());

    const QByteArray expected = QByteArray::number(qlonglong(main->DownlinkFreq())) +
                                "\n1\nVFOB\n" + QByteArray::number(qlonglong(main->UpLinkFreq())) +
                                "\nLSB\n0\n";
    QByteArray answer;
    ASSERT_TRUE(WaitUntil([&] {
        answer = Ask(port, "f s i x\n", 6);
        return answer == expected;
    })) << answer.toStdString()
        << " / " << expected.toStdString();

    // The operator moves the downlink: the logger reads it at once.
    main->SetDownlinkFreq(435850000);
    EXPECT_EQ(Ask(port, "+f\n", 3), "get_freq:\nFrequency: 435850000\nRPRT 0\n");
    // Nobody else tunes: the radio hears nothing of it.
    radio.TakeCommands();
    EXPECT_EQ(Ask(port, "F 145000000\n", 1), "RPRT -11\n");
    main->WaitForRadios();
    EXPECT_EQ(radio.TakeCommands(), QStringList());
    EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

} // namespace
