// velmora-tracker's orbit commands: the command line, the status line, and the real tool
// following a satellite from the shipped element file, refusing bad input, stopping on SIGTERM
// and listing passes.

#include "DopplerShift.h"
#include "ElementFile.h"
#include "PassFinder.h"
#include "RegistryKey.h"
#include "TempFolder.h"
#include "TrackCommand.h"
#include "TrackerArguments.h"
#include "TrackerProcess.h"
#include "TrackingFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The constant hides the type of the same name inside this namespace, so a test that needs the
// type has to write ::ElementFile. ORBIT_DATA is a string literal joined to the file name at
// compile time.
const QString ElementFile = QStringLiteral(ORBIT_DATA "/amateur.tle");
// The FO-29 set's epoch; FO-29 rises over Tokyo at 12:33:10 that day.
const QString Epoch = QStringLiteral("2026-12-14T12:00:00Z");
// The same instant as Epoch in Unix seconds: 20801 days and 12 hours after 1970-01-01. Both must
// be changed together, since the tool is started with the text and its results are compared with
// values computed from the number.
const double EpochUnix = 1797249600;
// Latitude and longitude in degrees, then height in metres. The expected range rates below are
// computed for Station(35.68, 139.77, 40), which repeats these numbers and must stay equal to
// them.
const QString Tokyo = QStringLiteral("35.68,139.77,40");

// ---- Command line ----

TEST(OrbitArguments, TrackAndPassesOptions) {
    // The latitude starts with a minus sign and stands as an argument of its own, so the parser
    // must take it as the value of --qth and not as another option.
    const TrackerArguments track = ParseTrackerArguments(
        {"track", "--tle", "a.tle", "--satellite", "FO-29", "--norad", "24278", "--qth",
         "-42.88,147.33,50", "--interval", "0.5", "--start", "2026-12-14 12:00:05", "--key", "K"});
    EXPECT_EQ(track.Command, TrackerCommand::Track);
    EXPECT_EQ(track.ElementFile, QStringLiteral("a.tle"));
    EXPECT_EQ(track.Satellite, QStringLiteral("FO-29"));
    EXPECT_EQ(track.CatalogNumber, 24278);
    EXPECT_EQ(track.LatitudeDeg, -42.88);
    EXPECT_EQ(track.LongitudeDeg, 147.33);
    EXPECT_EQ(track.HeightM, 50);
    // --interval is given in seconds and kept in milliseconds: 0.5 becomes 500.
    EXPECT_EQ(track.IntervalMs, 500);
    EXPECT_TRUE(track.HasStart);
    EXPECT_EQ(track.StartUnix, EpochUnix + 5);
    EXPECT_EQ(track.Key, QStringLiteral("K"));
    EXPECT_EQ(track.DurationSeconds, 0); // until stopped

    // Only what "track" is usually given: interval, key and start are left out, so the values
    // checked here are the parser's defaults. The key is the one the tool tests below open.
    const TrackerArguments defaults =
        ParseTrackerArguments({"track", "--tle", "a", "--satellite", "S", "--qth", "1,2"});
    EXPECT_EQ(defaults.IntervalMs, 1000);
    EXPECT_EQ(defaults.Key, QStringLiteral("Software\\CALSAT32"));
    EXPECT_FALSE(defaults.HasStart);

    // Unlike "track", "passes" takes --satellite and --norad repeatedly. The values gather in the
    // order given, whether written as "--norad 100321" or "--norad=999999999".
    const TrackerArguments passes = ParseTrackerArguments(
        {"passes", "--tle", "a", "--qth", "1,2", "--satellite", "FO-29", "--satellite=SO-50",
         "--hours", "12", "--min-elevation", "10", "--start", "2026-12-14T12:00:00Z", "--norad",
         "100321", "--norad=999999999"});
    EXPECT_EQ(passes.Command, TrackerCommand::Passes);
    EXPECT_EQ(passes.Satellites, (QStringList{"FO-29", "SO-50"}));
    // Nine digits is the longest number accepted; 1000000000 is refused in the cases further down.
    EXPECT_EQ(passes.CatalogNumbers, (QList<int>{100321, 999999999}));
    EXPECT_EQ(passes.Hours, 12);
    EXPECT_EQ(passes.MinElevationDeg, 10);
    EXPECT_EQ(passes.StartUnix, EpochUnix);

    // --start in UTC unless it carries its offset from UTC.
    const struct {
        // Each text names the epoch in another notation. With an offset the local time is taken
        // back to UTC: 06:30:00.5 at -05:30 is 12:00:00.5, and 01:00 on the 15th at +1300 is 12:00
        // on the 14th.
        const char* Start;
        // Half a second is held exactly by a double of this size, so the results can be compared
        // for equality.
        double Unix;
    } starts[] = {
        {"2026-12-14T12:00:00Z", EpochUnix},      {"2026-12-14T12:00:00z", EpochUnix},
        {"2026-12-14 12:00:00", EpochUnix},       {"2026-12-14T12:00", EpochUnix},
        {"2026-12-14T14:00:00+02:00", EpochUnix}, {"2026-12-14T06:30:00.5-05:30", EpochUnix + 0.5},
        {"2026-12-15T01:00:00+1300", EpochUnix},
    };
    for (const auto& s : starts)
        EXPECT_EQ(
            ParseTrackerArguments({"passes", "--tle", "a", "--qth", "1,2", "--start", s.Start})
                .StartUnix,
            s.Unix)
            << s.Start;
}

