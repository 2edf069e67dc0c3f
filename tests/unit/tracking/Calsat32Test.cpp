// The tracking link on a real registry file and a real catalogue: what Open reads and shows,
// one event per change of name, the range rate in the user's format, errors in a poll, polls
// inside a handler's message box, and silence after Close.

#include "Calsat32.h"
#include "Errors.h"
#include "ExecutableFile.h"
#include "MessageRecorder.h"
#include "TempFolder.h"
#include "TrackingFiles.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray Catalogue =
    "\t<FO-29>\n"
    "\t\t<Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>\n"
    "\t\t<Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>"
    "<Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>\n"
    "\t</FO-29>\n"
    "\t<AO-7>\n"
    "\t\t<Beacon><Frequency>145970</Frequency><Mode>CW</Mode></Beacon>\n"
    "\t</AO-7>\n"
    "\t<BAD>\n"
    "\t\t<Beacon><Frequency>29502</Frequency></Beacon>\n"
    "\t\t<Transponder><Uplink>145900-146000</Uplink><Downlink>y</Downlink></Transponder>\n"
    "\t</BAD>\n";

const QString NoKeyMessage = QStringLiteral("Calsat32のレギストﾘが読めません");

class Calsat32Test : public ::testing::Test {
protected:
    Calsat32Test() {
        folder.Write(QStringLiteral("Satellite.xml"), CatalogueXml(Catalogue));
        folder.Write(QStringLiteral("velmora.xml"), SettingsWithRegKey("Software\\CALSAT32"));
    }

    // A link with both events recorded as "change FO-29" / "error BAD 2"; the plan and range
    // rate seen by each event are kept too.
    std::unique_ptr<TCalsat32> MakeLink() {
        auto link = std::make_unique<TCalsat32>(nullptr);
        TCalsat32* l = link.get();
        link->OnChangeSatellite = [this, l](QObject* sender, const QString& satellite) {
            EXPECT_EQ(sender, l);
            events << QStringLiteral("change ") + satellite;
            Seen(*l);
        };
        link->OnErrorSatellite = [this, l](QObject* sender, const QString& satellite, int error) {
            EXPECT_EQ(sender, l);
            events << QStringLiteral("error %1 %2").arg(satellite).arg(error);
            Seen(*l);
        };
        return link;
    }

    void Seen(const TCalsat32& link) {
        satelliteSeen = link.Satellite();
        beaconSeen = link.Beacon();
        transponderSeen = link.Transponder();
        rangeRateSeen = link.RangeRate();
    }

    TempFolder folder;
    MessageRecorder messages;
    DecimalSeparatorScope regional{QLatin1Char('.')};
    QStringList events;
    QString satelliteSeen;
    TBeacon beaconSeen;
    TTransPonder transponderSeen;
    double rangeRateSeen = -1;
};

TEST_F(Calsat32Test, CreatesTheMissingCatalogueEmpty) {
    TempFolder empty;
    const TCalsat32 link(nullptr);
    EXPECT_TRUE(empty.Exists(QStringLiteral("Satellite.xml")));
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Transponder().Heterodyne, thInvert);
}

