// velmora-tracker on element files as operators download them: satellites of the catalogue
// found by their NORAD numbers whatever the file calls them, six-digit numbers from OMM, a
// damaged set that spoils nothing else, the catalogue of an installed copy, and samples that
// follow the real time after the process was stopped and continued.

#include "RegistryKey.h"
#include "TempFolder.h"
#include "TrackerProcess.h"
#include "TrackingFiles.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QString Data(const char* name) {
    return QStringLiteral(STATION_DATA "/") + QLatin1String(name);
}

const QString Epoch = QStringLiteral("2026-12-14T12:00:00Z");
// Singapore: every satellite of the files rises there within a day, the near-equatorial
// IO-86 too.
const QString Singapore = QStringLiteral("1.35,103.82,15");

QString Published() {
    RegistryKey reg;
    return reg.OpenKey(QStringLiteral("Software\\CALSAT32"))
               ? reg.ReadString(QStringLiteral("Satellite"))
               : QString();
}

class TrackerElementFiles : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(TrackerElementFiles, TrackFindsACatalogueSatelliteByItsNumberInEveryFormat) {
    const struct {
        const char* File;
        const char* Satellite;
        const char* Shown; // the set's own name, shown beside the one published
        int Number;
    } cases[] = {
        {"amateur.txt", "RS-44", "RS-44 & BREEZE-KM R/B", 44909},
        {"amateur.json", "ISS", "ISS (ZARYA)", 25544},
        {"amateur.csv", "PO-101", "DIWATA-2B", 43678},
        {"amateur.xml", "MO-122", "MESAT1", 60209},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTracker({"track", "--tle", Data(c.File), "--satellite", c.Satellite,
                                        "--qth", Singapore, "--start", Epoch, "--duration", "1"});
        ASSERT_EQ(run.ExitCode, 0) << c.File << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral("Tracking \"%1\" (%2, NORAD %3,")
                                         .arg(QLatin1String(c.Satellite), QLatin1String(c.Shown))
                                         .arg(c.Number)))
            << run.Out.toStdString();
        // The catalogue's name is published, so that Velmora finds the satellite's plan.
        EXPECT_EQ(Published(), QLatin1String(c.Satellite)) << c.File;
    }

    // A six-digit number, which only OMM and Alpha-5 sets can carry.
    for (const char* file : {"amateur.json", "alpha5.txt"}) {
        const ToolRun run =
            RunTracker({"track", "--tle", Data(file), "--satellite", "HADES", "--norad", "100321",
                        "--qth", Singapore, "--start", Epoch, "--duration", "1"});
        ASSERT_EQ(run.ExitCode, 0) << file << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral("(HADES-SB, NORAD 100321,")))
            << run.Out.toStdString();
    }
}

// The table's rows, each with the satellite as shown (names may hold blanks).
QStringList ShownSatellites(const QString& out) {
    static const QRegularExpression row(
        QStringLiteral("^(.+?) +\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "),
        QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = row.globalMatch(out); it.hasNext();)
        names << it.next().captured(1);
    names.removeDuplicates();
    names.sort();
    return names;
}

