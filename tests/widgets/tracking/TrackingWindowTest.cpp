// The Tracking window over a folder of downloaded elements, a catalogue and a saved station,
// on a fixed clock: the coming-passes table, the satellites up, the filters, the status line,
// what is missing, and the window's place.

#include "Calsat32.h"
#include "DopplerShift.h"
#include "ElementFixtures.h"
#include "ElementFolder.h"
#include "Locator.h"
#include "RegistryKey.h"
#include "Sgp4.h"
#include "TMessageArea.h"
#include "TTrackingWindow.h"
#include "TempFolder.h"
#include "TrackerSettings.h"
#include "TrackingKey.h"
#include "TrackingValues.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

constexpr double Epoch = 1797249600.0; // 2026-12-14 12:00 UTC, the sets' epoch

Station Home() {
    return ParseStationPosition(QStringLiteral("JO02ab,30")).Observer();
}

class TrackingWindowTest : public ::testing::Test {
protected:
    TempFolder Folder;
    double Clock = Epoch;

    void SetUp() override {
        Folder.Write(QStringLiteral("elements/amsat.txt"),
                     ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, 0) +
                         ShiftedElementSetText({"RS-44", 44909, 348.5}, 120) +
                         ShiftedElementSetText({"NOT IN CATALOGUE", 40000, 348.5}, 240));
        Folder.Write(QStringLiteral("Satellite.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Satellite>\n"
                     "  <FO-29><Norad>24278</Norad></FO-29>\n"
                     "  <RS-44><Beacon><Frequency>435610</Frequency></Beacon></RS-44>\n"
                     "</Satellite>\n");
        TrackerSettings(Folder.File(QStringLiteral("tracker.xml")))
            .SetStation(ParseStationPosition(QStringLiteral("JO02ab,30")));
    }

    TrackingSources Sources() const {
        return {Folder.File(QStringLiteral("elements")),
                Folder.File(QStringLiteral("Satellite.xml")),
                Folder.File(QStringLiteral("tracker.xml"))};
    }

    // A window whose first table is shown.
    std::unique_ptr<TTrackingWindow> MakeWindow() {
        auto window = std::make_unique<TTrackingWindow>(Sources(), Folder.SettingsFile(), nullptr,
                                                        [this] { return Clock; });
        WaitForTable(*window);
        return window;
    }
    static void WaitForTable(TTrackingWindow& window) {
        QSignalSpy shown(&window, &TTrackingWindow::PassesShown);
        EXPECT_TRUE(shown.wait(20000));
    }

    static QStringList Column(const TTrackingWindow& window, int column) {
        const auto* table = window.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, column)->text();
        return texts;
    }
    static void Pick(TTrackingWindow& window, const QString& satellite) {
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
        const int row = Column(window, 0).indexOf(satellite);
        ASSERT_GE(row, 0) << satellite.toStdString();
        table->setCurrentCell(row, 0);
    }
    static QPushButton* Button(const TTrackingWindow& window, const char* name) {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The range rate at `unix` of the set of `number`, as the key carries it.
    double RangeRateAt(int number, double unix) const {
        const ElementFile file =
            ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
        return RangeRateText(
                   Observe(Sgp4(*file.Find(QString(), number)), Home(), unix).RangeRateMps)
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }
    // The text of a label or of a message area.
    static QString Label(const TTrackingWindow& window, const char* name) {
        if (const auto* area = window.findChild<TMessageArea*>(QString::fromLatin1(name)))
            return area->Text();
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // The next pass the pass search finds for the set of `number` in the folder.
    SatellitePass NextPass(int number, double from) const {
        const ElementFile file =
            ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
        return SearchPasses(Sgp4(*file.Find(QString(), number)), Home(), from, from + 86400)
            .Passes.front();
    }
};

} // namespace