// An installed copy (the shipped catalogue in share/velmora/ of its prefix, the user's files in
// the XDG folders) looks the satellite up in the user's copy of the catalogue when there is
// one, else in the shipped one; a catalogue missing from both is created empty as the user's.
TEST_F(Calsat32Test, InstalledCopyReadsTheUsersCatalogueThenTheShippedOne) {
    const QByteArray withFo29 = CatalogueXml(Catalogue);
    const QByteArray withoutFo29 =
        CatalogueXml("\t<AO-7><Beacon><Frequency>145970</Frequency></Beacon></AO-7>\n");
    const struct {
        const char* Name;
        QByteArray Shipped; // empty: none
        QByteArray User;    // empty: none
        const char* Event;
        QByteArray UserAfter; // the user's copy after the link was made; empty: none
    } cases[] = {
        {"the shipped one alone", withFo29, "", "change FO-29", ""},
        {"the user's copy first", withFo29, withoutFo29, "error FO-29 1", withoutFo29},
        {"neither: the user's copy is made empty", "", "", "error FO-29 1",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder home; // XDG_CONFIG_HOME = home/config, XDG_DATA_HOME = home/data
        SetExecutableFileForTesting(home.File(QStringLiteral("prefix/bin/velmora")));
        QDir().mkpath(home.File(QStringLiteral("prefix/share/velmora")));
        const QString shipped = QStringLiteral("prefix/share/velmora/Satellite.xml");
        const QString user = QStringLiteral("data/velmora/Satellite.xml");
        if (!c.Shipped.isEmpty())
            home.Write(shipped, c.Shipped);
        if (!c.User.isEmpty())
            home.Write(user, c.User);
        home.Write(QStringLiteral("config/velmora/velmora.xml"),
                   SettingsWithRegKey("Software\\CALSAT32"));
        PublishCalsat("FO-29");
        events.clear();

        auto link = MakeLink();
        link->Open();
        link->Timer1Timer();
        EXPECT_EQ(events, QStringList({QString::fromLatin1(c.Event)}));
        EXPECT_EQ(home.Read(shipped), c.Shipped);
        EXPECT_EQ(home.Exists(user), !c.UserAfter.isEmpty());
        if (!c.UserAfter.isEmpty()) {
            EXPECT_EQ(home.Read(user), c.UserAfter);
        }
        link.reset();
    }
}

TEST_F(Calsat32Test, MalformedCatalogueFailsConstruction) {
    folder.Write(QStringLiteral("Satellite.xml"), "<root><FO-29></root>");
    EXPECT_THROW(TCalsat32 link(nullptr), XmlError);
}

TEST_F(Calsat32Test, OpenReadsAppWithoutWritingTheSettingsFile) {
    folder.Write(QStringLiteral("velmora.xml"),
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n</root>\n");
    PublishCalsat("FO-29");
    auto link = MakeLink();
    link->Open(); // no "RegKey": HKEY_CURRENT_USER itself, which always opens
    EXPECT_TRUE(link->Active());
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(folder.Read(QStringLiteral("velmora.xml")),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n</root>\n");
    // The values are not in the root key: nothing happens.
    link->Timer1Timer();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Calsat32Test, MissingKeyShowsTheMessageAndTheLinkStaysIdle) {
    PublishCalsat("FO-29");
    folder.Write(QStringLiteral("velmora.xml"), SettingsWithRegKey("Software\\CALSAT"));
    auto link = MakeLink();
    link->SetInterval(10);
    link->Open();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages().at(0).Text, NoKeyMessage);
    EXPECT_EQ(messages.Messages().at(0).Icon, MsgIcon::Error);
    EXPECT_EQ(messages.Messages().at(0).Button, MsgButton::Ok);
    EXPECT_FALSE(link->Active());

    QTest::qWait(60);
    link->Timer1Timer();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(link->Satellite(), QString());
}

TEST_F(Calsat32Test, MalformedRegistryFileFailsOpenWithItsLine) {
    WriteRegistryFile("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software"
                      "\\CALSAT32]\r\nSatellite=FO-29\r\n");
    auto link = MakeLink();
    try {
        link->Open();
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 4"))) << e.what();
    }
    EXPECT_FALSE(link->Active());
}

TEST_F(Calsat32Test, OneEventPerChangeOfName) {
    PublishCalsat(QByteArray(), "12.5"); // key without a "Satellite" value
    auto link = MakeLink();
    link->Open();
    link->Timer1Timer();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(link->RangeRate(), 12.5);

    // Each step: the name published, then the events expected after two polls.
    const struct {
        QByteArray Published;
        QStringList Events;
    } steps[] = {
        {"FO-29", {QStringLiteral("change FO-29")}},
        {"FO-29", {}}, // rewritten unchanged
        {"fo-29", {QStringLiteral("error fo-29 1")}},
        {"AO-7", {QStringLiteral("change AO-7")}},
        {"", {QStringLiteral("change ")}}, // back to no name: the root, an all-zero plan
        {"BAD", {QStringLiteral("error BAD 2")}},
        {"XX-1", {QStringLiteral("error XX-1 1")}},
    };
    for (const auto& step : steps) {
        events.clear();
        PublishCalsat(step.Published, "-4500.5");
        link->Timer1Timer();
        link->Timer1Timer();
        EXPECT_EQ(events, step.Events) << step.Published.constData();
        EXPECT_EQ(link->Satellite(), QString::fromUtf8(step.Published));
    }
}

TEST_F(Calsat32Test, EventSeesNewPlanAndPreviousRangeRate) {
    PublishCalsat(QByteArray(), "-100");
    auto link = MakeLink();
    link->Open();
    link->Timer1Timer();
    PublishCalsat("FO-29", "-4500");
    link->Timer1Timer();
    ASSERT_EQ(events, QStringList{QStringLiteral("change FO-29")});
    EXPECT_EQ(satelliteSeen, QStringLiteral("FO-29"));
    EXPECT_EQ(beaconSeen, (TBeacon{435795000, QStringLiteral("CW")}));
    EXPECT_EQ(transponderSeen.UplinkFreq1, 145900000u);
    EXPECT_EQ(transponderSeen.Heterodyne, thInvert);
    EXPECT_EQ(rangeRateSeen, -100); // the name is handled before the rate
    EXPECT_EQ(link->RangeRate(), -4500);

    // Bad data next: the plan keeps what was read before the fault, the rest is cleared.
    PublishCalsat("BAD", "-4500");
    link->Timer1Timer();
    EXPECT_EQ(beaconSeen.Frequency, 29502000u);
    EXPECT_EQ(beaconSeen.Mode, QString());
    EXPECT_EQ(transponderSeen.UplinkFreq2, 146000000u);
    EXPECT_EQ(transponderSeen.DownlinkFreq1, 0u);
    EXPECT_EQ(transponderSeen.Mode, QString());

    // Not listed: all cleared, also after a satellite that loaded.
    PublishCalsat("XX-1", "-4500");
    link->Timer1Timer();
    EXPECT_EQ(beaconSeen, TBeacon());
    EXPECT_EQ(transponderSeen, TTransPonder());
}

TEST_F(Calsat32Test, RangeRateInTheUserFormatOrZero) {
    const DecimalSeparatorScope comma{QLatin1Char(',')};
    PublishCalsat("FO-29", "-4500,5");
    auto link = MakeLink();
    link->Open();
    const struct {
        QByteArray Published; // null: no value
        double Expected;
    } cases[] = {
        {"-4500,5", -4500.5}, {"1200", 1200}, {"-4500.5", 0}, {QByteArray(), 0}, {"fast", 0},
        {"1,5e3", 1500},      {"", 0},        {"INF", 0},     {"NAN", 0},        {"-0,25", -0.25},
    };
    for (const auto& c : cases) {
        PublishCalsat("FO-29", c.Published);
        link->Timer1Timer();
        EXPECT_EQ(link->RangeRate(), c.Expected) << c.Published.constData();
    }
}

TEST_F(Calsat32Test, ValueOfAnotherTypeIsReportedByThePollAndPollingGoesOn) {
    WriteRegistryFile("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software"
                      "\\CALSAT32]\r\n\"Satellite\"=dword:00000001\r\n");
    auto link = MakeLink();
    link->SetInterval(10);
    // While the first report is open, its nested event loop runs the failing polls: they are
    // not stacked on top of it. The operator then mends the value.
    messages.WhileShown = [](const MessageRequest&) {
        QTest::qWait(100);
        PublishCalsat("FO-29", "-4500");
    };
    link->Open();
    ASSERT_TRUE(WaitFor([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{QStringLiteral("change FO-29")});
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages().at(0).Icon, MsgIcon::Error);
    EXPECT_TRUE(messages.Messages().at(0).Text.contains(QStringLiteral("\"Satellite\"")))
        << messages.Messages().at(0).Text.toStdString();
}

TEST_F(Calsat32Test, PollsInsideAHandlerRaiseOnlyForANewName) {
    PublishCalsat("FO-29", "-10");
    auto link = MakeLink();
    link->SetInterval(10);
    int depth = 0;
    QStringList nested;
    link->OnChangeSatellite = [&](QObject*, const QString& satellite) {
        events << satellite;
        if (satellite != QLatin1String("FO-29"))
            return;
        // A modal box in the handler: polls go on inside it.
        ++depth;
        QTest::qWait(100);
        PublishCalsat("FO-29", "-20");
        QTest::qWait(100);
        EXPECT_EQ(link->RangeRate(), -20);
        PublishCalsat("AO-7", "-30");
        EXPECT_TRUE(WaitFor([&] { return events.size() == 2; }));
        --depth;
    };
    link->Open();
    ASSERT_TRUE(WaitFor([&] { return events.size() == 2 && depth == 0; }));
    EXPECT_EQ(events, (QStringList{QStringLiteral("FO-29"), QStringLiteral("AO-7")}));
    EXPECT_EQ(link->Satellite(), QStringLiteral("AO-7"));
}

TEST_F(Calsat32Test, NothingAfterClose) {
    PublishCalsat("FO-29", "-4500");
    auto link = MakeLink();
    link->SetInterval(10);
    link->Open();
    ASSERT_TRUE(WaitFor([&] { return events.size() == 1 && link->RangeRate() == -4500; }));

    link->Close();
    EXPECT_EQ(link->Satellite(), QString());
    EXPECT_EQ(link->RangeRate(), 0);
    EXPECT_TRUE(link->Active());
    EXPECT_EQ(link->Beacon().Frequency, 435795000u); // the plan stays

    PublishCalsat("AO-7", "100");
    QTest::qWait(60);
    link->Timer1Timer();
    EXPECT_EQ(events.size(), 1);
    EXPECT_EQ(link->RangeRate(), 0);
}

TEST_F(Calsat32Test, HandlerThatClosesTheLinkLeavesItClosed) {
    PublishCalsat("FO-29", "-4500");
    auto link = MakeLink();
    link->OnChangeSatellite = [&](QObject*, const QString&) { link->Close(); };
    link->Open();
    link->Timer1Timer();
    EXPECT_EQ(link->Satellite(), QString());
    EXPECT_EQ(link->RangeRate(), 0);
}

TEST_F(Calsat32Test, IntervalSetsThePollPeriodAndZeroStopsPolling) {
    PublishCalsat("FO-29", "-4500");
    auto link = MakeLink();
    EXPECT_EQ(link->Interval(), 1000);
    link->Open();
    link->SetInterval(0);
    QTest::qWait(60);
    EXPECT_TRUE(events.isEmpty());
    link->SetInterval(10);
    EXPECT_EQ(link->Interval(), 10);
    EXPECT_TRUE(WaitFor([&] { return events.size() == 1; }));
}

} // namespace