TEST_F(TrackerElementFiles, PassesOfTheCatalogueMatchByNumberAndShowTheSetsName) {
    const ToolRun run =
        RunTracker({"passes", "--tle", Data("amateur.txt"), "--qth", Singapore, "--start", Epoch});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(ShownSatellites(run.Out),
              (QStringList{"AO-91 (RADFXSAT (FOX-1B))", "FO-29", "HO-113 (XW-3 (CAS-9))",
                           "IO-86 (LAPAN-A2)", "ISS (ISS (ZARYA))", "MO-122 (MESAT1)",
                           "PO-101 (DIWATA-2B)", "RS-44 (RS-44 & BREEZE-KM R/B)", "SO-50"}))
        << run.Out.toStdString();
    EXPECT_TRUE(
        run.Out.contains(QStringLiteral(": AO-7, AO-73, JO-97, AO-27, AO-123, QMR-KWT-2\n")))
        << run.Out.toStdString();

    // --norad names satellites for passes too, six digits included.
    const ToolRun numbered =
        RunTracker({"passes", "--tle", Data("amateur.csv"), "--qth", Singapore, "--start", Epoch,
                    "--norad", "100321", "--norad", "44909"});
    ASSERT_EQ(numbered.ExitCode, 0) << numbered.Err.toStdString();
    EXPECT_EQ(ShownSatellites(numbered.Out), (QStringList{"HADES-SB", "RS-44 & BREEZE-KM R/B"}))
        << numbered.Out.toStdString();
    const ToolRun absent = RunTracker(
        {"passes", "--tle", Data("amateur.csv"), "--qth", Singapore, "--norad", "123456789"});
    EXPECT_EQ(absent.ExitCode, 2);
    EXPECT_TRUE(
        absent.Err.contains(QStringLiteral("holds no element set of NORAD number 123456789")))
        << absent.Err.toStdString();
}

TEST_F(TrackerElementFiles, ADamagedSetIsWarnedAboutOnceAndSpoilsNothingElse) {
    QFile original(Data("amateur.txt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray content = original.readAll();
    // FO-29's line 2 with a digit changed: its checksum no longer holds.
    const QByteArray good = "2 24278  98.5326 212.4468";
    ASSERT_TRUE(content.contains(good));
    content.replace(good, "2 24278  98.5327 212.4468");
    folder.Write(QStringLiteral("amateur.txt"), content);
    const QString file = folder.File(QStringLiteral("amateur.txt"));
    const QString warning = file + QStringLiteral(", line 24: wrong checksum");

    const ToolRun track = RunTracker({"track", "--tle", file, "--satellite", "SO-50", "--qth",
                                      Singapore, "--start", Epoch, "--duration", "1"});
    EXPECT_EQ(track.ExitCode, 0) << track.Err.toStdString();
    EXPECT_EQ(track.Err.count(QStringLiteral("warning: ")), 1) << track.Err.toStdString();
    EXPECT_TRUE(track.Err.startsWith(QStringLiteral("warning: ") + warning))
        << track.Err.toStdString();
    EXPECT_EQ(Published(), QStringLiteral("SO-50"));

    const ToolRun damaged = RunTracker({"track", "--tle", file, "--satellite", "FO-29", "--qth",
                                        Singapore, "--start", Epoch, "--duration", "1"});
    EXPECT_EQ(damaged.ExitCode, 2);
    EXPECT_TRUE(damaged.Err.contains(QStringLiteral("velmora-tracker: ") + warning))
        << damaged.Err.toStdString();

    const ToolRun passes =
        RunTracker({"passes", "--tle", file, "--qth", Singapore, "--start", Epoch});
    EXPECT_EQ(passes.ExitCode, 0) << passes.Err.toStdString();
    EXPECT_TRUE(passes.Out.contains(QStringLiteral("left out: FO-29: ") + warning))
        << passes.Out.toStdString();
    EXPECT_TRUE(ShownSatellites(passes.Out).contains(QStringLiteral("SO-50")));
}

// Installed under a prefix: the shipped catalogue in PREFIX/share/velmora/, and the user's own
// copy in $XDG_DATA_HOME/velmora/ (the test's folder) once there is one.
TEST_F(TrackerElementFiles, AnInstalledCopyFindsTheShippedCatalogueThenTheUsersCopy) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/velmora"))));
    const QString tool = prefix.filePath(QStringLiteral("bin/velmora-tracker"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_TRACKER), tool));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_DATA "/Satellite.xml"),
                            prefix.filePath(QStringLiteral("share/velmora/Satellite.xml"))));

    const QStringList passes = {"passes", "--tle",   Data("amateur.json"),
                                "--qth",  Singapore, "--start",
                                Epoch,    "--hours", "12"};
    const ToolRun shipped = RunTracker(passes, QStringLiteral("C"), tool);
    ASSERT_EQ(shipped.ExitCode, 0) << shipped.Err.toStdString();
    EXPECT_TRUE(
        ShownSatellites(shipped.Out).contains(QStringLiteral("RS-44 (RS-44 & BREEZE-KM R/B)")))
        << shipped.Out.toStdString();
    const ToolRun track =
        RunTracker({"track", "--tle", Data("amateur.json"), "--satellite", "RS-44", "--qth",
                    Singapore, "--start", Epoch, "--duration", "1"},
                   QStringLiteral("C"), tool);
    ASSERT_EQ(track.ExitCode, 0) << track.Err.toStdString();
    EXPECT_TRUE(track.Out.contains(QStringLiteral("NORAD 44909"))) << track.Out.toStdString();

    // Reading created nothing in the user's folders.
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("data/velmora"))));
    folder.Write(QStringLiteral("data/velmora/Satellite.xml"),
                 CatalogueXml("<HADES><Norad>100321</Norad><Transponder/></HADES>\n"));
    const ToolRun users = RunTracker(passes, QStringLiteral("C"), tool);
    ASSERT_EQ(users.ExitCode, 0) << users.Err.toStdString();
    EXPECT_EQ(ShownSatellites(users.Out), QStringList{"HADES (HADES-SB)"})
        << users.Out.toStdString();
}

