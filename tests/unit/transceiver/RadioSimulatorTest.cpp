// The radio simulator's own controls, and the velmora-radio-sim tool as other tests and the
// demo script drive it: device path, link, log, dial file, stopping.

#include "Ft847.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "RadioControl.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using radiosim::Vfo;

namespace {

TEST(RadioControlTest, ControlLines) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    radiosim::RadioControl control(radio.Radio());
    EXPECT_EQ(control.Apply(QStringLiteral("sattx 145950000")), QString());
    EXPECT_EQ(control.Apply(QStringLiteral("  main   7074000 ")), QString());
    EXPECT_EQ(control.Apply(QStringLiteral("mode satrx cw(n)")), QString());
    EXPECT_EQ(control.Apply(QStringLiteral("# a comment")), QString());
    EXPECT_EQ(control.Apply(QString()), QString());
    const radiosim::RadioState state = radio->State();
    EXPECT_EQ(state.SatTx.Freq, 145950000u);
    EXPECT_EQ(state.Main.Freq, 7074000u);
    EXPECT_EQ(state.SatRx.Mode, QStringLiteral("CW(N)"));
    EXPECT_EQ(state.SatRx.ModeCode, 0x82);

    for (const char* bad : {"main", "main 14.2", "mode main WFM", "vfo 1", "delay -1", "short x"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(control.Apply(QString::fromLatin1(bad)).startsWith("not understood"));
    }
    EXPECT_TRUE(control.Apply(QStringLiteral("state")).contains(QStringLiteral("145950000")));
}

// Waits for a condition that another process brings about.
template <class F> bool Eventually(F condition) {
    const QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(RadioSimToolTest, RunsLogsTurnsItsDialAndRemovesItsLink) {
    TempFolder folder;
    const QString link = folder.File(QStringLiteral("ft847"));
    const QString log = folder.File(QStringLiteral("commands.log"));
    const QString dial = folder.File(QStringLiteral("dial"));
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_RADIO_SIM),
               {QStringLiteral("--model"), QStringLiteral("ft-847"), QStringLiteral("--link"), link,
                QStringLiteral("--log"), log, QStringLiteral("--dial-file"), dial});
    ASSERT_TRUE(tool.waitForStarted(5000));
    ASSERT_TRUE(tool.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(tool.readLine()).trimmed();
    EXPECT_TRUE(device.startsWith(QStringLiteral("/dev/")));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), device);

    MessageRecorder messages;
    TFt847 trx(nullptr);
    trx.SetPort(link);
    trx.Open();
    trx.SetSatelliteMode(tsSatellite);
    trx.SetSubFreq(435795009);
    EXPECT_TRUE(
        Eventually([&] { return folder.Read(QStringLiteral("commands.log")).count('\n') == 3; }));
    const QList<QByteArray> lines = folder.Read(QStringLiteral("commands.log")).split('\n');
    EXPECT_TRUE(lines[0].endsWith(" 00 00 00 00 00")) << lines[0].constData();
    EXPECT_TRUE(lines[2].endsWith(" 43 57 95 00 21")) << lines[2].constData();

    folder.Write(QStringLiteral("dial"), "satrx 145950000\nmode satrx FM\n");
    uint32_t freq = 0;
    QString mode;
    EXPECT_TRUE(Eventually([&] {
        trx.GetMainInfo(freq, mode);
        return freq == 145950000u;
    }));
    EXPECT_EQ(mode, QStringLiteral("FM"));
    trx.Close();

    tool.terminate(); // SIGTERM
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(RadioSimToolTest, RefusesAnUnknownModel) {
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_RADIO_SIM),
               {QStringLiteral("--model"), QStringLiteral("IC-910")});
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_NE(tool.exitCode(), 0);
}

} // namespace
