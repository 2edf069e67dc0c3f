// The Tracking window over a folder of downloaded elements, a catalogue and a saved station,
// on a fixed clock: the coming-passes table, the satellites up, the filters, the status line,
// what is missing, and the window's place.

#include "Calsat32.h"
#include "DopplerShift.h"
#include "ElementFixtures.h"
#include "ElementFolder.h"
#include "Locator.h"
#include "OrbitInput.h"
#include "PassRowText.h"
#include "RegistryKey.h"
#include "SatnogsPlanSource.h"
#include "Sgp4.h"
#include "TMessageArea.h"
#include "TSkyPlot.h"
#include "TTrackingWindow.h"
#include "TempFolder.h"
#include "TrackerSettings.h"
#include "TrackingKey.h"
#include "TrackingValues.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

// Runs the tracking window against real files in a temporary folder and a clock set by hand, and
// compares what it shows with passes and look angles computed directly from the same element sets.
// Search results arrive while events are processed, so a test changes an input, waits for
// PassesShown and then reads the widgets. Assigning Clock moves the window's idea of now, but its
// timers still need real time, hence the polling loops. Tests of following read the published
// values back through TCalsat32 or the registry key, and one test replaces the search by
// HeldSearch to control when it ends.
constexpr double Epoch = 1797249600.0; // 2026-12-14 12:00 UTC, the sets' epoch

// Must stay the same position as the one SetUp saves, or the expected passes and angles would be
// computed for another place than the window's.
Station Home() {
    return ParseStationPosition(QStringLiteral("JO02ab,30")).Observer();
}

// Holds the files and the clock that the windows of a test work on. The helpers find widgets by
// object name, so renaming one in the window breaks them at run time and not at compile time.
class TrackingWindowTest : public ::testing::Test {
protected:
    TempFolder Folder;
    // The window reads this through a lambda that captures the fixture, so an assignment takes
    // effect at its next look at the time, without a call to the window.
    double Clock = Epoch;

    // Also called from within a test to put the files back. FO-29's entry carries the number of
    // its set, whose name differs; RS-44's has no number and shares the set's name; the third set
    // has no entry at all.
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

    // The order is that of the TrackingSources members: element folder, catalogue, tracker
    // settings.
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
        // The spy sees only what is emitted after this point, so call this straight after the
        // change, before any events are processed. Without a search under way it fails after 20
        // seconds.
        QSignalSpy shown(&window, &TTrackingWindow::PassesShown);
        EXPECT_TRUE(shown.wait(20000));
    }
    // After a change that may have started a search: until the table shows it.
    static void WaitForTableIfSearching(TTrackingWindow& window) {
        // The result of the wait is ignored on purpose: a tick or a picked row may start no
        // search, and then the 1.5 seconds simply pass.
        QSignalSpy shown(&window, &TTrackingWindow::PassesShown);
        shown.wait(1500);
    }

    // The columns read by the tests: 0 name, 1 AOS, 2 highest elevation, 3 duration, 4 and 5
    // azimuth at AOS and LOS, 6 and 7 azimuth and elevation now, 8 where the plan comes from.
    // Every row needs an item in the column asked for, since item() gives null for an empty cell.
    static QStringList Column(const TTrackingWindow& window, int column) {
        const auto* table = window.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, column)->text();
        return texts;
    }
    static void Pick(TTrackingWindow& window, const QString& satellite) {
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
        // The first row of the satellite; with later passes shown it can have several.
        const int row = Column(window, 0).indexOf(satellite);
        // A fatal assertion in a helper leaves just the helper: the test goes on with the old row
        // selected.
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
        // Message areas are tried first, then plain labels, so a test need not know which kind a
        // line is. A name that fits neither dereferences null.
        if (const auto* area = window.findChild<TMessageArea*>(QString::fromLatin1(name)))
            return area->Text();
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // The next pass the pass search finds for the set of `number` in the folder.
    SatellitePass NextPass(int number, double from) const {
        const ElementFile file =
            ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
        // Looks one day ahead and takes the first pass. The number must be in amsat.txt and have a
        // pass in that day, as neither is checked.
        return SearchPasses(Sgp4(*file.Find(QString(), number)), Home(), from, from + 86400)
            .Passes.front();
    }
};

} // namespace

TEST_F(TrackingWindowTest, ListsTheCatalogueSatellitesByAosWithTheStationAndElementsBelow) {
    auto window = MakeWindow();
    const SatellitePass fo29 = NextPass(24278, Epoch);
    const SatellitePass rs44 = NextPass(44909, Epoch);
    // The order is worked out from the passes and not written down, so changed fixture elements do
    // not break the test as long as both satellites still have a pass.
    const QStringList order =
        fo29.AosUnix < rs44.AosUnix ? QStringList{"FO-29", "RS-44"} : QStringList{"RS-44", "FO-29"};
    EXPECT_EQ(Column(*window, 0), order);
    const SatellitePass& first = order[0] == "FO-29" ? fo29 : rs44;
    // Zero decimals, so 41.6 reads as 42°.
    EXPECT_EQ(Column(*window, 2)[0],
              QStringLiteral("%1°").arg(first.HighestElevationDeg, 0, 'f', 0));
    // Nobody is up at the epoch: no look angles.
    EXPECT_EQ(Column(*window, 6), (QStringList{QString(), QString()}));

    EXPECT_EQ(Label(*window, "lblStation"),
              QStringLiteral("Station: ") +
                  ParseStationPosition(QStringLiteral("JO02ab,30")).Text());
    EXPECT_TRUE(Label(*window, "lblStation").contains(QStringLiteral("(JO02ab)")));
    // The age on the system clock, not on the window's (as "velmora --start" replays a pass).
    const QString shown = Label(*window, "lblElements");
    // Three sets are counted although two satellites are listed: the one missing from the
    // catalogue was read as well.
    const QString aged = QStringLiteral("Elements: 3 sets, the oldest used %1 old");
    // Two ages are accepted because the label was written a little before this check; if the text
    // turned over in between, the age of a minute earlier still matches.
    EXPECT_TRUE(shown == aged.arg(AgeText(SystemTrackingNow() - Epoch)) ||
                shown == aged.arg(AgeText(SystemTrackingNow() - 60 - Epoch)))
        << shown.toStdString();
    EXPECT_TRUE(Label(*window, "lblProblems").isEmpty());
}