TEST_F(TrackingWindowTest, ListsTheCatalogueSatellitesByAosWithTheStationAndElementsBelow) {
    auto window = MakeWindow();
    const SatellitePass fo29 = NextPass(24278, Epoch);
    const SatellitePass rs44 = NextPass(44909, Epoch);
    const QStringList order =
        fo29.AosUnix < rs44.AosUnix ? QStringList{"FO-29", "RS-44"} : QStringList{"RS-44", "FO-29"};
    EXPECT_EQ(Column(*window, 0), order);
    const SatellitePass& first = order[0] == "FO-29" ? fo29 : rs44;
    EXPECT_EQ(Column(*window, 2)[0],
              QStringLiteral("%1°").arg(first.HighestElevationDeg, 0, 'f', 0));
    // Nobody is up at the epoch: no look angles.
    EXPECT_EQ(Column(*window, 4), (QStringList{QString(), QString()}));

    EXPECT_EQ(Label(*window, "lblStation"),
              QStringLiteral("Station: ") +
                  ParseStationPosition(QStringLiteral("JO02ab,30")).Text());
    EXPECT_TRUE(Label(*window, "lblStation").contains(QStringLiteral("(JO02ab)")));
    // The age on the system clock, not on the window's (as "velmora --start" replays a pass).
    const QString shown = Label(*window, "lblElements");
    const QString aged = QStringLiteral("Elements: 3 sets, the oldest used %1 old");
    EXPECT_TRUE(shown == aged.arg(AgeText(SystemTrackingNow() - Epoch)) ||
                shown == aged.arg(AgeText(SystemTrackingNow() - 60 - Epoch)))
        << shown.toStdString();
    EXPECT_TRUE(Label(*window, "lblProblems").isEmpty());
}

