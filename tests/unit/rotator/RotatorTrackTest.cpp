// velmora-tracker track driving Hamlib's dummy rotator behind rotctld on a free port, over an
// FO-29 pass from Tokyo (AOS 12:33:10, LOS 12:47:12 UTC on 2026-12-14) played 30 times faster:
// the whole pass, Ctrl+C mid-pass, rotctld killed and started again, a link to it that goes
// silent, and an address that takes no connection.

#include "LocalSockets.h"
#include "Rotctld.h"
#include "TcpProxy.h"
#include "TempFolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace {

const double Aos = QDateTime::fromString("2026-12-14T12:33:10Z", Qt::ISODate).toSecsSinceEpoch();
const double Los = QDateTime::fromString("2026-12-14T12:47:12Z", Qt::ISODate).toSecsSinceEpoch();

struct Sent {
    double Unix;
    double Azimuth, Elevation;       // sent
    double SkyAzimuth, SkyElevation; // where the satellite stood
};

class TrackWithRotator : public ::testing::Test {
protected:
    void SetUp() override {
        FProgram = FFolder.File(QStringLiteral("velmora-tracker"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_TRACKER), FProgram));
        QFile::copy(QStringLiteral(ORBIT_DATA "/amateur.tle"),
                    FFolder.File(QStringLiteral("amateur.tle")));
        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), FFolder.Path());
        FEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FFolder.Path());
    }
    void StartTrack(QProcess& p, const QStringList& extra) {
        p.setProcessEnvironment(FEnvironment);
        p.setWorkingDirectory(FFolder.Path());
        p.start(FProgram, QStringList{"track", "--tle", "amateur.tle", "--satellite", "FO-29",
                                      "--qth", "35.68,139.77,40", "--key", "K", "--speed", "30",
                                      "--rotator", "saved"} +
                              extra);
        ASSERT_TRUE(p.waitForStarted());
    }
    void Save(const QStringList& options) {
        QProcess p;
        p.setProcessEnvironment(FEnvironment);
        p.start(FProgram, QStringList{"rotator"} + options);
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    static std::vector<Sent> SentIn(const QStringList& lines) {
        static const QRegularExpression line(
            QStringLiteral("^(\\S+ \\S+) UTC  az +(\\S+)  el +(\\S+) .* -> (\\S+)/(\\S+)$"));
        std::vector<Sent> sent;
        for (const QString& l : lines) {
            const auto m = line.match(l);
            if (m.hasMatch())
                sent.push_back(
                    {double(QDateTime::fromString(m.captured(1) + "Z", "yyyy-MM-dd HH:mm:sst")
                                .toSecsSinceEpoch()),
                     m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble()});
        }
        return sent;
    }

    TempFolder FFolder;
    QString FProgram;
    QProcessEnvironment FEnvironment;
};

