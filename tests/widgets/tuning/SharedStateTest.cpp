// Other programs read what the window tunes: a logger through the rigctld-protocol server, a
// Wavelog site through its radio API, as the operator sets them up in Options.

#include "TuningFixture.h"

#include "LocalSockets.h"
#include "PostTestServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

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

// Velmora would talk to itself: said once, through the window's messages, and no server.
TEST_F(SharedStateTest, OneOfTheStationsRadiosAtTheServersAddressIsSaidOnce) {
    const quint16 port = FreeLocalPort();
    ASSERT_NE(port, 0);
    UsePort(QStringLiteral("1"), QStringLiteral("localhost:%1").arg(port),
            QStringLiteral("NET rigctl"));
    WriteSettings(QStringLiteral("/Share"), {{QStringLiteral("Enable"), QStringLiteral("-1")},
                                             {QStringLiteral("Port"), QString::number(port)}});
    auto main = MakeMain();
    ASSERT_TRUE(WaitUntil([&] { return !Messages.Texts().isEmpty(); }));
    QTest::qWait(100);
    ASSERT_EQ(Messages.Texts().size(), 1) << Messages.Texts().join('\n').toStdString();
    EXPECT_TRUE(Messages.Texts().at(0).contains(QString::number(port)));
    EXPECT_TRUE(Messages.Texts().at(0).contains(QLatin1String("4534")));
    EXPECT_EQ(Ask(port, "f\n", 1), QByteArray());
}

TEST_F(SharedStateTest, AWavelogSiteIsToldTheRadioWhileCatIsOn) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    PostTestServer site;
    WriteSettings(QStringLiteral("/Wavelog"),
                  {{QStringLiteral("Url"), site.Base()},
                   {QStringLiteral("Key"), QStringLiteral("s3cr3t")},
                   {QStringLiteral("Radio"), QStringLiteral("IC-9700")}});
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    QTest::qWait(200);
    EXPECT_TRUE(site.Requests().isEmpty());
    ClickCat(*main);
    main->ClockTick();
    // The first post tells the radios as CAT went on (the passband's centres); the tick's
    // Doppler correction has moved the downlink by 4 kHz since, which follows within a second.
    auto last = [&] {
        return site.Requests().isEmpty()
                   ? QJsonObject()
                   : QJsonDocument::fromJson(site.Requests().last().Body).object();
    };
    ASSERT_TRUE(WaitUntil(
        [&] { return qint64(last().value("frequency_rx").toDouble()) == main->DownlinkFreq(); }));
    EXPECT_EQ(site.Requests().size(), 2);
    const QJsonObject body = last();
    EXPECT_EQ(body.value("radio").toString(), QStringLiteral("IC-9700"));
    EXPECT_EQ(body.value("sat_name").toString(), QStringLiteral("FO-29"));
    EXPECT_EQ(qint64(body.value("frequency_rx").toDouble()), main->DownlinkFreq());
    EXPECT_EQ(qint64(body.value("frequency").toDouble()), main->UpLinkFreq());
    EXPECT_EQ(body.value("mode").toString(), QStringLiteral("LSB"));
    EXPECT_EQ(body.value("mode_rx").toString(), QStringLiteral("USB"));
    EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

} // namespace