TEST(OrbitArguments, UpdateAndStationOptions) {
    const TrackerArguments update = ParseTrackerArguments(
        {"update", "--source", "club=http://example.org/a.txt", "--remove-source", "amsat",
         "--source=b=https://example.org/b", "--force", "--timeout", "0.5"});
    EXPECT_EQ(update.Command, TrackerCommand::Update);
    EXPECT_EQ(update.AddSources,
              (QStringList{"club=http://example.org/a.txt", "b=https://example.org/b"}));
    EXPECT_EQ(update.RemoveSources, QStringList{"amsat"});
    EXPECT_TRUE(update.Force);
    EXPECT_EQ(update.TimeoutMs, 500);
    const TrackerArguments plain = ParseTrackerArguments({"update"});
    EXPECT_FALSE(plain.Force);
    // The default of 30 seconds is also the longest timeout accepted: "--timeout 60" is refused
    // below with the range 0.1 to 30.
    EXPECT_EQ(plain.TimeoutMs, 30000);

    const TrackerArguments station = ParseTrackerArguments({"station", "--locator", "jn58TD,520"});
    EXPECT_TRUE(station.HasStation);
    // The locator is stored in its usual spelling, field letters in upper case and subsquare
    // letters in lower case, however it was typed. The 520 after the comma is the height.
    EXPECT_EQ(station.Locator, QStringLiteral("JN58td"));
    // A locator stands for the centre of its subsquare. In latitude, N8 starts at 48 degrees, and
    // "d" is the fourth strip of 1/24 degree, so its middle lies 3.5/24 above. In longitude, J5
    // starts at 10 degrees, and "t" is the twentieth strip of 1/12 degree, so its middle lies
    // 19.5/12 further on.
    EXPECT_NEAR(station.LatitudeDeg, 48.0 + 3.5 / 24, 1e-9);
    EXPECT_NEAR(station.LongitudeDeg, 10.0 + 19.5 / 12, 1e-9);
    EXPECT_EQ(station.HeightM, 520);
    // Without --tle and --qth: the downloaded elements and the saved station.
    const TrackerArguments track = ParseTrackerArguments({"track", "--satellite", "FO-29"});
    EXPECT_FALSE(track.HasStation);
    EXPECT_TRUE(track.ElementFile.isEmpty());
    // --qth takes a locator as well as coordinates, and four characters are enough.
    EXPECT_TRUE(ParseTrackerArguments({"passes", "--qth", "PM95"}).HasStation);
}

