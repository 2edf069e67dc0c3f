// The tracking link on a real registry file and a real catalogue: what Open reads and shows,
// one event per change of name, the range rate in the user's format, errors in a poll, polls
// inside a handler's message box, and silence after Close.

#include "Calsat32.h"
#include "Errors.h"
#include "ExecutableFile.h"
#include "MessageRecorder.h"
#include "TempFolder.h"
#include "TrackingFiles.h"

#include "MonotonicClock.h"

#include <QDateTime>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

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

// The tracking values under `key`, alone in the registry file.
void Publish(const QByteArray& key, const QByteArray& satellite, const QByteArray& rangeRate) {
    WriteRegistryFile("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" + key +
                      "]\r\n\"Satellite\"=\"" + satellite + "\"\r\n\"RangeRate\"=\"" + rangeRate +
                      "\"\r\n");
}

class Calsat32Test : public ::testing::Test {
protected:
    Calsat32Test() {
        folder.Write(QStringLiteral("Satellite.xml"), CatalogueXml(Catalogue));
        folder.Write(QStringLiteral("velmora.xml"), SettingsWithRegKey("Software\\CALSAT32"));
    }

    // A link with both events recorded as "change FO-29" / "error XX-1 1" / "error BAD 2: <the
    // link's LoadProblem>"; the plan and range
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
            const QString problem = l->LoadProblem();
            events << QStringLiteral("error %1 %2").arg(satellite).arg(error) +
                          (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem);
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
    const QByteArray withoutApp = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n</root>\n";
    folder.Write(QStringLiteral("velmora.xml"), withoutApp);
    PublishCalsat("FO-29");
    auto link = MakeLink();
    link->Open();
    EXPECT_TRUE(link->Active());
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(folder.Read(QStringLiteral("velmora.xml")), withoutApp);
}