TEST_F(TrackWithRotator, WholePassPlayedFaster) {
    Rotctld rotctld;
    rotctld.Command(QStringLiteral("P 90 45")); // the antennas stand east before the pass
    Save({"--model", "2", "--port", rotctld.Address(), "--park", "180,90"});
    QProcess track;
    StartTrack(track, {"--start", "2026-12-14T12:30:30Z", "--duration", "1040"});
    ASSERT_TRUE(track.waitForFinished(120000));
    const QStringList lines = QString::fromLocal8Bit(track.readAllStandardOutput()).split('\n');
    ASSERT_EQ(track.exitCode(), 0) << track.readAllStandardError().toStdString();
    // AOS is found to a tenth of a second from wherever the search starts, which the faster
    // clock moves from run to run: the azimuth at AOS lies either side of -1.65°, 358.35° on the
    // compass the dial reads.
    EXPECT_EQ(lines
                  .filter(QRegularExpression(QStringLiteral(
                      "^Rotator plan for the pass at 12:33:10 UTC: azimuth 358\\.[34]° to "
                      "224\\.8° \\(the rotator's own -1\\.[67]° to -135\\.2°\\)$")))
                  .size(),
              1)
        << lines.mid(0, 5).join('\n').toStdString();

    const std::vector<Sent> sent = SentIn(lines);
    ASSERT_GE(sent.size(), 10u);
    // Pre-positioned two minutes before AOS to where FO-29 rises, at the horizon.
    // AOS falls within its second, and the faster clock may skip a sample or two.
    EXPECT_GE(sent.front().Unix, Aos - 120);
    EXPECT_LE(sent.front().Unix, Aos - 117);
    EXPECT_NEAR(sent.front().Azimuth, -1.65, 0.1);
    EXPECT_NEAR(sent.front().Elevation, 0, 0.05);
    for (size_t i = 1; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(sent[i].Unix - sent[i - 1].Unix, 1.0);
        if (sent[i].Unix >= Los) {
            // After LOS the park position, once.
            EXPECT_EQ(i, sent.size() - 1);
            EXPECT_DOUBLE_EQ(sent[i].Azimuth, 180);
            EXPECT_DOUBLE_EQ(sent[i].Elevation, 90);
            continue;
        }
        // More than the tolerance of 2 degrees, less the rounding of the printed tenths.
        EXPECT_TRUE(std::abs(sent[i].Azimuth - sent[i - 1].Azimuth) > 1.9 ||
                    std::abs(sent[i].Elevation - sent[i - 1].Elevation) > 1.9);
        // Where the satellite is, inside the range of the dummy behind rotctld.
        // Both printed in tenths; the plan's samples a second apart are interpolated between.
        if (sent[i].Unix >= Aos) {
            EXPECT_NEAR(std::remainder(sent[i].Azimuth - sent[i].SkyAzimuth, 360.0), 0, 0.2);
            EXPECT_NEAR(sent[i].Elevation, sent[i].SkyElevation, 0.2);
        }
        EXPECT_GE(sent[i].Azimuth, -180);
        EXPECT_LE(sent[i].Azimuth, 450);
    }
    EXPECT_GE(sent.back().Unix, Los);
}

// Ctrl+C: the rotator is stopped and sent to the park position before the run says it stopped.
TEST_F(TrackWithRotator, CtrlCParksTheAntennasBeforeTheRunEnds) {
    Rotctld rotctld;
    Save({"--model", "2", "--port", rotctld.Address(), "--park", "180,90"});
    QProcess track;
    StartTrack(track, {"--start", "2026-12-14T12:36:00Z", "--duration", "600"});
    QString out;
    while (!out.contains(QStringLiteral("\n2026-12-14 12:37")) && track.waitForReadyRead(30000))
        out += QString::fromLocal8Bit(track.readAllStandardOutput());
    ASSERT_TRUE(out.contains(QStringLiteral("\n2026-12-14 12:37"))) << out.toStdString();
    ::kill(pid_t(track.processId()), SIGINT);
    ASSERT_TRUE(track.waitForFinished(30000));
    out += QString::fromLocal8Bit(track.readAllStandardOutput());
    EXPECT_EQ(track.exitCode(), 0);
    EXPECT_TRUE(out.endsWith(QStringLiteral("Stopped; the last values stay in place.\n")))
        << out.right(500).toStdString();
    // FO-29 stood at 16° then; Hamlib's dummy turns about 6°/s on its way to the park position.
    QElapsedTimer waited;
    waited.start();
    std::optional<std::pair<double, double>> at;
    while ((!(at = rotctld.Position()) || at->second < 60) && waited.elapsed() < 30000)
        QThread::msleep(200);
    ASSERT_TRUE(at);
    EXPECT_GE(at->second, 60);
    EXPECT_GT(at->first, 0);
}