// Status lines as they arrive: the instant each one is for (whole seconds of its UTC time)
// and the system time at which it was read.
struct Arrival {
    double Stamp;
    double ReadAt;
};

void ReadLines(QProcess& process, int milliseconds, std::vector<Arrival>& arrivals) {
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) UTC  az"));
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        process.waitForReadyRead(20);
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine());
            const QRegularExpressionMatch m = stamp.match(line);
            if (!m.hasMatch())
                continue;
            QDateTime t =
                QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            t.setTimeZone(QTimeZone::utc());
            arrivals.push_back(
                {t.toSecsSinceEpoch() * 1.0, QDateTime::currentMSecsSinceEpoch() / 1000.0});
        }
    }
}

double Now() {
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

TEST_F(TrackerElementFiles, AfterAStopAndContinueTheSamplesFollowTheRealTimeWithoutABurst) {
    const struct {
        const char* Clock;
        QStringList Extra;
    } clocks[] = {
        {"the system clock", {}},
        {"a clock of its own from --start", {"--start", Epoch}},
    };
    for (const auto& c : clocks) {
        QProcess process;
        process.start(QStringLiteral(VELMORA_TRACKER),
                      QStringList{"track", "--tle", Data("amateur.txt"), "--satellite", "SO-50",
                                  "--qth", Singapore, "--interval-ms", "200"} +
                          c.Extra);
        ASSERT_TRUE(process.waitForStarted(30000));
        std::vector<Arrival> arrivals;
        ReadLines(process, 1500, arrivals);
        ASSERT_FALSE(arrivals.empty()) << c.Clock;
        // The run's clock against the system's, to a second or so.
        const double offset = arrivals.front().Stamp - arrivals.front().ReadAt;

        const double stoppedAt = Now();
        ::kill(pid_t(process.processId()), SIGSTOP);
        QTest::qWait(5000);
        ::kill(pid_t(process.processId()), SIGCONT);
        const double continuedAt = Now();
        const size_t before = arrivals.size();
        ReadLines(process, 2000, arrivals);
        process.terminate();
        process.waitForFinished(30000);

        ASSERT_GT(arrivals.size(), before + 3) << c.Clock;
        for (size_t i = before; i < arrivals.size(); ++i) {
            // No sample is for an instant while the process stood still: the missed ones are
            // dropped, not written in a burst.
            const double stamp = arrivals[i].Stamp - offset;
            EXPECT_FALSE(stamp > stoppedAt + 1.5 && stamp + 1 < continuedAt - 1.5)
                << c.Clock << ": a sample for " << (stamp - stoppedAt)
                << " s into the stop, written after it";
            // And each is for the time it is written.
            EXPECT_NEAR(arrivals[i].Stamp - arrivals[i].ReadAt, offset, 2.0) << c.Clock;
        }
    }
}

} // namespace