TEST(OrbitArguments, RefusedWithAReason) {
    const struct {
        QStringList Arguments;
        // A part of the message, looked up with contains(), so wording around it may change
        // without touching the case. Where a limit is broken, the part includes the permitted
        // range.
        const char* Reason;
    } cases[] = {
        {{"track", "--tle", "a", "--qth", "1,2"}, "\"track\" needs --satellite"},
        {{"track", "--satellite", "S", "--qth", "PM95vz"},
         "--qth: the locator \"PM95vz\": \"z\" (character 6) cannot stand in the subsquare"},
        {{"station", "--qth", "1,2", "--locator", "PM95"}, "give --qth or --locator, not both"},
        {{"station", "--locator", "35.6,139.7"}, "--locator: \"35.6,139.7\" is not a locator"},
        {{"update", "--force=yes"}, "--force takes no value"},
        {{"update", "--timeout", "60"}, "--timeout must be from 0.1 to 30"},
        {{"track", "--satellite", "S", "--source", "a=http://x"},
         "--source does not belong to the \"track\" command"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "90.5,2"},
         "--qth: the latitude 90.5 is outside -90 to 90 degrees"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1,-180.1"},
         "--qth: the longitude -180.1 is outside -180 to 180 degrees"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1"}, "is not LAT,LON"},
        {{"track", "--tle", "a", "--satellite", "S", "--satellite", "T", "--qth", "1,2"},
         "--satellite is given twice"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1,2", "--start", "yesterday"},
         "--start needs a date and time"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1,2", "--interval", "0"},
         "--interval must be from 0.1 to 3600"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1,2", "--norad", "x"},
         "--norad needs a whole number"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1,2", "--hours", "3"},
         "--hours does not belong to the \"track\" command"},
        {{"passes", "--tle", "a", "--qth", "1,2", "--norad", "1000000000"},
         "--norad needs a whole number from 1 to 999999999"},
        {{"track", "--tle", "a", "--satellite", "S", "--qth", "1,2", "--start", "14/12/2026 12:00"},
         "--start needs a date and time"},
        {{"passes", "--tle", "a", "--qth", "1,2", "--min-elevation", "90"},
         "--min-elevation must be from 0 to 89"},
    };
    for (const auto& c : cases) {
        try {
            // Parsing has to throw, so the next line is reached only when bad arguments were
            // accepted. ADD_FAILURE records that and lets the remaining cases run, where FAIL
            // would leave the test.
            ParseTrackerArguments(c.Arguments);
            ADD_FAILURE() << "accepted: " << c.Arguments.join(' ').toStdString();
        } catch (const UsageError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Reason)))
                << c.Arguments.join(' ').toStdString() << ": " << e.Message().toStdString();
        }
    }
}

// ---- Status line ----

TEST(TrackStatusLine, BelowHorizonInPassAndDoppler) {
    SatellitePass pass;
    // 710 seconds after the epoch, which gives AOS 12:11:50, the highest point at 12:16:50 and LOS
    // at 12:21:50, the times looked for in the texts below.
    pass.AosUnix = EpochUnix + 12 * 60 - 10;
    pass.HighestUnix = pass.AosUnix + 300;
    pass.HighestElevationDeg = 42.4;
    pass.LosUnix = pass.AosUnix + 600;
    // Azimuth and elevation in degrees, range in kilometres, range rate in metres per second,
    // negative while approaching. The digits are chosen to show rounding: 123.45 is printed as
    // 123.5, -5.04 as -5.0 and 2345.6 as 2346.
    LookAngles look{123.45, -5.04, 2345.6, -5000};

    const QString waiting = TrackStatusLine(EpochUnix, look, pass);
    EXPECT_TRUE(waiting.startsWith(QStringLiteral("2026-12-14 12:00:00 UTC  az 123.5  el  -5.0  "
                                                  "2346 km  -5000.0 m/s  ")))
        << waiting.toStdString();
    // Approaching: the uplink is sent lower and the downlink heard higher, by the engine's
    // shifts: 145.9 MHz x 5000 / 3e8 = 2431.7 Hz, 435.8 MHz x 5000 / 3e8 = 7263.3 Hz, truncated.
    ASSERT_EQ(CalcDoppler(145900000, -5000), -2431);
    // Pinning the engine's shifts first separates a change in the engine from a change in the
    // line's format. The transmit correction carries the shift's sign and the receive correction
    // the opposite one, hence -2.431 and +7.263 kHz.
    ASSERT_EQ(CalcDoppler(435800000, -5000), -7263);
    EXPECT_TRUE(waiting.contains(QStringLiteral(
        "TX correction -2.431 kHz at 145.900 MHz  RX correction +7.263 kHz at 435.800 MHz")))
        << waiting.toStdString();
    // The wait is rounded up to whole minutes: 710 seconds are 11.8 minutes and read 12. The
    // elevation of 42.4 is rounded to 42.
    EXPECT_TRUE(waiting.contains(QStringLiteral("below horizon, AOS in 12 min (12:11:50, "
                                                "highest 42 deg, LOS 12:21:50)")))
        << waiting.toStdString();

    // Receding, so both signs turn round. The engine's 3e8 m/s shows here: 145.9 MHz x 3000.04 /
    // 3e8 is 1459.02 Hz, truncated to 1459, while 299792458 m/s would give 1460.
    look = {200, 30, 900, 3000.04};
    const QString inPass = TrackStatusLine(pass.HighestUnix, look, pass);
    EXPECT_TRUE(inPass.contains(QStringLiteral("+3000.0 m/s  TX correction +1.459 kHz at 145.900 "
                                               "MHz  RX correction -4.358 kHz at 435.800 MHz")))
        << inPass.toStdString();
    EXPECT_TRUE(inPass.contains(QStringLiteral(
        "in pass: AOS 12:11:50, highest 42 deg at 12:16:50, LOS 12:21:50 (in 5 min)")))
        << inPass.toStdString();

    // An empty optional stands for a search that found no pass; the line then has no AOS or LOS to
    // print and names the span searched.
    EXPECT_TRUE(TrackStatusLine(EpochUnix, {0, -30, 9000, 0}, std::nullopt)
                    .endsWith(QStringLiteral("below horizon, no pass within 24 h")));
}