TEST_F(TrackWithRotator, RotatorVanishesMidPass) {
    Rotctld rotctld;
    Save({"--model", "2", "--port", rotctld.Address()});
    QProcess track;
    StartTrack(track, {"--start", "2026-12-14T12:36:00Z", "--duration", "400"});
    QStringList lines;
    bool killed = false, restarted = false;
    while (track.state() != QProcess::NotRunning) {
        track.waitForReadyRead(100);
        while (track.canReadLine())
            lines << QString::fromLocal8Bit(track.readLine()).trimmed();
        const QString last = lines.isEmpty() ? QString() : lines.last();
        if (!killed && last.startsWith(QLatin1String("2026-12-14 12:38"))) {
            rotctld.Kill();
            killed = true;
        } else if (killed && !restarted && last.startsWith(QLatin1String("2026-12-14 12:40"))) {
            rotctld.Start();
            restarted = true;
        }
    }
    lines << QString::fromLocal8Bit(track.readAll()).split('\n');
    ASSERT_TRUE(restarted);
    EXPECT_EQ(track.exitCode(), 0);
    EXPECT_EQ(lines.filter(QRegularExpression("^rotator not answering: ")).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("rotator answering again")).size(), 1);
    // Tracking went on through it, and moves came again after it.
    EXPECT_FALSE(lines.filter(QStringLiteral("2026-12-14 12:39:")).isEmpty());
    const std::vector<Sent> sent = SentIn(lines);
    ASSERT_FALSE(sent.empty());
    EXPECT_GT(sent.back().Unix,
              QDateTime::fromString("2026-12-14T12:40:00Z", Qt::ISODate).toSecsSinceEpoch());
}

// A rotctld across a network link that goes silent: each call waits out Hamlib's time-out, and
// the values and the status lines go on at the pace of the clock all the same.
TEST_F(TrackWithRotator, ALinkThatGoesSilentHoldsUpNeitherTheValuesNorTheLines) {
    Rotctld rotctld;
    TcpProxy link(rotctld.Port());
    Save({"--model", "2", "--port", link.Address()});
    QProcess track;
    StartTrack(track, {"--start", "2026-12-14T12:36:00Z", "--duration", "600"});
    QStringList lines;
    int linesWhileSilent = 0;
    QElapsedTimer silent;
    bool back = false;
    while (track.state() != QProcess::NotRunning) {
        track.waitForReadyRead(100);
        while (track.canReadLine()) {
            lines << QString::fromLocal8Bit(track.readLine()).trimmed();
            if (silent.isValid() && !back && lines.last().startsWith(QLatin1String("2026-12-14 ")))
                ++linesWhileSilent;
        }
        if (!silent.isValid() && !lines.filter(QStringLiteral("2026-12-14 12:37")).isEmpty()) {
            link.SetForwarding(false);
            silent.start();
        } else if (silent.isValid() && !back && silent.elapsed() > 6000) {
            link.SetForwarding(true);
            back = true;
        }
    }
    lines << QString::fromLocal8Bit(track.readAll()).split('\n');
    EXPECT_EQ(track.exitCode(), 0);
    // Held up by the rotator, 6 s would hold three lines, one per Hamlib time-out (2 s); the
    // rotator's part of a line is awaited at most half a second on this sped-up clock.
    EXPECT_GE(linesWhileSilent, 8) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^rotator not answering: ")).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("rotator answering again")).size(), 1)
        << lines.join('\n').toStdString();
}

// rotctld's address on a host that drops the packets (an accept queue that is full): the run is
// not held up by the system's connect time-out (about two minutes), and says why once.
TEST_F(TrackWithRotator, AnAddressThatTakesNoConnectionIsSaidAndTheRunGoesOn) {
    FullListener firewalled;
    const QString address = QStringLiteral("127.0.0.1:%1").arg(firewalled.Port());
    Save({"--model", "2", "--port", address});
    QProcess track;
    StartTrack(track, {"--start", "2026-12-14T12:36:00Z", "--duration", "600"});
    ASSERT_TRUE(track.waitForFinished(90000));
    const QStringList lines = QString::fromLocal8Bit(track.readAllStandardOutput()).split('\n');
    EXPECT_EQ(track.exitCode(), 0);
    EXPECT_EQ(lines
                  .filter(QStringLiteral("rotator not answering: open: the host 127.0.0.1 did not "
                                         "take a connection on port %1 within 3 s: check the "
                                         "host and the port, that rotctld runs there")
                              .arg(firewalled.Port()))
                  .size(),
              1)
        << lines.join('\n').toStdString();
    // 20 s of the run: a line at least every half second once the start's 3 s are over.
    EXPECT_GE(lines.filter(QRegularExpression(QStringLiteral("^2026-12-14 12:"))).size(), 10);
}

} // namespace