TEST_F(TrackingWindowTest, ASatelliteUpIsHighlightedWithItsLookAnglesAndCountdownsRunUnderAnHour) {
    const SatellitePass rs44 = NextPass(44909, Epoch);
    // Two minutes into the pass, so RS-44 is up when the window makes its first table.
    Clock = rs44.AosUnix + 120;
    auto window = MakeWindow();
    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
    ASSERT_GE(table->rowCount(), 2);
    // A pass under way has its AOS behind it and so sorts before one still to come.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("RS-44"));
    EXPECT_TRUE(table->item(0, 1)->text().endsWith(QStringLiteral(" (up)")));
    // An item nobody has coloured has the style NoBrush, so this tells a highlighted row from a
    // plain one without fixing the colour.
    EXPECT_NE(table->item(0, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(table->item(1, 0)->background().style(), Qt::NoBrush);
    // Computed for the same Clock the window reads, which stands still, so the angles must agree
    // to the last shown digit.
    const LookAngles now =
        Observe(Sgp4(*ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")))
                          .Find(QString(), 44909)),
                Home(), Clock);
    EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("%1°").arg(now.AzimuthDeg, 0, 'f', 1));
    EXPECT_EQ(table->item(0, 7)->text(), QStringLiteral("%1°").arg(now.ElevationDeg, 0, 'f', 1));

    // Ten minutes and five seconds before the other satellite's AOS, its countdown shows.
    const SatellitePass other = NextPass(24278, Clock);
    // 605 seconds are 10 minutes and 5 seconds, shown as 10:05.
    Clock = other.AosUnix - 605;
    window->Refresh();
    WaitForTable(*window);
    // Looked up again, since the new search may have put the satellites in another order.
    const int row = Column(*window, 0).indexOf(QStringLiteral("FO-29"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(Column(*window, 1)[row].endsWith(QStringLiteral(" (in 10:05)")))
        << Column(*window, 1)[row].toStdString();
}

// The details show the corrections tuning applies, from the engine's own arithmetic: on a
// satellite coming closer the uplink is sent lower and the downlink heard higher.
TEST_F(TrackingWindowTest, DetailsShowTheCorrectionsTuningAppliesAtThePlansCentres) {
    // Written before the window exists, so its first search already reads this plan. The centres
    // follow from the ranges: (145935 + 145995) / 2 = 145965 kHz up and (435670 + 435610) / 2 =
    // 435640 kHz down.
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
    // In metres a second, negative while the distance shrinks. The margin makes sure the signs
    // below do not hang on a rate close to zero.
    ASSERT_LT(rate, -1000); // approaching
    const int32_t up = CalcDoppler(145965000, rate);
    const int32_t down = CalcDoppler(435640000, rate);
    // CalcDoppler gives a negative number for an approaching satellite on both links. The window
    // shows the uplink with that sign and the downlink with the opposite one, which is why both
    // magnitudes are negated below.
    ASSERT_LT(up, 0);
    ASSERT_LT(down, 0);
    // Takes a magnitude in hertz, not a signed value: 3204 becomes 3.204 kHz, and 45 becomes 0.045
    // kHz thanks to the padding to three digits.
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
    // Searched by their text among all labels of the window, so the captions need no object names.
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

    // Starts a new search, so the table has to be awaited before it is read.
    only->setChecked(false);
    WaitForTable(*window);
    QStringList all = Column(*window, 0);
    // Sorted by name because the AOS order is not what is tested here.
    all.sort();
    EXPECT_EQ(all, (QStringList{"FO-29", "NOT IN CATALOGUE", "RS-44"}));

    // No pass of this orbit reaches 89° over the station within a day.
    elevation->setValue(89);
    // PassesShown is expected for an empty table too; the wait would otherwise fail.
    WaitForTable(*window);
    EXPECT_TRUE(Column(*window, 0).isEmpty());
}

TEST_F(TrackingWindowTest, WhatCannotBeReadIsSaidAndTheRestIsShown) {
    // Each case takes away one of the three sources. The problem must be named, and no pass may be
    // listed without it.
    const struct {
        const char* Label;
        const char* Remove;
        const char* Said;
    } cases[] = {{"no station", "tracker.xml", "no saved station"},
                 {"no elements", "elements/amsat.txt", "no downloaded element file"},
                 {"no catalogue", "Satellite.xml", "no satellite catalogue"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // Writes all three files again, so that what the case before removed is back and just one
        // is missing at a time.
        SetUp();
        ASSERT_TRUE(QFile::remove(Folder.File(QString::fromLatin1(c.Remove))));
        // The wait inside also requires that a search which could not read its input still reports
        // a table.
        auto window = MakeWindow();
        EXPECT_TRUE(Label(*window, "lblProblems").contains(QString::fromLatin1(c.Said)))
            << Label(*window, "lblProblems").toStdString();
        EXPECT_TRUE(Column(*window, 0).isEmpty());
    }
}

// The inner block destroys the first window before the second is made, so the place can come only
// from the settings file.
TEST_F(TrackingWindowTest, ItsPlaceIsKeptInTheSettingsFile) {
    {
        auto window = MakeWindow();
        window->show();
        window->setGeometry(120, 140, 700, 540);
        window->close();
    }
    auto window = MakeWindow();
    // Checked before show(), so the size is known to be restored when the window is built.
    EXPECT_EQ(window->size(), QSize(700, 540));
    window->show();
    // geometry() leaves out the window frame, as setGeometry does; pos() would include it and
    // differ by the frame's width.
    EXPECT_EQ(window->geometry().topLeft(), QPoint(120, 140));
}

TEST_F(TrackingWindowTest, FollowPublishesOnceASecondForTheLinkAndStopLeavesTheLastValues) {
    // Has to be in the settings file before the window is built.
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
    // The timer's handler is called by hand, so the test decides when the link reads the key, and
    // no read happens in between.
    link.Timer1Timer();
    EXPECT_EQ(link.Satellite(), QStringLiteral("RS-44"));
    EXPECT_DOUBLE_EQ(link.RangeRate(), RangeRateAt(44909, Clock));

    // A second later on the clock, the next sample is written.
    Clock += 1;
    const double next = RangeRateAt(44909, Clock);
    // If two neighbouring samples rounded to the same text, the loop below would end at once and
    // prove nothing.
    ASSERT_NE(next, link.RangeRate());
    // Gives the window up to 5 seconds of real time: Clock moved in one step, but the window
    // notices it at a tick of its own.
    for (int i = 0; i < 50 && link.RangeRate() != next; ++i) {
        QTest::qWait(100);
        link.Timer1Timer();
    }
    EXPECT_DOUBLE_EQ(link.RangeRate(), next);

    Button(*window, "btnStop")->click();
    EXPECT_TRUE(window->Followed().isEmpty());
    // A new sample would be due now if Follow were still running, so the unchanged value shows
    // that Stop ended it.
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
    // Both ways in are tried: the button's state and a direct call of Follow(), which has to
    // refuse by itself because it does not pass through the button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Satellite);
        Pick(*window, QString::fromLatin1(c.Satellite));
        EXPECT_EQ(Button(*window, "btnFollow")->isEnabled(), c.Followable);
        window->Follow();
        EXPECT_EQ(window->Followed(), c.Followable ? QString::fromLatin1(c.Satellite) : QString());
        // Leaves nothing followed for the next case. It also runs where Follow was refused, so it
        // must do no harm then.
        window->StopFollowing();
    }
}

// SatNOGS DB's plans downloaded beside the elements: a satellite the catalogue does not list is
// listed, marked, ticked and followed under the name the link finds; FO-29, in both, stays
// Satellite.xml's; QO-100, above what tuning holds today, is not offered.
TEST_F(TrackingWindowTest, ImportedSatellitesAreListedMarkedAndFollowedUnderTheLinksName) {
    // STATION_DATA is a string literal set by the build and joined to the slash at compile time,
    // so the files are read from the source data and copied beside the elements.
    for (const char* name : {"satnogs-transmitters.json", "satnogs-satellites.json"}) {
        QFile file(QStringLiteral(STATION_DATA "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Folder.Write(QStringLiteral("elements/") + QString::fromLatin1(name), file.readAll());
    }
    // A second element file next to amsat.txt, as the whole folder is read. The sets are called
    // CAS-6 and ES'HAIL 2 while the table lists TO-108 and QO-100, so the numbers have to make the
    // match.
    Folder.Write(QStringLiteral("elements/more.txt"),
                 ShiftedElementSetText({"CAS-6", 44881, 348.5}, 180) +
                     ShiftedElementSetText({"ES'HAIL 2", 43700, 348.5}, 300));
    WriteTrackingKey(Folder.SettingsFile(), DefaultTrackingKey());
    auto window = MakeWindow();
    const QStringList names = Column(*window, 0);
    const QStringList plans = Column(*window, 8);
    // The row is tested first because indexOf gives -1 for a satellite that is not listed, and
    // at(-1) would abort the test.
    const auto planOf = [&](const char* satellite) {
        const int row = names.indexOf(QString::fromLatin1(satellite));
        return row < 0 ? QStringLiteral("<not listed>") : plans.at(row);
    };
    EXPECT_EQ(planOf("TO-108"), QStringLiteral("SatNOGS DB")) << names.join(", ").toStdString();
    EXPECT_EQ(planOf("FO-29"), QStringLiteral("Satellite.xml"));
    EXPECT_EQ(planOf("RS-44"), QStringLiteral("Satellite.xml"));
    // Both sources know FO-29; it must come out as one row, not one for each.
    EXPECT_EQ(names.count(QStringLiteral("FO-29")), 1);
    // ES'HAIL 2 by its number, its downlink above 4.29 GHz held whole.
    EXPECT_EQ(planOf("QO-100"), QStringLiteral("SatNOGS DB"));
    EXPECT_EQ(planOf("NOT IN CATALOGUE"), QStringLiteral("<not listed>"));

    auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
    EXPECT_TRUE(table->item(int(names.indexOf(QStringLiteral("TO-108"))), 0)->flags() &
                Qt::ItemIsUserCheckable);
    Pick(*window, QStringLiteral("TO-108"));
    ASSERT_TRUE(Button(*window, "btnFollow")->isEnabled());
    Button(*window, "btnFollow")->click();
    EXPECT_EQ(window->Followed(), QStringLiteral("TO-108"));

    // The link, as the program installs it, tunes what is published.
    TCalsat32 link(nullptr);
    // Set before Open(), so that the plans are in place when the first value is read.
    link.SetPlanSource(
        std::make_unique<SatnogsPlanSource>(Folder.File(QStringLiteral("elements"))));
    link.Open();
    link.Timer1Timer();
    EXPECT_EQ(link.Satellite(), QStringLiteral("TO-108"));
    EXPECT_EQ(link.PlanName(), QStringLiteral("TO-108"));
    // This date and the frequency below belong to the copied JSON files; replacing those files
    // means changing both expectations.
    EXPECT_EQ(link.PlanFrom(), QStringLiteral("SatNOGS DB (2023-05-01)"));
    EXPECT_EQ(link.Transponder().UplinkFreq1, 435280000u);
    window->StopFollowing();
}

TEST_F(TrackingWindowTest, AnotherWriterOnTheKeyStopsFollowWithOneNote) {
    WriteTrackingKey(Folder.SettingsFile(), DefaultTrackingKey());
    auto window = MakeWindow();
    Pick(*window, QStringLiteral("FO-29"));
    Button(*window, "btnFollow")->click();
    ASSERT_EQ(window->Followed(), QStringLiteral("FO-29"));

    // The terminal tracker starts on the same key.
    PublishTrackingValues(RegistryFileName(), DefaultTrackingKey(), QStringLiteral("AO-7"), 12.5,
                          PublisherName::TrackerTrack);
    // Makes the window's next sample due, which is when it meets the other program's values; the
    // loop then allows 5 seconds for it.
    Clock += 1;
    for (int i = 0; i < 50 && !window->Followed().isEmpty(); ++i)
        QTest::qWait(100);
    EXPECT_TRUE(window->Followed().isEmpty());
    const QString note = Label(*window, "lblFollow");
    EXPECT_TRUE(note.contains(QStringLiteral("Another tracking program"))) << note.toStdString();

    // The other program's values stand.
    Clock += 1;
    // Time for a window that was still publishing to overwrite the key, which would put FO-29 in
    // place of AO-7.
    QTest::qWait(400);
    RegistryKey key;
    ASSERT_TRUE(key.OpenKey(DefaultTrackingKey()));
    EXPECT_EQ(key.ReadString(QStringLiteral("Satellite")), QStringLiteral("AO-7"));
    // The same text as before, so later ticks have not added a second note.
    EXPECT_EQ(Label(*window, "lblFollow"), note);
}

TEST_F(TrackingWindowTest, AutomaticFollowsTheTickedSatellitesPassAfterPass) {
    const SatellitePass rs44 = NextPass(44909, Epoch);
    const SatellitePass fo29 = NextPass(24278, rs44.LosUnix);
    // Rules out that FO-29 is already up when RS-44 sets, so the switch below is to a satellite
    // still to rise.
    ASSERT_GT(fo29.AosUnix, rs44.LosUnix);
    Clock = rs44.AosUnix + 60;
    auto window = MakeWindow();
    // Connected before Automatic is turned on, so its first choice counts as a switch as well.
    QSignalSpy switches(window.get(), &TTrackingWindow::AutomaticSwitched);
    window->SetTicked(QStringLiteral("RS-44"), true);
    window->SetTicked(QStringLiteral("FO-29"), true);
    window->SetAutomatic(true);
    // Read without waiting: SetAutomatic chooses at once from the table in hand.
    EXPECT_EQ(window->Followed(), QStringLiteral("RS-44"));

    // After RS-44's LOS, the table is searched again and FO-29, next to rise, is followed.
    Clock = rs44.LosUnix + 5;
    for (int i = 0; i < 100 && window->Followed() != QStringLiteral("FO-29"); ++i)
        QTest::qWait(50);
    EXPECT_EQ(window->Followed(), QStringLiteral("FO-29"));
    ASSERT_EQ(switches.size(), 2);
    // The first argument of the second emission; the first one was for RS-44.
    EXPECT_EQ(switches[1][0].toString(), QStringLiteral("FO-29"));
    EXPECT_EQ(Label(*window, "lblAutomatic").count(QStringLiteral("Automatic switched to")), 2);

    // FO-29 unticked before its AOS: the next ticked satellite to rise.
    window->Refresh();
    WaitForTable(*window);
    // Unticking the satellite being followed makes Automatic choose again at once, which is the
    // third switch.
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
        // The lowest whole degree the pass does not reach, as the filter takes whole degrees: a
        // pass up to 23.7° gives 24, and one up to exactly 24° gives 25.
        const int above = int(std::floor(pass.HighestElevationDeg)) + 1;
        const auto next = [&](const Sgp4& model) {
            const auto passes =
                FindPasses(model, Home(), pass.HighestUnix, pass.HighestUnix + 86400, above);
            // 1e300 stands for no pass in that day, later than any real AOS. If neither satellite
            // has one, the comparison below is false and the pass is not used.
            return passes.empty() ? 1e300 : passes.front().AosUnix;
        };
        // Three conditions: a threshold of at most 80, an AOS late enough that the second case,
        // 120 seconds before it, still lies after the epoch, and RS-44 first to rise above the new
        // limit.
        if (above <= 80 && pass.AosUnix > Epoch + 600 && next(rs44) < next(fo29)) {
            low = pass;
            raised = above;
            break;
        }
    }
    ASSERT_TRUE(low) << "no such pass in the fixture's day";

    // The same filter change at two moments: while FO-29 is up it must not take the satellite
    // away, before its AOS it may.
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
        QFile::remove(Folder.SettingsFile()); // the filters of the case before are kept there
        Clock = c.Now;
        auto window = MakeWindow();
        window->SetTicked(QStringLiteral("RS-44"), true);
        window->SetTicked(QStringLiteral("FO-29"), true);
        window->SetAutomatic(true);
        // Both cases have to start from FO-29, or the change of filter would have nothing to show.
        ASSERT_EQ(window->Followed(), QStringLiteral("FO-29"));
        // Made after Automatic's first choice, so only switches caused by the filter are counted.
        QSignalSpy switches(window.get(), &TTrackingWindow::AutomaticSwitched);

        window->findChild<QSpinBox*>(QStringLiteral("spnMinElevation"))->setValue(raised);
        // Expected even in the first case: the table follows the new filter at once although
        // Automatic does not.
        WaitForTable(*window);
        // The table is the new filters' (FO-29's pass under way is not in it) ...
        ASSERT_FALSE(Column(*window, 0).isEmpty());
        EXPECT_EQ(Column(*window, 0).front(), QStringLiteral("RS-44"));
        // ... and a few seconds on, Automatic has followed what the row says.
        Clock += 3;
        QTest::qWait(1500);
        EXPECT_EQ(window->Followed(), QString::fromLatin1(c.AfterRaise));
        // Compared as a std::string, because comparing two char pointers would compare addresses.
        // Keeping FO-29 means no switch, going to RS-44 exactly one.
        EXPECT_EQ(switches.size(), c.AfterRaise == std::string("FO-29") ? 0 : 1);

        // At FO-29's LOS, the passes still to come are those of the new filters.
        Clock = low->LosUnix + 5;
        // In the second case RS-44 is already followed and the loop ends at once; in the first
        // this is where the switch put off by the pass takes place.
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
    // The function keeps a pointer to this object, so it has to outlive every window that was
    // given it.
    TTrackingWindow::PassesSearch Function() {
        return [this](const TrackingSources& sources, const ComingPassesQuery& query,
                      ElementFolderCache* cache) {
            {
                // Held just for the bookkeeping and the wait. The real search below runs without
                // the lock, so the test can go on asking for counts meanwhile.
                std::unique_lock<std::mutex> lock(FMutex);
                const int index = int(FQueries.size());
                FQueries.push_back(query);
                FMaxRunning = std::max(FMaxRunning, ++FRunning);
                // Searches are let go in the order they started: the first has index 0 and passes
                // once FReleased is 1, the second needs 2. The wait gives the mutex back while it
                // sleeps, so Release and Started are not blocked.
                FReleasedChanged.wait(lock, [&] { return FReleased > index; });
            }
            ComingPassesReading reading = ReadComingPasses(sources, query, cache);
            // Marks the answer with the elevation it was asked for, so the problems line tells
            // which search the window is showing.
            reading.Problems << QStringLiteral("searched above %1°").arg(query.MinElevationDeg);
            std::lock_guard<std::mutex> lock(FMutex);
            --FRunning;
            return reading;
        };
    }
    void Release(int searches) {
        std::lock_guard<std::mutex> lock(FMutex);
        // Added up and not reset, so a release given before a search has started still counts for
        // it.
        FReleased += searches;
        // All waiters are woken, since each has its own index and a single wake-up could reach one
        // that may not go yet.
        FReleasedChanged.notify_all();
    }
    // Counts a search as soon as it has begun, including those still held.
    int Started() {
        std::lock_guard<std::mutex> lock(FMutex);
        return int(FQueries.size());
    }
    // Waits, with the events going on, until `count` searches have started.
    bool WaitStarted(int count) {
        // At most 400 times 50 ms, 20 seconds. qWait processes events, which a plain sleep would
        // not, and without them the window could not start its next search.
        for (int i = 0; i < 400 && Started() < count; ++i)
            QTest::qWait(50);
        return Started() >= count;
    }
    // A copy made under the lock, because a search that starts meanwhile may move the vector's
    // contents. Asking for one not yet started throws.
    ComingPassesQuery Query(int index) {
        std::lock_guard<std::mutex> lock(FMutex);
        return FQueries.at(size_t(index));
    }
    int MaxRunning() {
        std::lock_guard<std::mutex> lock(FMutex);
        return FMaxRunning;
    }

private:
    // Guards all the members below, which the searches and the test use from different threads.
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
    // Built directly, because MakeWindow waits for a table and none can come while the first
    // search is held.
    auto window = std::make_unique<TTrackingWindow>(
        Sources(), Folder.SettingsFile(), nullptr, [this] { return Clock; }, held.Function());
    // Let go before the window waits for its search, however the test ends.
    struct ReleaseAll {
        HeldSearch& Held;
        // Runs before the window's destructor, as it is declared after the window. About a million
        // releases are more than the test can start, so no search stays blocked there.
        ~ReleaseAll() { Held.Release(1 << 20); }
    } releaseAll{held};
    ASSERT_TRUE(held.WaitStarted(1));
    QSignalSpy shown(window.get(), &TTrackingWindow::PassesShown);

    // While the first search is held: refreshes by hand, by each filter, and the clock's ticks.
    auto* elevation = window->findChild<QSpinBox*>(QStringLiteral("spnMinElevation"));
    auto* hours = window->findChild<QSpinBox*>(QStringLiteral("spnHours"));
    // Ten rounds, each with a refresh, a new filter value and a second on the clock; they must add
    // up to a single search.
    for (int i = 1; i <= 10; ++i) {
        window->Refresh();
        elevation->setValue(i);
        Clock += 1;
        QTest::qWait(20);
    }
    hours->setValue(12);
    // Real time for the window's own ticks, which must not start a search beside the held one
    // either.
    QTest::qWait(1500);
    EXPECT_EQ(held.Started(), 1);

    // The first ends: its answer is to inputs changed since, so it is not shown, and one search
    // runs after it with what the window holds now.
    held.Release(1);
    ASSERT_TRUE(held.WaitStarted(2));
    // A stale answer would have been shown before the second search started, so the spy would have
    // caught it by now.
    EXPECT_EQ(shown.size(), 0);
    const ComingPassesQuery second = held.Query(1);
    // The values of the last round and not of the first request: elevation 10 and the hours set
    // after the loop.
    EXPECT_EQ(second.MinElevationDeg, 10);
    EXPECT_EQ(second.Hours, 12);
    // Clock has gone on by ten seconds since the window was made, so the search starts from the
    // time it was run, not from the time it was asked for.
    EXPECT_EQ(second.FromUnix, Clock);

    held.Release(1);
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_TRUE(Label(*window, "lblProblems").contains(QStringLiteral("searched above 10°")))
        << Label(*window, "lblProblems").toStdString();
    // Long enough for a leftover request to start a third search, which must not happen.
    QTest::qWait(1500);
    EXPECT_EQ(held.Started(), 2);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(held.MaxRunning(), 1);
}

TEST_F(TrackingWindowTest, NoMessageGrowsTheWindowOrPushesItsButtonsAway) {
    // An element file with CR-only line ends, such as a message may quote whole.
    QByteArray crOnly;
    // The line ends are first brought to a single LF and then turned into CR; replacing LF
    // straight away would leave two CRs for each CRLF. With no LF in it the file looks like one
    // very long line.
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
        // Written before the window is made, because its first search has to meet this file.
        if (!c.ElementFile.isEmpty())
            Folder.Write(QStringLiteral("elements/amsat.txt"), c.ElementFile);
        auto window = MakeWindow();
        window->show();
        // Sizes are settled only when the window is on the screen; measured earlier, the size to
        // compare with would not be the real one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QSize before = window->size();
        auto* area = window->findChild<TMessageArea*>(QString::fromLatin1(c.Area));
        ASSERT_NE(area, nullptr);
        if (!c.Text.isEmpty()) {
            // An area may be hidden while it has nothing to say, so it is shown before its text is
            // set.
            area->show();
            area->SetText(c.Text);
        }
        ASSERT_TRUE(area->isVisible());
        // Lets a layout change that the text has caused take place before anything is measured.
        QTest::qWait(50);
        QCoreApplication::processEvents();

        EXPECT_EQ(window->size(), before);
        // Checked besides the size, because a window cannot be made smaller than its minimum: a
        // message that raised it would make the window grow later.
        EXPECT_LT(window->minimumSizeHint().height(), 500);
        EXPECT_LT(window->minimumSizeHint().width(), 900);
        // Five lines of text and 20 pixels for frame and margins, whatever the length of the
        // message; the rest has to scroll.
        EXPECT_LE(area->height(), 5 * area->fontMetrics().lineSpacing() + 20);
        // The text is all there, to be scrolled and copied.
        EXPECT_TRUE(c.Text.isEmpty() || area->Text() == c.Text);
        for (const char* name : {"btnFollow", "btnStop", "btnStation", "btnUpdateElements"}) {
            const auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
            // The button's place in the window's coordinates, since its own position is relative
            // to its parent widget.
            const QRect where(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(window->rect().contains(where)) << name;
            // A button squeezed to almost nothing would still lie inside the window, so its height
            // is checked too.
            EXPECT_GT(button->height(), 10) << name;
        }
        // Replaces the CR-only file so that the following cases start from elements that can be
        // read.
        Folder.Write(QStringLiteral("elements/amsat.txt"),
                     ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, 0));
    }
}

TEST_F(TrackingWindowTest, WhatTheWindowWasLeftWithIsRestoredInANewWindow) {
    const auto check = [](const TTrackingWindow& w, const char* name) {
        return w.findChild<QCheckBox*>(QString::fromLatin1(name));
    };
    const auto spin = [](const TTrackingWindow& w, const char* name) {
        return w.findChild<QSpinBox*>(QString::fromLatin1(name));
    };
    // Each case pairs a change with a test of whether it is still there. All changes are made in
    // one window and checked together in the next, so one setting that overwrites another shows up
    // as well.
    const struct {
        const char* Label;
        std::function<void(TTrackingWindow&)> Change;
        std::function<bool(const TTrackingWindow&)> Kept;
    } cases[] = {
        {"Minimum elevation", [&](TTrackingWindow& w) { spin(w, "spnMinElevation")->setValue(5); },
         [&](const TTrackingWindow& w) { return spin(w, "spnMinElevation")->value() == 5; }},
        {"Hours ahead", [&](TTrackingWindow& w) { spin(w, "spnHours")->setValue(30); },
         [&](const TTrackingWindow& w) { return spin(w, "spnHours")->value() == 30; }},
        {"Only satellites Velmora can tune",
         [&](TTrackingWindow& w) { check(w, "chkOnlyCatalogue")->setChecked(false); },
         [&](const TTrackingWindow& w) { return !check(w, "chkOnlyCatalogue")->isChecked(); }},
        {"Later passes", [&](TTrackingWindow& w) { check(w, "chkLaterPasses")->setChecked(true); },
         [&](const TTrackingWindow& w) { return check(w, "chkLaterPasses")->isChecked(); }},
        {"RS-44 ticked", [](TTrackingWindow& w) { w.SetTicked(QStringLiteral("RS-44"), true); },
         [](const TTrackingWindow& w) {
             const auto* table = w.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
             // RS-44 has several rows once later passes are shown. One of them ticked is enough,
             // while a tick on another satellite's row fails the case.
             bool ticked = false, other = false;
             for (int row = 0; row < table->rowCount(); ++row) {
                 const QTableWidgetItem* item = table->item(row, 0);
                 const bool on = item->checkState() == Qt::Checked;
                 (item->text() == QStringLiteral("RS-44") ? ticked : other) |= on;
             }
             return ticked && !other;
         }},
        {"FO-29 picked", [](TTrackingWindow& w) { Pick(w, QStringLiteral("FO-29")); },
         [](const TTrackingWindow& w) {
             const auto* table = w.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
             // Both the selected row and the readouts below must be FO-29's; currentRow() is -1
             // when nothing is selected.
             return table->currentRow() >= 0 &&
                    table->item(table->currentRow(), 0)->text() == QStringLiteral("FO-29") &&
                    Label(w, "lblSelected") == QStringLiteral("FO-29");
         }},
    };
    {
        auto window = MakeWindow();
        for (const auto& c : cases) {
            c.Change(*window);
            // Waiting after each change keeps a later table from undoing the next one, such as the
            // picked row.
            WaitForTableIfSearching(*window);
        }
        // Velmora closes: the window goes without a close of its own.
    }
    auto window = MakeWindow();
    for (const auto& c : cases)
        EXPECT_TRUE(c.Kept(*window)) << c.Label;
    // Ticks come back but Automatic was off and nothing was followed, so neither may start by
    // itself.
    EXPECT_FALSE(window->Automatic());
    EXPECT_TRUE(window->Followed().isEmpty());
    EXPECT_FALSE(TTrackingWindow::FollowWasRunning(Folder.SettingsFile()));
}

TEST_F(TrackingWindowTest, AFollowRunningWhenVelmoraClosedResumesAtStart) {
    WriteTrackingKey(Folder.SettingsFile(), DefaultTrackingKey());
    // Two minutes into RS-44's pass and the same in all cases, so a resumed follow has a satellite
    // that is up.
    Clock = NextPass(44909, Epoch).AosUnix + 120;
    const struct {
        const char* Label;
        bool Automatic;
        bool Stopped; // Stop pressed before closing
        const char* Followed;
        const char* Said;
    } cases[] = {
        {"Follow by hand", false, false, "RS-44", "Follow resumed at start: RS-44 was followed"},
        {"Automatic", true, false, "RS-44", "Automatic resumed at start"},
        {"Follow stopped before closing", false, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        QFile::remove(Folder.SettingsFile());
        // The tracking key is stored in the file just removed, so it has to be written again.
        WriteTrackingKey(Folder.SettingsFile(), DefaultTrackingKey());
        {
            auto window = MakeWindow();
            if (c.Automatic) {
                window->SetTicked(QStringLiteral("RS-44"), true);
                window->SetAutomatic(true);
            } else {
                Pick(*window, QStringLiteral("RS-44"));
                // Left running at the end of the block: destroying the window stands for closing
                // the program and must not count as Stop.
                window->Follow();
            }
            ASSERT_EQ(window->Followed(), QStringLiteral("RS-44"));
            if (c.Stopped)
                Button(*window, "btnStop")->click();
        }
        // Asked between the two windows, so the answer can come from the settings file alone.
        EXPECT_EQ(TTrackingWindow::FollowWasRunning(Folder.SettingsFile()), !c.Stopped);
        // Not made by MakeWindow, which returns after the first table; the spy has to be there
        // before it, or the signal of the resumed follow could be missed.
        auto window = std::make_unique<TTrackingWindow>(Sources(), Folder.SettingsFile(), nullptr,
                                                        [this] { return Clock; });
        QSignalSpy resumed(window.get(), &TTrackingWindow::FollowResumed);
        WaitForTable(*window);
        EXPECT_EQ(window->Followed(), QString::fromLatin1(c.Followed));
        EXPECT_EQ(window->Automatic(), c.Automatic);
        const QString line = Label(*window, "lblFollow");
        if (c.Stopped) {
            EXPECT_EQ(resumed.size(), 0);
            continue;
        }
        EXPECT_TRUE(line.contains(QString::fromLatin1(c.Said))) << line.toStdString();
        // Exactly one announcement, although two kinds of follow can be resumed.
        ASSERT_EQ(resumed.size(), 1);
        EXPECT_TRUE(resumed[0][0].toString().contains(QString::fromLatin1(c.Said)));
        // The key carries the resumed satellite's values.
        TCalsat32 link(nullptr);
        link.Open();
        link.Timer1Timer();
        EXPECT_EQ(link.Satellite(), QStringLiteral("RS-44"));
    }
}

TEST_F(TrackingWindowTest, ThePlotAndTheReadoutsShowTheSatelliteAutomaticFollows) {
    const SatellitePass rs44 = NextPass(44909, Epoch);
    // Searched from RS-44's LOS on, so this is the pass Automatic has to go to.
    const SatellitePass fo29 = NextPass(24278, rs44.LosUnix);
    Clock = rs44.AosUnix + 60;
    auto window = MakeWindow();
    // The operator looks at FO-29, below the horizon, when Automatic takes RS-44, which is up.
    Pick(*window, QStringLiteral("FO-29"));
    ASSERT_EQ(Label(*window, "lblSelected"), QStringLiteral("FO-29"));
    window->SetTicked(QStringLiteral("RS-44"), true);
    window->SetTicked(QStringLiteral("FO-29"), true);
    window->SetAutomatic(true);
    ASSERT_EQ(window->Followed(), QStringLiteral("RS-44"));
    // Automatic moves the selection away from what was picked by hand, so plot and readouts belong
    // to the satellite being published.
    EXPECT_EQ(Label(*window, "lblSelected"), QStringLiteral("RS-44"));
    // The plot has a point for now only while the satellite is above the horizon; FO-29, picked
    // before, would give none.
    EXPECT_TRUE(window->Plot()->NowPoint().has_value()); // RS-44's dot, up in the sky
    EXPECT_TRUE(window->Plot()->HasTrack());

    // At RS-44's LOS Automatic switches to FO-29, and the readouts with it.
    Clock = rs44.LosUnix + 5;
    for (int i = 0; i < 100 && window->Followed() != QStringLiteral("FO-29"); ++i)
        QTest::qWait(50);
    ASSERT_EQ(window->Followed(), QStringLiteral("FO-29"));
    EXPECT_EQ(Label(*window, "lblSelected"), QStringLiteral("FO-29"));
    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
    ASSERT_GE(table->currentRow(), 0);
    EXPECT_EQ(table->item(table->currentRow(), 0)->text(), QStringLiteral("FO-29"));
    // fromSecsSinceEpoch gives local time, so the AOS column is expected in local time as well.
    EXPECT_TRUE(table->item(table->currentRow(), 1)
                    ->text()
                    .startsWith(QDateTime::fromSecsSinceEpoch(qint64(fo29.AosUnix))
                                    .toString(QStringLiteral("HH:mm"))));
}

TEST_F(TrackingWindowTest, APassOfHoursReadsInHoursMinutesAndSeconds) {
    // AO-10's ellipse: from Boulder a pass of more than ten hours.
    QFile file(QStringLiteral(STATION_DATA "/amateur.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // split('\n') leaves the CR at the end of each line, and names are padded with spaces, so the
    // line must be matched with both. The two lines after it are the element set.
    const int at = int(lines.indexOf(QByteArray("AO-10                   \r")));
    ASSERT_GE(at, 0);
    Folder.Write(QStringLiteral("elements/amsat.txt"),
                 lines[at] + '\n' + lines[at + 1] + '\n' + lines[at + 2] + '\n');
    Folder.Write(QStringLiteral("Satellite.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Satellite>\n"
                 "  <AO-10><Norad>14129</Norad></AO-10>\n</Satellite>\n");
    TrackerSettings(Folder.File(QStringLiteral("tracker.xml")))
        .SetStation(ParseStationPosition(QStringLiteral("40.02,-105.27,1655")));
    auto window = MakeWindow();
    // The duration is read from the first row. The station saved above has to be there before the
    // window is made, as it belongs to its first search.
    const QStringList durations = Column(*window, 3);
    ASSERT_FALSE(durations.isEmpty());
    // Minutes and seconds need two digits each, so a duration written as minutes and seconds alone
    // does not match.
    static const QRegularExpression hours(QStringLiteral("^(\\d+):(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch match = hours.match(durations[0]);
    ASSERT_TRUE(match.hasMatch()) << durations[0].toStdString();
    EXPECT_GE(match.captured(1).toInt(), 10);
    EXPECT_LT(match.captured(2).toInt(), 60);

    // Below an hour the text is minutes and seconds: 548 = 9 × 60 + 8 gives 9:08, and 3599.4 must
    // not round up to an hour. From 3600 on hours are added: 38539 = 10 × 3600 + 42 × 60 + 19.
    const struct {
        double Seconds;
        const char* Text;
    } cases[] = {{548, "9:08"}, {3599.4, "59:59"}, {3600, "1:00:00"}, {38539, "10:42:19"}};
    for (const auto& c : cases)
        EXPECT_EQ(ClockDurationText(c.Seconds), QString::fromLatin1(c.Text)) << c.Seconds;
}

TEST_F(TrackingWindowTest, LaterPassesShowOneRowPerPassInAosOrder) {
    auto window = MakeWindow();
    // One row for each satellite at this point; taken as a number to compare with, before the box
    // is ticked.
    const int satellites = int(Column(*window, 0).size());
    auto* later = window->findChild<QCheckBox*>(QStringLiteral("chkLaterPasses"));
    ASSERT_FALSE(later->isChecked());
    later->setChecked(true);
    // Read without a wait: the later passes were found by the search already made, and the box
    // just fills the table again.
    const QStringList names = Column(*window, 0);
    const ElementFile file = ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
    for (const auto& [name, number] : {std::pair{"FO-29", 24278}, std::pair{"RS-44", 44909}}) {
        // The same 24 hours as the default of the hours filter; another span would give other
        // counts.
        const auto passes =
            FindPasses(Sgp4(*file.Find(QString(), number)), Home(), Epoch, Epoch + 24 * 3600.0);
        EXPECT_EQ(names.count(QString::fromLatin1(name)), int(passes.size())) << name;
        // With a single pass each, the table would look the same with and without later passes.
        EXPECT_GT(passes.size(), 1u);
    }
    EXPECT_GT(names.size(), satellites);
    // In AOS order: the AOS texts of today rise row by row.
    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
    // Compares the AOS stored as a number in the first column, because the shown clock times start
    // again at midnight.
    for (int row = 1; row < table->rowCount(); ++row)
        EXPECT_LE(table->item(row - 1, 0)->data(Qt::UserRole).toDouble(),
                  table->item(row, 0)->data(Qt::UserRole).toDouble());
    // Ticking one of a satellite's rows ticks them all.
    window->findChild<QTableWidget*>(QStringLiteral("tblPasses"))
        ->item(names.indexOf(QStringLiteral("FO-29")), 0)
        ->setCheckState(Qt::Checked);
    // Uses the names read before the tick, which holds because ticking does not move rows.
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->item(row, 0)->checkState() == Qt::Checked,
                  names[row] == QStringLiteral("FO-29"))
            << row;
    // The azimuths at AOS and LOS are the orbit's.
    const SatellitePass fo29 = NextPass(24278, Epoch);
    const Sgp4 model(*file.Find(QString(), 24278));
    // The first FO-29 row is its earliest pass, the same one NextPass finds from the epoch.
    const int row = names.indexOf(QStringLiteral("FO-29"));
    EXPECT_EQ(Column(*window, 4)[row], AngleText(Observe(model, Home(), fo29.AosUnix).AzimuthDeg));
    EXPECT_EQ(Column(*window, 5)[row], AngleText(Observe(model, Home(), fo29.LosUnix).AzimuthDeg));
}

TEST_F(TrackingWindowTest, ColumnsFitTheDefaultSizeAndKeepTheirWidthsAcrossRefills) {
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
    int total = 0;
    // The last column is left out of the sum; the others have to fit the visible part of the table
    // by themselves.
    for (int column = 0; column < table->columnCount() - 1; ++column)
        total += table->columnWidth(column);
    EXPECT_LE(total, table->viewport()->width());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    // A window made narrower keeps working: the columns scroll, the filters stay on one line
    // (the status line, with the old elements' sign, is the widest below them).
    EXPECT_LE(window->minimumSizeHint().width(), 676);

    // Widths as an operator might drag them. The first must survive the table of a new search, and
    // both must survive the immediate refill by the later passes box.
    table->setColumnWidth(0, 170);
    table->setColumnWidth(1, 60);
    window->Refresh();
    WaitForTable(*window);
    window->findChild<QCheckBox*>(QStringLiteral("chkLaterPasses"))->setChecked(true);
    EXPECT_EQ(table->columnWidth(0), 170);
    EXPECT_EQ(table->columnWidth(1), 60);
}

TEST_F(TrackingWindowTest, OldElementsAreAWarningSignOnTheirRowsAndTheBottomLine) {
    // The fixture's sets are dated 2026-12-14; a copy of RS-44's dated a day before today.
    const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
    QByteArray fresh = ShiftedElementSetText({"RS-44", 44909, 348.5}, 120);
    QList<QByteArray> lines = fresh.split('\n');
    // The epoch field of an element set: two digits of the year, then the day of the year with
    // eight decimals in twelve characters. Noon on 2026-12-14 is 26348.50000000, and on 5 January
    // the day is padded to 005.50000000.
    const QByteArray epoch =
        QByteArray::number(yesterday.date().year() % 100).rightJustified(2, '0') +
        QByteArray::number(yesterday.date().dayOfYear() + 0.5, 'f', 8).rightJustified(12, '0');
    // The epoch takes 14 characters from index 18 of the first element line. The checksum covers
    // those digits, so it has to be made anew, and the CR removed by trimmed() is put back.
    lines[1] = WithChecksum(lines[1].trimmed().replace(18, 14, epoch)) + "\r";
    const struct {
        const char* Label;
        QByteArray Elements;
        bool Old;
    } cases[] = {
        {"weeks old", ShiftedElementSetText({"RS-44", 44909, 348.5}, 120), true},
        {"a day old", lines.join('\n'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Folder.Write(QStringLiteral("elements/amsat.txt"), c.Elements);
        auto window = MakeWindow();
        // isVisible() is false for every child of a window that is not shown, so the sign could
        // not be tested without this.
        window->show();
        const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblPasses"));
        ASSERT_EQ(table->rowCount(), 1);
        // No icon on the row exactly when the elements are not old.
        EXPECT_EQ(table->item(0, 0)->icon().isNull(), !c.Old);
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblOldElements"))->isVisible(), c.Old);
        const auto* line = window->findChild<QLabel*>(QStringLiteral("lblElements"));
        // Compared with the window's own text colour, so the test does not depend on the theme or
        // on which warning colour is used.
        EXPECT_EQ(line->palette().color(QPalette::WindowText) !=
                      window->palette().color(QPalette::WindowText),
                  c.Old);
    }
}

TEST_F(TrackingWindowTest, ThePlotKeepsItsSizeAsLinesPileUp) {
    const SatellitePass rs44 = NextPass(44909, Epoch);
    Clock = rs44.AosUnix + 60;
    auto window = MakeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Measured after the window is exposed, when the layout has given the plot its final size.
    const QSize before = window->Plot()->size();
    EXPECT_GE(std::min(before.width(), before.height()), 200);
    // Automatic's switches and four lines of problems.
    window->SetTicked(QStringLiteral("RS-44"), true);
    window->SetTicked(QStringLiteral("FO-29"), true);
    window->SetAutomatic(true);
    // Past the LOS Automatic switches again, which adds a second line to its messages.
    Clock = rs44.LosUnix + 5;
    for (int i = 0; i < 100 && window->Followed() != QStringLiteral("FO-29"); ++i)
        QTest::qWait(50);
    // The text is set directly, so four lines are there whatever the search has found.
    window->findChild<TMessageArea*>(QStringLiteral("lblProblems"))
        ->SetText(QStringLiteral("one\ntwo\nthree\nfour"));
    // Time for the layout to react; without it the size would be compared before any change could
    // show.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Plot()->size(), before);
}