// ---- The tool ----

class OrbitTracker : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so every test starts with a folder of its
    // own.
    TempFolder folder;
};

TEST_F(OrbitTracker, TrackPublishesNameAndRangeRateInTheUserFormatKeepingOtherValues) {
    // A value the tool does not publish is put under the key beforehand, to show that publishing
    // adds to the key and does not replace it.
    WriteRegistryFile("Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Observer\"=\"JA1XYZ\"\r\n");
    const ToolRun run =
        RunTracker({"track", "--tle", ElementFile, "--satellite", "fo-29", "--qth", Tokyo,
                    "--start", Epoch, "--duration", "1", "--interval-ms", "200"},
                   QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    // From 12:00:00 to 12:33:10 is 33 minutes and 10 seconds, rounded up to 34.
    EXPECT_TRUE(run.Out.contains(QStringLiteral("below horizon, AOS in 34 min (12:33:10")))
        << run.Out.toStdString();

    // front() relies on FO-29 being the first set in the shipped file. Putting another satellite
    // ahead of it would compare the published rate with the wrong orbit.
    const Sgp4 model(ReadElementFile(ElementFile).front());
    const double expected = Observe(model, Station(35.68, 139.77, 40), EpochUnix).RangeRateMps;
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    // The name is published as typed on the command line, although the set was found without
    // regard to case.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("fo-29"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Observer")), QStringLiteral("JA1XYZ"));
    // The comma is checked on the text itself, because the replacement before the number is parsed
    // would let a decimal point pass too.
    const QString rate = reg.ReadString(QStringLiteral("RangeRate"));
    EXPECT_TRUE(rate.contains(QLatin1Char(','))) << rate.toStdString();
    // Written over the first second from the chosen start; the rate changes by some m/s in it.
    EXPECT_NEAR(QString(rate).replace(',', '.').toDouble(), expected, 10) << rate.toStdString();
}

// Each refusal is checked in three ways: the exit code, the reason on standard error, and the
// registry file, which must not have been created.
TEST_F(OrbitTracker, BadInputIsRefusedWithExitCodeTwo) {
    QString good;
    {
        QFile file(ElementFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        good = QString::fromLatin1(file.readAll());
    }
    QString badChecksum = good;
    // One digit goes from 0 to 1, which raises the digit sum by one, so the check digit at the end
    // of the line no longer agrees. If the shipped elements are renewed, this text must be renewed
    // too: replace() changes nothing when it finds no match.
    badChecksum.replace(QStringLiteral("13.53251830498615"), QStringLiteral("13.53251831498615"));
    folder.Write(QStringLiteral("bad.tle"), badChecksum.toLatin1());
    QString shifted = good;
    // The blank and the 6 before it change places. Length and digits stay the same, so the
    // checksum still agrees and only the column check can refuse the line: column 17, the gap
    // after the inclination, now holds the 6.
    shifted.replace(QStringLiteral("98.5326 212.4468"), QStringLiteral("98.532 6212.4468"));
    folder.Write(QStringLiteral("shifted.tle"), shifted.toLatin1());

    const struct {
        // Only the choice of file and satellite; the loop adds the command, the station and a
        // duration of one second, which bounds the run if the tool should accept the input. In the
        // last case the name is listed, yet the number that is not decides.
        QStringList Arguments;
        const char* Message;
    } cases[] = {
        {{"--tle", folder.File("none.tle"), "--satellite", "FO-29"}, "no such element file"},
        {{"--tle", folder.File("bad.tle"), "--satellite", "FO-29"},
         "bad.tle, line 3: wrong checksum"},
        {{"--tle", folder.File("shifted.tle"), "--satellite", "FO-29"},
         "shifted.tle, line 3: column 17 must be blank"},
        {{"--tle", ElementFile, "--satellite", "AO-27"}, "nor one named \"AO-27\""},
        {{"--tle", ElementFile, "--satellite", "FO-29", "--norad", "99999"},
         "holds no element set of NORAD number 99999"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTracker(QStringList{"track"} + c.Arguments +
                                       QStringList{"--qth", Tokyo, "--duration", "1"});
        EXPECT_EQ(run.ExitCode, 2) << c.Message;
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.Message))) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(RegistryFileName())) << c.Message;
    }
}

