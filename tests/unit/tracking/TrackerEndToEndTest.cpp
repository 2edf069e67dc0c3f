// The real velmora-tracker binary publishing to the real tracking link: the values it writes
// are the values the link reads.

#include "Calsat32.h"
#include "MessageRecorder.h"
#include "RegistryKey.h"
#include "TempFolder.h"
#include "TrackerProcess.h"
#include "TrackingFiles.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The one satellite the tests' catalogue knows. Frequencies are in kHz, so 435795 reaches the link
// as 435795000, and the downlink is written from high to low while the uplink rises, which the
// plan test expects together with thInvert. Any other name, such as XX-99, is missing here on
// purpose.
const QByteArray Catalogue =
    "\t<FO-29>\n"
    "\t\t<Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>\n"
    "\t\t<Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>"
    "<Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>\n"
    "\t</FO-29>\n";

// The tool runs as a separate process and the link in this one, so they meet only through the
// registry. Each test that uses the link runs the tool first, then opens the link and waits for
// its events.
class TrackerEndToEnd : public ::testing::Test {
protected:
    // No test here passes --key, so the key in the settings must stay the tool's default,
    // Software\CALSAT32, or the link would look elsewhere.
    TrackerEndToEnd() {
        folder.Write(QStringLiteral("Satellite.xml"), CatalogueXml(Catalogue));
        folder.Write(QStringLiteral("velmora.xml"), SettingsWithRegKey("Software\\CALSAT32"));
    }

    // The handlers write to the fixture's members. A test holds the returned link in a local,
    // which is destroyed before the fixture, so the handlers never outlive what they write to.
    std::unique_ptr<TCalsat32> OpenLink() {
        auto link = std::make_unique<TCalsat32>(nullptr);
        // The unique_ptr is moved out on return, so the handler captures the object's address,
        // which stays the same.
        TCalsat32* l = link.get();
        link->OnChangeSatellite = [this, l](QObject*, const QString& satellite) {
            // The plan is copied inside the event, so the tests compare what the link already
            // offers when it reports the change.
            events << QStringLiteral("change ") + satellite;
            beacon = l->Beacon();
            transponder = l->Transponder();
        };
        link->OnErrorSatellite = [this](QObject*, const QString& satellite, int error) {
            events << QStringLiteral("error %1 %2").arg(satellite).arg(error);
        };
        link->SetInterval(10);
        link->Open();
        return link;
    }

    TempFolder folder;
    MessageRecorder messages;
    QStringList events;
    TBeacon beacon;
    TTransPonder transponder;
};

TEST_F(TrackerEndToEnd, PublishedSatelliteLoadsItsPlanAndRangeRate) {
    const DecimalSeparatorScope regional{QLatin1Char('.')};
    const ToolRun run = RunTracker({"set", "--satellite", "FO-29", "--range-rate", "-4500"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

    auto link = OpenLink();
    ASSERT_TRUE(link->Active());
    // The event and the rate are awaited together, so the test does not depend on which comes
    // first.
    ASSERT_TRUE(WaitFor([&] { return !events.isEmpty() && link->RangeRate() == -4500; }));
    QTest::qWait(50); // more polls: still the one event
    EXPECT_EQ(events, QStringList{QStringLiteral("change FO-29")});
    EXPECT_EQ(beacon, (TBeacon{435795000, QStringLiteral("CW")}));
    TTransPonder expected;
    // kHz times 1000, with the ends in their written order: DownlinkFreq1 is the higher one.
    expected.UplinkFreq1 = 145900000;
    expected.UplinkFreq2 = 146000000;
    expected.DownlinkFreq1 = 435900000;
    expected.DownlinkFreq2 = 435800000;
    expected.Mode = QStringLiteral("LSB/USB,CW/CW");
    expected.Heterodyne = thInvert;
    EXPECT_EQ(transponder, expected);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TrackerEndToEnd, SatelliteTheCatalogueLacksRaisesErrorOne) {
    ASSERT_EQ(RunTracker({"set", "--satellite", "XX-99", "--range-rate", "10"}).ExitCode, 0);
    auto link = OpenLink();
    ASSERT_TRUE(WaitFor([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{QStringLiteral("error XX-99 1")});
}

TEST_F(TrackerEndToEnd, RangeRateTravelsInTheUserFormat) {
    // The separator is set twice because LC_ALL reaches only the tool's process; this scope serves
    // the link in the test's own.
    const DecimalSeparatorScope regional{QLatin1Char(',')};
    const ToolRun run = RunTracker({"set", "--satellite", "FO-29", "--range-rate", "-4500.5"},
                                   QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("RangeRate=\"-4500,5\""))) << run.Out.toStdString();
    auto link = OpenLink();
    EXPECT_TRUE(WaitFor([&] { return link->RangeRate() == -4500.5; }));
}

TEST_F(TrackerEndToEnd, PassPrintsEachWriteApproachingThenReceding) {
    const ToolRun run = RunTracker({"pass", "--satellite", "FO-29", "--closest-km", "800",
                                    "--speed-kms", "7.4", "--duration", "4", "--interval-ms", "5"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QRegularExpression written(
        QStringLiteral("^t=(\\S+) s  Satellite=\"FO-29\" RangeRate=\"(\\S+)\"$"),
        QRegularExpression::MultilineOption);
    QList<double> times, rates;
    for (auto it = written.globalMatch(run.Out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        times << m.captured(1).toDouble();
        rates << m.captured(2).toDouble();
    }
    // Four seconds around the closest approach give five samples one second apart, although
    // --interval-ms is 5: it sets the pace of writing, not the times. At t=2 the rate is 7.4 * 7.4
    // * 2 / hypot(800, 14.8) * 1000, about 136.877 m/s.
    EXPECT_EQ(times, (QList<double>{-2, -1, 0, 1, 2})) << run.Out.toStdString();
    ASSERT_EQ(rates.size(), 5);
    EXPECT_LT(rates[0], rates[1]);
    EXPECT_LT(rates[1], 0);
    EXPECT_EQ(rates[2], 0);
    EXPECT_GT(rates[3], 0);
    EXPECT_EQ(rates[4], -rates[0]);

    RegistryKey reg;
    // Every write replaces the one before, so the last sample's rate is what remains.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("RangeRate")).toDouble(), rates[4]);
}

TEST_F(TrackerEndToEnd, HelpAndBadArguments) {
    const ToolRun help = RunTracker({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* word :
         {"set", "pass", "--satellite", "--range-rate", "--closest-km", "--speed-kms", "--duration",
          "--interval-ms", "--key", "HKEY_CURRENT_USER.reg"})
        EXPECT_TRUE(help.Out.contains(QLatin1String(word))) << word;

    const ToolRun bad = RunTracker({"set", "--satellite", "FO-29"});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_TRUE(bad.Err.startsWith(QStringLiteral("velmora-tracker: \"set\" needs --range-rate")))
        << bad.Err.toStdString();
    // Arguments are refused before anything is written, so not even an empty registry file
    // appears.
    EXPECT_FALSE(QFile::exists(RegistryFileName()));
}

TEST_F(TrackerEndToEnd, MalformedRegistryFileIsLeftAloneAndReported) {
    const QByteArray broken = "REGEDIT4\r\n\r\nbroken\r\n";
    WriteRegistryFile(broken);
    const ToolRun run = RunTracker({"set", "--satellite", "FO-29", "--range-rate", "1"});
    // 1 is the code for a failure while running; bad arguments give 2.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("malformed at line 3"))) << run.Err.toStdString();
    QFile file(RegistryFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), broken);
}

} // namespace