TEST_F(TrackingWindowTest, ASatelliteUpIsHighlightedWithItsLookAnglesAndCountdownsRunUnderAnHour) {
    const SatellitePass rs44 = NextPass(44909, Epoch);
    Clock = rs44.AosUnix + 120;
    auto window = MakeWindow();
    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
    ASSERT_GE(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("RS-44"));
    EXPECT_TRUE(table->item(0, 1)->text().endsWith(QStringLiteral(" (up)")));
    EXPECT_NE(table->item(0, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(table->item(1, 0)->background().style(), Qt::NoBrush);
    const LookAngles now =
        Observe(Sgp4(*ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")))
                          .Find(QString(), 44909)),
                Home(), Clock);
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("%1°").arg(now.AzimuthDeg, 0, 'f', 1));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("%1°").arg(now.ElevationDeg, 0, 'f', 1));

    // Ten minutes and five seconds before the other satellite's AOS, its countdown shows.
    const SatellitePass other = NextPass(24278, Clock);
    Clock = other.AosUnix - 605;
    window->Refresh();
    WaitForTable(*window);
    const int row = Column(*window, 0).indexOf(QStringLiteral("FO-29"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(Column(*window, 1)[row].endsWith(QStringLiteral(" (in 10:05)")))
        << Column(*window, 1)[row].toStdString();
}

// The details show the corrections tuning applies, from the engine's own arithmetic: on a
// satellite coming closer the uplink is sent lower and the downlink heard higher.
TEST_F(TrackingWindowTest, DetailsShowTheCorrectionsTuningAppliesAtThePlansCentres) {
    Folder.Write(QStringLiteral("Satellite.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Satellite>\n"
                 "  <RS-44><Norad>44909</Norad><Transponder><Uplink>145935-145995</Uplink>"
                 "<Downlink>435670-435610</Downlink><Mode>LSB/USB</Mode></Transponder></RS-44>\n"
                 "  <FO-29><Norad>24278</Norad></FO-29>\n"
                 "</Satellite>\n");
    const SatellitePass rs44 = NextPass(44909, Epoch);
    Clock = rs44.AosUnix + 60;
    auto window = MakeWindow();
    Pick(*window, QStringLiteral("RS-44"));
    const double rate =
        Observe(Sgp4(*ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")))
                          .Find(QString(), 44909)),
                Home(), Clock)
            .RangeRateMps;
    ASSERT_LT(rate, -1000); // approaching
    const int32_t up = CalcDoppler(145965000, rate);
    const int32_t down = CalcDoppler(435640000, rate);
    ASSERT_LT(up, 0);
    ASSERT_LT(down, 0);
    const auto khz = [](int32_t magnitude) {
        return QStringLiteral("%1.%2 kHz")
            .arg(magnitude / 1000)
            .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    };
    EXPECT_EQ(Label(*window, "lblUplinkDoppler"),
              QStringLiteral("\u2212") + khz(-up) + QStringLiteral(" at 145.965 MHz"));
    EXPECT_EQ(Label(*window, "lblDownlinkDoppler"),
              QStringLiteral("+") + khz(-down) + QStringLiteral(" at 435.640 MHz"));
    // Captioned as what they are, beside their values.
    QStringList captions;
    for (const QLabel* label : window->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("TX correction")));
    EXPECT_TRUE(captions.contains(QStringLiteral("RX correction")));

    // No frequencies in the plan, no correction.
    Pick(*window, QStringLiteral("FO-29"));
    EXPECT_EQ(Label(*window, "lblUplinkDoppler"), QStringLiteral("no uplink in its plan"));
    EXPECT_EQ(Label(*window, "lblDownlinkDoppler"), QStringLiteral("no downlink in its plan"));
}

TEST_F(TrackingWindowTest, FiltersChangeWhichSatellitesAreListed) {
    auto window = MakeWindow();
    auto* only = window->findChild<QCheckBox*>(QStringLiteral("chkOnlyCatalogue"));
    auto* hours = window->findChild<QSpinBox*>(QStringLiteral("spnHours"));
    auto* elevation = window->findChild<QSpinBox*>(QStringLiteral("spnMinElevation"));
    EXPECT_EQ(hours->value(), 24);
    EXPECT_EQ(elevation->value(), 0);

    only->setChecked(false);
    WaitForTable(*window);
    QStringList all = Column(*window, 0);
    all.sort();
    EXPECT_EQ(all, (QStringList{"FO-29", "NOT IN CATALOGUE", "RS-44"}));

    // No pass of this orbit reaches 89° over the station within a day.
    elevation->setValue(89);
    WaitForTable(*window);
    EXPECT_TRUE(Column(*window, 0).isEmpty());
}

TEST_F(TrackingWindowTest, WhatCannotBeReadIsSaidAndTheRestIsShown) {
    const struct {
        const char* Label;
        const char* Remove;
        const char* Said;
    } cases[] = {{"no station", "tracker.xml", "no saved station"},
                 {"no elements", "elements/amsat.txt", "no downloaded element file"},
                 {"no catalogue", "Satellite.xml", "no satellite catalogue"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        SetUp();
        ASSERT_TRUE(QFile::remove(Folder.File(QString::fromLatin1(c.Remove))));
        auto window = MakeWindow();
        EXPECT_TRUE(Label(*window, "lblProblems").contains(QString::fromLatin1(c.Said)))
            << Label(*window, "lblProblems").toStdString();
        EXPECT_TRUE(Column(*window, 0).isEmpty());
    }
}

TEST_F(TrackingWindowTest, ItsPlaceIsKeptInTheSettingsFile) {
    {
        auto window = MakeWindow();
        window->show();
        window->setGeometry(120, 140, 700, 540);
        window->close();
    }
    auto window = MakeWindow();
    EXPECT_EQ(window->size(), QSize(700, 540));
    window->show();
    EXPECT_EQ(window->geometry().topLeft(), QPoint(120, 140));
}

TEST_F(TrackingWindowTest, FollowPublishesOnceASecondForTheLinkAndStopLeavesTheLastValues) {
    WriteTrackingKey(Folder.SettingsFile(), DefaultTrackingKey());
    Clock = NextPass(44909, Epoch).AosUnix + 120;
    auto window = MakeWindow();
    Pick(*window, QStringLiteral("RS-44"));
    EXPECT_FALSE(Button(*window, "btnStop")->isEnabled());
    Button(*window, "btnFollow")->click();
    EXPECT_EQ(window->Followed(), QStringLiteral("RS-44"));
    EXPECT_TRUE(Button(*window, "btnStop")->isEnabled());

    TCalsat32 link(nullptr);
    link.Open();
    link.Timer1Timer();
    EXPECT_EQ(link.Satellite(), QStringLiteral("RS-44"));
    EXPECT_DOUBLE_EQ(link.RangeRate(), RangeRateAt(44909, Clock));

    // A second later on the clock, the next sample is written.
    Clock += 1;
    const double next = RangeRateAt(44909, Clock);
    ASSERT_NE(next, link.RangeRate());
    for (int i = 0; i < 50 && link.RangeRate() != next; ++i) {
        QTest::qWait(100);
        link.Timer1Timer();
    }
    EXPECT_DOUBLE_EQ(link.RangeRate(), next);

    Button(*window, "btnStop")->click();
    EXPECT_TRUE(window->Followed().isEmpty());
    Clock += 1;
    QTest::qWait(600);
    link.Timer1Timer();
    EXPECT_DOUBLE_EQ(link.RangeRate(), next);
    EXPECT_EQ(link.Satellite(), QStringLiteral("RS-44"));
}

TEST_F(TrackingWindowTest, OnlyCatalogueSatellitesCanBeFollowed) {
    auto window = MakeWindow();
    window->findChild<QCheckBox*>(QStringLiteral("chkOnlyCatalogue"))->setChecked(false);
    WaitForTable(*window);
    const struct {
        const char* Satellite;
        bool Followable;
    } cases[] = {{"FO-29", true}, {"NOT IN CATALOGUE", false}, {"RS-44", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Satellite);
        Pick(*window, QString::fromLatin1(c.Satellite));
        EXPECT_EQ(Button(*window, "btnFollow")->isEnabled(), c.Followable);
        window->Follow();
        EXPECT_EQ(window->Followed(), c.Followable ? QString::fromLatin1(c.Satellite) : QString());
        window->StopFollowing();
    }
}

TEST_F(TrackingWindowTest, AnotherWriterOnTheKeyStopsFollowWithOneNote) {
    WriteTrackingKey(Folder.SettingsFile(), DefaultTrackingKey());
    auto window = MakeWindow();
    Pick(*window, QStringLiteral("FO-29"));
    Button(*window, "btnFollow")->click();
    ASSERT_EQ(window->Followed(), QStringLiteral("FO-29"));

    // The terminal tracker starts on the same key.
    PublishTrackingValues(RegistryFileName(), DefaultTrackingKey(), QStringLiteral("AO-7"), 12.5);
    Clock += 1;
    for (int i = 0; i < 50 && !window->Followed().isEmpty(); ++i)
        QTest::qWait(100);
    EXPECT_TRUE(window->Followed().isEmpty());
    const QString note = Label(*window, "lblFollow");
    EXPECT_TRUE(note.contains(QStringLiteral("Another tracking program"))) << note.toStdString();

    // The other program's values stand.
    Clock += 1;
    QTest::qWait(400);
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(DefaultTrackingKey()));
    EXPECT_EQ(key.ReadString(QStringLiteral("Satellite")), QStringLiteral("AO-7"));
    EXPECT_EQ(Label(*window, "lblFollow"), note);
}

TEST_F(TrackingWindowTest, AutomaticFollowsTheTickedSatellitesPassAfterPass) {
    const SatellitePass rs44 = NextPass(44909, Epoch);
    const SatellitePass fo29 = NextPass(24278, rs44.LosUnix);
    ASSERT_GT(fo29.AosUnix, rs44.LosUnix);
    Clock = rs44.AosUnix + 60;
    auto window = MakeWindow();
    QSignalSpy switches(window.get(), &TTrackingWindow::AutomaticSwitched);
    window->SetTicked(QStringLiteral("RS-44"), true);
    window->SetTicked(QStringLiteral("FO-29"), true);
    window->SetAutomatic(true);
    EXPECT_EQ(window->Followed(), QStringLiteral("RS-44"));

    // After RS-44's LOS, the table is searched again and FO-29, next to rise, is followed.
    Clock = rs44.LosUnix + 5;
    for (int i = 0; i < 100 && window->Followed() != QStringLiteral("FO-29"); ++i)
        QTest::qWait(50);
    EXPECT_EQ(window->Followed(), QStringLiteral("FO-29"));
    ASSERT_EQ(switches.size(), 2);
    EXPECT_EQ(switches[1][0].toString(), QStringLiteral("FO-29"));
    EXPECT_EQ(Label(*window, "lblAutomatic").count(QStringLiteral("Automatic switched to")), 2);

    // FO-29 unticked before its AOS: the next ticked satellite to rise.
    window->Refresh();
    WaitForTable(*window);
    window->SetTicked(QStringLiteral("FO-29"), false);
    EXPECT_EQ(window->Followed(), QStringLiteral("RS-44"));
    EXPECT_EQ(switches.size(), 3);
}

TEST_F(TrackingWindowTest, AFilterChangedInTheMiddleOfAPassNeverSwitchesAutomatic) {
    // An FO-29 pass that a higher Minimum elevation drops from the table, with RS-44 rising
    // above that elevation before FO-29 does again.
    const ElementFile file = ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
    const Sgp4 fo29(*file.Find(QString(), 24278));
    const Sgp4 rs44(*file.Find(QString(), 44909));
    std::optional<SatellitePass> low;
    int raised = 0;
    for (const SatellitePass& pass : FindPasses(fo29, Home(), Epoch, Epoch + 86400)) {
        const int above = int(std::floor(pass.HighestElevationDeg)) + 1;
        const auto next = [&](const Sgp4& model) {
            const auto passes =
                FindPasses(model, Home(), pass.HighestUnix, pass.HighestUnix + 86400, above);
            return passes.empty() ? 1e300 : passes.front().AosUnix;
        };
        if (above <= 80 && pass.AosUnix > Epoch + 600 && next(rs44) < next(fo29)) {
            low = pass;
            raised = above;
            break;
        }
    }
    ASSERT_TRUE(low) << "no such pass in the fixture's day";

    const struct {
        const char* Label;
        double Now;             // when Minimum elevation is raised
        const char* AfterRaise; // followed at once
    } cases[] = {
        {"in the middle of FO-29's pass: kept to its LOS", low->HighestUnix, "FO-29"},
        {"before FO-29's AOS: the new filters choose", low->AosUnix - 120, "RS-44"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Clock = c.Now;
        auto window = MakeWindow();
        window->SetTicked(QStringLiteral("RS-44"), true);
        window->SetTicked(QStringLiteral("FO-29"), true);
        window->SetAutomatic(true);
        ASSERT_EQ(window->Followed(), QStringLiteral("FO-29"));
        QSignalSpy switches(window.get(), &TTrackingWindow::AutomaticSwitched);

        window->findChild<QSpinBox*>(QStringLiteral("spnMinElevation"))->setValue(raised);
        WaitForTable(*window);
        // The table is the new filters' (FO-29's pass under way is not in it) ...
        ASSERT_FALSE(Column(*window, 0).isEmpty());
        EXPECT_EQ(Column(*window, 0).front(), QStringLiteral("RS-44"));
        // ... and a few seconds on, Automatic has followed what the row says.
        Clock += 3;
        QTest::qWait(1500);
        EXPECT_EQ(window->Followed(), QString::fromLatin1(c.AfterRaise));
        EXPECT_EQ(switches.size(), c.AfterRaise == std::string("FO-29") ? 0 : 1);

        // At FO-29's LOS, the passes still to come are those of the new filters.
        Clock = low->LosUnix + 5;
        for (int i = 0; i < 100 && window->Followed() != QStringLiteral("RS-44"); ++i)
            QTest::qWait(50);
        EXPECT_EQ(window->Followed(), QStringLiteral("RS-44"));
    }
}

namespace {

// A pass search that the test holds up until it lets it go, counting the searches that run at
// once and keeping what each was asked.
class HeldSearch {
public:
    TTrackingWindow::PassesSearch Function() {
        return [this](const TrackingSources& sources, const ComingPassesQuery& query,
                      ElementFolderCache* cache) {
            {
                std::unique_lock<std::mutex> lock(FMutex);
                const int index = int(FQueries.size());
                FQueries.push_back(query);
                FMaxRunning = std::max(FMaxRunning, ++FRunning);
                FReleasedChanged.wait(lock, [&] { return FReleased > index; });
            }
            ComingPassesReading reading = ReadComingPasses(sources, query, cache);
            reading.Problems << QStringLiteral("searched above %1°").arg(query.MinElevationDeg);
            std::lock_guard<std::mutex> lock(FMutex);
            --FRunning;
            return reading;
        };
    }
    void Release(int searches) {
        std::lock_guard<std::mutex> lock(FMutex);
        FReleased += searches;
        FReleasedChanged.notify_all();
    }
    int Started() {
        std::lock_guard<std::mutex> lock(FMutex);
        return int(FQueries.size());
    }
    // Waits, with the events going on, until `count` searches have started.
    bool WaitStarted(int count) {
        for (int i = 0; i < 400 && Started() < count; ++i)
            QTest::qWait(50);
        return Started() >= count;
    }
    ComingPassesQuery Query(int index) {
        std::lock_guard<std::mutex> lock(FMutex);
        return FQueries.at(size_t(index));
    }
    int MaxRunning() {
        std::lock_guard<std::mutex> lock(FMutex);
        return FMaxRunning;
    }

private:
    std::mutex FMutex;
    std::condition_variable FReleasedChanged;
    std::vector<ComingPassesQuery> FQueries;
    int FReleased = 0;
    int FRunning = 0;
    int FMaxRunning = 0;
};

} // namespace

TEST_F(TrackingWindowTest, OneSearchAtATimeAndTheRefreshAskedMeanwhileRunsOnceWithTheNewestInputs) {
    HeldSearch held;
    auto window = std::make_unique<TTrackingWindow>(
        Sources(), Folder.SettingsFile(), nullptr, [this] { return Clock; }, held.Function());
    // Let go before the window waits for its search, however the test ends.
    struct ReleaseAll {
        HeldSearch& Held;
        ~ReleaseAll() { Held.Release(1 << 20); }
    } releaseAll{held};
    ASSERT_TRUE(held.WaitStarted(1));
    QSignalSpy shown(window.get(), &TTrackingWindow::PassesShown);

    // While the first search is held: refreshes by hand, by each filter, and the clock's ticks.
    auto* elevation = window->findChild<QSpinBox*>(QStringLiteral("spnMinElevation"));
    auto* hours = window->findChild<QSpinBox*>(QStringLiteral("spnHours"));
    for (int i = 1; i <= 10; ++i) {
        window->Refresh();
        elevation->setValue(i);
        Clock += 1;
        QTest::qWait(20);
    }
    hours->setValue(12);
    QTest::qWait(1500);
    EXPECT_EQ(held.Started(), 1);

    // The first ends: its answer is to inputs changed since, so it is not shown, and one search
    // runs after it with what the window holds now.
    held.Release(1);
    ASSERT_TRUE(held.WaitStarted(2));
    EXPECT_EQ(shown.size(), 0);
    const ComingPassesQuery second = held.Query(1);
    EXPECT_EQ(second.MinElevationDeg, 10);
    EXPECT_EQ(second.Hours, 12);
    EXPECT_EQ(second.FromUnix, Clock);

    held.Release(1);
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_TRUE(Label(*window, "lblProblems").contains(QStringLiteral("searched above 10°")))
        << Label(*window, "lblProblems").toStdString();
    QTest::qWait(1500);
    EXPECT_EQ(held.Started(), 2);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(held.MaxRunning(), 1);
}

TEST_F(TrackingWindowTest, NoMessageGrowsTheWindowOrPushesItsButtonsAway) {
    // An element file with CR-only line ends, such as a message may quote whole.
    QByteArray crOnly;
    for (int i = 0; i < 300; ++i)
        crOnly += ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, i)
                      .replace("\r\n", "\n")
                      .replace('\n', '\r');
    const QString spaceless = QStringLiteral("x").repeated(50000);
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1 of a long message").arg(i);
    const struct {
        const char* Label;
        const char* Area;
        QString Text; // empty: the window's own words about the file below
        QByteArray ElementFile;
    } cases[] = {
        {"the problems line, an element file with CR-only line ends", "lblProblems", {}, crOnly},
        {"the problems line, one word of 50,000 letters", "lblProblems", spaceless, {}},
        {"the problems line, 2,000 lines", "lblProblems", lines.join('\n'), {}},
        {"the follow line, one long word", "lblFollow", spaceless, {}},
        {"the update line, 2,000 lines", "lblUpdate", lines.join('\n'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        if (!c.ElementFile.isEmpty())
            Folder.Write(QStringLiteral("elements/amsat.txt"), c.ElementFile);
        auto window = MakeWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QSize before = window->size();
        auto* area = window->findChild<TMessageArea*>(QString::fromLatin1(c.Area));
        ASSERT_NE(area, nullptr);
        if (!c.Text.isEmpty()) {
            area->show();
            area->SetText(c.Text);
        }
        ASSERT_TRUE(area->isVisible());
        QTest::qWait(50);
        QCoreApplication::processEvents();

        EXPECT_EQ(window->size(), before);
        EXPECT_LT(window->minimumSizeHint().height(), 500);
        EXPECT_LT(window->minimumSizeHint().width(), 900);
        EXPECT_LE(area->height(), 5 * area->fontMetrics().lineSpacing() + 20);
        // The text is all there, to be scrolled and copied.
        EXPECT_TRUE(c.Text.isEmpty() || area->Text() == c.Text);
        for (const char* name : {"btnFollow", "btnStop", "btnStation", "btnUpdateElements"}) {
            const auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
            const QRect where(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(window->rect().contains(where)) << name;
            EXPECT_GT(button->height(), 10) << name;
        }
        Folder.Write(QStringLiteral("elements/amsat.txt"),
                     ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, 0));
    }
}