TEST_F(OrbitTracker, OldElementsAreWarnedAboutAndStillTracked) {
    // The age is counted to the chosen start: from 14 December to 1 February is 49 days. It is a
    // warning only, so the exit code stays 0 and the name is still published.
    const ToolRun run =
        RunTracker({"track", "--tle", ElementFile, "--satellite", "SO-50", "--qth", "69.65,18.96",
                    "--start", "2027-02-01T00:00:00Z", "--duration", "1"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(
        run.Err.startsWith(QStringLiteral("warning: the elements of SO-50 are 49 days old")))
        << run.Err.toStdString();
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("SO-50"));
}

TEST_F(OrbitTracker, OldElementsOfManySatellitesAreWarnedAboutOnce) {
    const ToolRun run = RunTracker({"passes", "--tle", ElementFile, "--qth", Tokyo, "--satellite",
                                    "FO-29", "--satellite", "SO-50", "--satellite", "AO-10",
                                    "--hours", "2", "--start", "2027-02-01T00:00:00Z"});
    // The three sets share one warning line, with the names in the order of the command line, so a
    // long list of satellites does not bury the table.
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err.count(QStringLiteral("warning:")), 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("3 satellites more than 30 days from the clock: "
                                                "FO-29, SO-50, AO-10")))
        << run.Err.toStdString();
}

TEST_F(OrbitTracker, SigtermEndsCleanlyLeavingTheLastValues) {
    QProcess process;
    process.start(QStringLiteral(VELMORA_TRACKER),
                  {"track", "--tle", ElementFile, "--satellite", "FO-29", "--qth", Tokyo});
    // The file's appearance shows that the tool has started and begun to publish. Without a
    // --duration it would run on, so the signal is what ends it.
    ASSERT_TRUE(WaitFor([] { return QFile::exists(RegistryFileName()); }, 30000));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    // A process killed by the signal's default action would be reported as CrashExit; a normal
    // exit with code 0 shows that the tool handled SIGTERM itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(
        process.readAllStandardOutput().contains("Stopped; the last values stay in place."));
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("FO-29"));
    // No --start was given, so the rate depends on the time of the run and can only be checked for
    // being there.
    EXPECT_FALSE(reg.ReadString(QStringLiteral("RangeRate")).isEmpty());
}

// The rows of a pass table: satellite, AOS date and time, highest, elevation, LOS, duration.
QList<QStringList> TableRows(const QString& out) {
    // MultilineOption lets ^ and $ match at each line, and the date required in the second column
    // keeps headings and remarks out of the rows. The expression is static so that it is compiled
    // once.
    static const QRegularExpression row(
        QStringLiteral("^(\\S+) +(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  (\\S+) +(\\d+)  "
                       "(\\S+) +(\\S+)$"),
        QRegularExpression::MultilineOption);
    QList<QStringList> rows;
    // Captured text 0 is the whole line; mid(1) drops it, which leaves the satellite at index 0,
    // the elevation at 3 and the duration at 5.
    for (auto it = row.globalMatch(out); it.hasNext();)
        rows << it.next().capturedTexts().mid(1);
    return rows;
}

TEST_F(OrbitTracker, PassesOfNamedSatellitesInTimeOrder) {
    const ToolRun run = RunTracker({"passes", "--tle", ElementFile, "--qth", Tokyo, "--satellite",
                                    "FO-29", "--satellite", "SO-50", "--hours", "8",
                                    "--min-elevation", "10", "--start", Epoch});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QList<QStringList> rows = TableRows(run.Out);
    // An assertion, not an expectation, because the rows are indexed right after it.
    ASSERT_EQ(rows.size(), 3) << run.Out.toStdString();
    // FO-29 rises at 12:33:10 and reaches 10 degrees at 12:35:47; SO-50's low pass at 15:26
    // stays below 10 degrees, and FO-29's next pass rises after the 8 hours.
    EXPECT_EQ(rows[0].mid(0, 2), (QStringList{"FO-29", "2026-12-14 12:35:47"}));
    EXPECT_EQ(rows[1][0], QStringLiteral("SO-50"));
    EXPECT_EQ(rows[2][0], QStringLiteral("SO-50"));
    for (const QStringList& r : rows)
        EXPECT_GE(r[3].toInt(), 10) << r.join(' ').toStdString();
}