// Without a stored key the link reads CALSAT32's own, where every publisher Velmora ships
// writes; a stored key, the empty one (HKEY_CURRENT_USER itself) included, is read as stored.
TEST_F(Calsat32Test, ReadsTheStoredKeyOrCalsatsOwn) {
    const struct {
        const char* Stored; // null: no "/App/RegKey"
        const char* PublishedUnder;
        const char* Reads;
        bool Seen;
    } cases[] = {
        {nullptr, "Software\\CALSAT32", "Software\\CALSAT32", true},
        {"", "Software\\CALSAT32", "", false},
        {"Software\\CALSAT32", "Software\\CALSAT32", "Software\\CALSAT32", true},
        {"Software\\Orbitron", "Software\\Orbitron", "Software\\Orbitron", true},
        {"Software\\Orbitron", "Software\\CALSAT32", "Software\\Orbitron", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored ? c.Stored : "(none)");
        folder.Write(QStringLiteral("velmora.xml"),
                     c.Stored ? SettingsWithRegKey(c.Stored)
                              : CatalogueXml("\t<Main><Left Type=\"9\">5</Left></Main>\n"));
        Publish(c.PublishedUnder, "FO-29", "-4500");
        events.clear();
        auto link = MakeLink();
        link->Open();
        link->Timer1Timer();
        EXPECT_EQ(link->TrackingKey(), QString::fromLatin1(c.Reads));
        EXPECT_EQ(events, c.Seen ? QStringList{QStringLiteral("change FO-29")} : QStringList());
        EXPECT_EQ(link->ValuesRead(), c.Seen);
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

// On a new installation the key does not exist until a publisher first runs: the link waits for
// it without a word and takes the values up at the first poll after it appears.
TEST_F(Calsat32Test, KeyNotThereYetIsAwaitedAndReadOnceItAppears) {
    const struct {
        const char* What;
        QByteArray RegistryFile; // null: none
    } cases[] = {
        {"no registry file at all", QByteArray()},
        {"a registry file without the key",
         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine]\r\n"
         "\"Version\"=\"win10\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(RegistryFileName());
        if (!c.RegistryFile.isNull())
            WriteRegistryFile(c.RegistryFile);
        events.clear();
        auto link = MakeLink();
        link->SetInterval(10);
        link->Open();
        EXPECT_TRUE(messages.Messages().isEmpty());
        EXPECT_TRUE(link->Active());
        EXPECT_FALSE(link->KeyFound());
        QTest::qWait(60);
        EXPECT_TRUE(events.isEmpty());
        EXPECT_FALSE(link->ValuesRead());

        PublishCalsat("FO-29", "-4500");
        ASSERT_TRUE(WaitFor([&] { return link->RangeRate() == -4500; }));
        EXPECT_EQ(events, QStringList{QStringLiteral("change FO-29")});
        EXPECT_TRUE(link->KeyFound());
        EXPECT_TRUE(link->ValuesRead());
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

// Options changes the key: a second Open reads the key stored now, from its next poll.
TEST_F(Calsat32Test, SecondOpenReadsTheKeyStoredNow) {
    WriteRegistryFile("Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
                      "\"Satellite\"=\"FO-29\"\r\n\"RangeRate\"=\"-4500\"\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Empty]\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Orbitron]\r\n"
                      "\"Satellite\"=\"AO-7\"\r\n\"RangeRate\"=\"100\"\r\n");
    auto link = MakeLink();
    link->Open();
    link->Timer1Timer();
    ASSERT_EQ(link->Satellite(), QStringLiteral("FO-29"));

    // Each step: the key stored, then what one poll shows.
    const struct {
        const char* Stored;
        const char* Satellite;
        double RangeRate;
        bool ValuesRead;
    } steps[] = {
        {"Software\\Orbitron", "AO-7", 100, true},
        {"Software\\Orbitron", "AO-7", 100, true}, // the same key again: nothing new
        {"Software\\Empty", "", 0, false},         // a key without values: nothing tracked
        {"Software\\Missing", "", 0, false},
        {"Software\\CALSAT32", "FO-29", -4500, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Stored);
        folder.Write(QStringLiteral("velmora.xml"), SettingsWithRegKey(step.Stored));
        link->Open();
        link->Timer1Timer();
        EXPECT_EQ(link->TrackingKey(), QString::fromLatin1(step.Stored));
        EXPECT_EQ(link->Satellite(), QString::fromLatin1(step.Satellite));
        EXPECT_EQ(link->RangeRate(), step.RangeRate);
        EXPECT_EQ(link->ValuesRead(), step.ValuesRead);
    }
    EXPECT_EQ(events, (QStringList{QStringLiteral("change FO-29"), QStringLiteral("change AO-7"),
                                   QStringLiteral("change "), QStringLiteral("change FO-29")}));
    EXPECT_TRUE(messages.Messages().isEmpty());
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
        {"BAD",
         {QStringLiteral("error BAD 2: <Downlink> of BAD holds \"y\", not a range of whole "
                         "kilohertz from 0 to 40000000 such as 145900-146000 or 145900")}},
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

// The registry file has one write time for all it holds. A range rate is dated by the write that
// changed its text (or the name's): a rewrite of the same values, or another key written beside
// them, is no new sample. A write time ahead of this machine's clock is dated by the poll.
TEST_F(Calsat32Test, RangeRateIsDatedByTheWriteThatChangedIt) {
    struct Write {
        const char* Satellite;
        const char* RangeRate;
        const char* Other;  // a value of another key in the same file
        int64_t WrittenAgo; // ms before the poll; negative: ahead of this machine's clock
    };
    const struct {
        const char* What;
        std::vector<Write> Writes; // one poll after each
        int Dated;                 // the write whose time RangeRate carries at the end
        bool ByPoll;               // dated by the poll that read that write
    } cases[] = {
        {"a new value", {{"FO-29", "-100", "a", 3000}, {"FO-29", "-30", "a", 2000}}, 1, false},
        {"the same value rewritten",
         {{"FO-29", "-100", "a", 4000},
          {"FO-29", "-30", "a", 3000},
          {"FO-29", "-30", "a", 2000},
          {"FO-29", "-30", "a", 1000}},
         1,
         false},
        {"another key written beside it",
         {{"FO-29", "-30", "a", 3000}, {"FO-29", "-30", "b", 1000}},
         0,
         false},
        {"a new name with the same value",
         {{"FO-29", "-30", "a", 3000}, {"AO-7", "-30", "a", 1000}},
         1,
         false},
        {"written ahead of this clock", {{"FO-29", "-30", "a", -60000}}, 0, true},
        {"rewritten ahead of this clock",
         {{"FO-29", "-100", "a", 3000},
          {"FO-29", "-30", "a", -60000},
          {"FO-29", "-30", "b", -61000}},
         1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto link = MakeLink();
        link->Open();
        std::vector<int64_t> writtenAt, polledFrom, polledTo;
        for (const Write& w : c.Writes) {
            // Polls a few milliseconds apart, so that each has a time of its own.
            QThread::msleep(5);
            WriteRegistryFile("Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Satellite\"=\"" +
                              QByteArray(w.Satellite) + "\"\r\n\"RangeRate\"=\"" +
                              QByteArray(w.RangeRate) +
                              "\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Value\"=\"" +
                              QByteArray(w.Other) + "\"\r\n");
            const int64_t wall = QDateTime::currentMSecsSinceEpoch() - w.WrittenAgo;
            const timespec times[2] = {{wall / 1000, (wall % 1000) * 1000000},
                                       {wall / 1000, (wall % 1000) * 1000000}};
            ASSERT_EQ(
                ::utimensat(AT_FDCWD, QFile::encodeName(RegistryFileName()).constData(), times, 0),
                0);
            writtenAt.push_back(MonotonicMsOfWallClock(wall));
            polledFrom.push_back(MonotonicMs());
            link->Timer1Timer();
            polledTo.push_back(MonotonicMs());
        }
        EXPECT_EQ(link->RangeRate(), QByteArray(c.Writes.back().RangeRate).toDouble());
        if (c.ByPoll) {
            EXPECT_GE(link->RangeRateTime(), polledFrom[c.Dated]);
            EXPECT_LE(link->RangeRateTime(), polledTo[c.Dated]);
        } else {
            // Wall clock to monotonic, converted twice: a few milliseconds apart at most.
            EXPECT_NEAR(link->RangeRateTime(), writtenAt[c.Dated], 50);
        }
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