TEST_F(OrbitTracker, PassesOfTheCatalogueSatellitesTheFileHolds) {
    // The catalogue beside the tool is the one shipped with Velmora.
    const ToolRun run = RunTracker(
        {"passes", "--tle", ElementFile, "--qth", Tokyo, "--hours", "12", "--start", Epoch});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QStringList names;
    for (const QStringList& r : TableRows(run.Out))
        names << r[0];
    // A satellite has a row for each pass. Dropping repeats and sorting leaves the set of names,
    // independent of how many passes there are and in which order they come.
    names.removeDuplicates();
    names.sort();
    EXPECT_EQ(names, (QStringList{"FO-29", "SO-50"})) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("not in "))) << run.Out.toStdString();
}

// Deep-space orbits are followed like near-Earth ones: AO-10 (an 11.7-hour ellipse) tracked
// and its passes of hours listed whole; QO-100 (geostationary) always in sight from Tromso and
// never from Boulder.
TEST_F(OrbitTracker, DeepSpaceSatellitesAreTrackedAndTheirPassesListed) {
    const ToolRun run = RunTracker({"track", "--tle", ElementFile, "--satellite", "AO-10", "--qth",
                                    Tokyo, "--start", Epoch, "--duration", "1"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const ::ElementFile file = ::ElementFile::Read(ElementFile);
    const TwoLineElements* ao10 = file.Find(QStringLiteral("AO-10"));
    // Find gives a null pointer for a name it does not hold, so the test must stop here before the
    // pointer is dereferenced.
    ASSERT_TRUE(ao10);
    const double expected =
        Observe(Sgp4(*ao10), Station(35.68, 139.77, 40), EpochUnix).RangeRateMps;
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    EXPECT_NEAR(reg.ReadString(QStringLiteral("RangeRate")).replace(',', '.').toDouble(), expected,
                10);

    // From Boulder AO-10 stays up for 11 of its 11.7 hours, the pass under way at the start
    // listed from its AOS.
    const ToolRun passes =
        RunTracker({"passes", "--tle", ElementFile, "--qth", "40.02,-105.27,1655", "--satellite",
                    "AO-10", "--hours", "24", "--start", Epoch});
    ASSERT_EQ(passes.ExitCode, 0) << passes.Err.toStdString();
    const QList<QStringList> rows = TableRows(passes.Out);
    ASSERT_EQ(rows.size(), 2) << passes.Out.toStdString();
    // Comparing the texts compares the times, since year, month, day and time stand in falling
    // order with fixed widths. The row begins before the start asked for.
    EXPECT_LT(rows[0][1], QStringLiteral("2026-12-14 12:00:00")) << passes.Out.toStdString();
    // Hours, minutes and seconds: "10:42:19", not "642:19".
    for (const QStringList& r : rows) {
        // The last column is the duration. Three parts are required because a pass this long has
        // to carry its hours.
        const QStringList parts = r.last().split(':');
        ASSERT_EQ(parts.size(), 3) << passes.Out.toStdString();
        EXPECT_GE(parts[0].toInt(), 10) << passes.Out.toStdString();
    }

    const QString geostationary = QStringLiteral(ORBIT_DATA "/geostationary.tle");
    const struct {
        const char* Qth;
        // Looked for at the end of the output: a satellite that neither rises nor sets gets this
        // sentence as its result, and the words "no pass" must not appear beside it.
        const char* Line;
    } cases[] = {{"69.65,18.96,100", "QO-100: always visible\n"},
                 {"40.02,-105.27,1655", "QO-100: never rises\n"}};
    for (const auto& c : cases) {
        const ToolRun steady = RunTracker({"passes", "--tle", geostationary, "--qth", c.Qth,
                                           "--satellite", "QO-100", "--start", Epoch});
        EXPECT_EQ(steady.ExitCode, 0) << steady.Err.toStdString();
        EXPECT_TRUE(steady.Out.endsWith(QLatin1String(c.Line))) << steady.Out.toStdString();
        EXPECT_FALSE(steady.Out.contains(QLatin1String("no pass"))) << steady.Out.toStdString();
    }
}

} // namespace
