// The Tracking window's rotator line over a rotator saved in tracker.xml, on a fixed clock the
// test moves: Hamlib's dummy rotator in process (the position shown, Park, a pass followed,
// Stop), a rotator held by another program (velmora-tracker in a process of its own), and a
// rotctld behind a link that drops mid-pass.

#include "ElementFixtures.h"
#include "Locator.h"
#include "Rotctld.h"
#include "Sgp4.h"
#include "TMessageArea.h"
#include "TRotatorLine.h"
#include "TTrackingWindow.h"
#include "TcpProxy.h"
#include "TempFolder.h"
#include "TrackerSettings.h"
#include "XMLInifile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rs44Pass searches from here whatever Clock says, so it has to agree with the 348.5 given to the
// element set in SetUp: 14 December is day 348 of 2026, and .5 is noon.
constexpr double Epoch = 1797249600.0; // 2026-12-14 12:00 UTC, the sets' epoch

// The same locator and height that SetUp saves in tracker.xml. The passes and angles the tests
// compute match the window's only while the two agree.
Station Home() {
    return ParseStationPosition(QStringLiteral("JO02ab,30")).Observer();
}

// Tries a message area of that name first, then a label. The label is dereferenced unchecked, so
// the name has to belong to one of the two.
QString Text(const QWidget& window, const char* name) {
    if (const auto* area = window.findChild<TMessageArea*>(QString::fromLatin1(name)))
        return area->Text();
    return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Gives each test its own folder, environment and clock. A test saves a rotator, makes the window,
// ticks its line until a report fits, and compares that with angles computed here from the same
// element file.
class RotatorLineTest : public ::testing::Test {
protected:
    TempFolder Folder;
    // The window reads this through the lambda in MakeWindow, so an assignment moves its time at
    // once. Real time runs on by itself: the dummy goes on turning while this stands still.
    double Clock = Epoch;
    // Read while the fixture is constructed, before SetUp puts its own folder in the variable, so
    // TearDown has the earlier value to put back.
    QByteArray FOldRuntime = qgetenv("XDG_RUNTIME_DIR");

    void SetUp() override {
        // The rotator's lock file in a folder of the test's own.
        qputenv("XDG_RUNTIME_DIR", Folder.Path().toLocal8Bit());
        // Mode 0700, which the XDG base directory specification asks of a runtime directory.
        QFile::setPermissions(Folder.Path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The number 44909 is what Rs44Pass and Rs44At look the set up by, and the name is what
        // Followed() is expected to return.
        Folder.Write(QStringLiteral("elements/amsat.txt"),
                     ShiftedElementSetText({"RS-44", 44909, 348.5}, 120));
        Folder.Write(QStringLiteral("Satellite.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Satellite>\n"
                     "  <RS-44><Beacon><Frequency>435610</Frequency></Beacon></RS-44>\n"
                     "</Satellite>\n");
        // Goes into the same tracker.xml that SaveRotator later adds the rotator to, so station
        // and rotator are read from one file.
        TrackerSettings(Folder.File(QStringLiteral("tracker.xml")))
            .SetStation(ParseStationPosition(QStringLiteral("JO02ab,30")));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", FOldRuntime); }

    // Called before the window is made: one made without a saved rotator has no line at all. Model
    // 1 is Hamlib's dummy, which gets an empty port; model 2 talks to a rotctld, and the port is
    // then its address.
    void SaveRotator(int model, const QString& port, const QString& park) {
        RotatorSettings settings;
        settings.Model = model;
        settings.Port = port;
        settings.Park = ParsePark(park);
        TrackerSettings file(Folder.File(QStringLiteral("tracker.xml")));
        RotatorSettingsFile::Save(file, settings);
    }

    // The clock lambda holds the fixture's this pointer, so the window must not outlive the
    // fixture.
    std::unique_ptr<TTrackingWindow> MakeWindow() {
        auto window = std::make_unique<TTrackingWindow>(
            TrackingSources{Folder.File(QStringLiteral("elements")),
                            Folder.File(QStringLiteral("Satellite.xml")),
                            Folder.File(QStringLiteral("tracker.xml"))},
            Folder.SettingsFile(), nullptr, [this] { return Clock; });
        QSignalSpy shown(window.get(), &TTrackingWindow::PassesShown);
        // EXPECT, because ASSERT returns no value and cannot stand in a function that does. After
        // a timeout the test still gets its window, but is marked as failed.
        EXPECT_TRUE(shown.wait(20000));
        return window;
    }

    // Ticks the line until `done` holds for its report, at most `seconds` of real time.
    static bool TickUntil(TRotatorLine& line, const std::function<bool(const RotatorReport&)>& done,
                          int seconds = 60) {
        QElapsedTimer timer;
        timer.start();
        // Looked at only between rounds. A round can wait 5 s for a report and 200 ms more, so the
        // call may overrun `seconds` by about that much.
        while (timer.elapsed() < seconds * 1000) {
            QSignalSpy shown(&line, &TRotatorLine::Shown);
            line.Tick();
            // The result is ignored on purpose: after 5 s without a report, `done` is asked about
            // the last one there was, and the loop ticks again.
            shown.wait(5000);
            if (done(line.LastReport()))
                return true;
            // Keeps the event loop running while the rotator gets time to turn before the next
            // tick.
            QTest::qWait(200);
        }
        return false;
    }
    static bool Near(const std::optional<RotatorPosition>& p, double az, double el,
                     double within = 0.5) {
        // Azimuths are compared round the circle: 359.9 against 0.1 differ by 359.8, which the
        // remainder turns into -0.2, and 370 equals 10. Elevation is compared as it is, and a
        // missing position is not near anything.
        return p && std::abs(std::remainder(p->AzimuthDeg - az, 360.0)) < within &&
               std::abs(p->ElevationDeg - el) < within;
    }

    // The first pass in the 24 hours after Epoch, worked out apart from the window. The set has to
    // have a pass in that day, as front() needs one.
    SatellitePass Rs44Pass() const {
        const ElementFile file =
            ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
        return SearchPasses(Sgp4(*file.Find(QString(), 44909)), Home(), Epoch, Epoch + 86400)
            .Passes.front();
    }
    // Where the satellite stands at that time, from the same set and station, as the yardstick for
    // targets and positions.
    LookAngles Rs44At(double unix) const {
        const ElementFile file =
            ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
        return Observe(Sgp4(*file.Find(QString(), 44909)), Home(), unix);
    }
    // Needs the table filled, which MakeWindow has waited for. The tests call it before Follow().
    static void PickFirst(TTrackingWindow& window) {
        window.findChild<QTableWidget*>(QStringLiteral("tblPasses"))->setCurrentCell(0, 0);
    }
};

} // namespace

TEST_F(RotatorLineTest, NoLineWithoutARotatorAndALineSayingWhyForSettingsThatDoNotRead) {
    {
        // The inner scope closes this window before the rotator is saved, so the second one starts
        // from the changed file.
        auto window = MakeWindow();
        EXPECT_EQ(window->findChild<TRotatorLine*>(), nullptr);
    }
    // Valid settings first, then only Park is spoiled, which leaves the park value as the one
    // reason for the notice.
    SaveRotator(1, QString(), QStringLiteral("stay"));
    {
        // Edited by hand.
        TXMLIniFile ini(Folder.File(QStringLiteral("tracker.xml")));
        ini.OpenNode(QStringLiteral("/Rotator"), false);
        ini.WriteString(QStringLiteral("Park"), QStringLiteral("north"));
        ini.CloseNode();
        ini.UpdateFile();
    }
    auto window = MakeWindow();
    auto* line = window->findChild<TRotatorLine*>();
    ASSERT_NE(line, nullptr);
    // The whole list is compared, so a second notice would fail the test as well.
    EXPECT_EQ(line->Notices(),
              QStringList{QStringLiteral(
                  "Rotator not used: park \"north\" is neither \"stay\" nor AZIMUTH,ELEVATION in "
                  "degrees (velmora-tracker rotator shows and saves its settings)")});
    EXPECT_FALSE(line->findChild<QPushButton*>(QStringLiteral("btnRotatorStop"))->isEnabled());
}

TEST_F(RotatorLineTest, DummyShowsItsPositionAndThePlanAndParkSendsTheParkPosition) {
    SaveRotator(1, QString(), QStringLiteral("30,20"));
    auto window = MakeWindow();
    auto* line = window->findChild<TRotatorLine*>();
    ASSERT_NE(line, nullptr);
    // Position and plan need not come in the same report, so the wait is for one that has both
    // while the line drives the rotator.
    ASSERT_TRUE(TickUntil(*line, [](const RotatorReport& r) {
        return r.Driving && r.Position && !r.PlanText.isEmpty();
    })) << line->Notices().join('\n').toStdString();
    // A copy, since later ticks replace the last report.
    const RotatorPosition start = *line->LastReport().Position;
    EXPECT_EQ(Text(*line, "lblRotatorPosition"), QStringLiteral("at azimuth %1°, elevation %2°")
                                                     .arg(start.AzimuthDeg, 0, 'f', 1)
                                                     .arg(start.ElevationDeg, 0, 'f', 1));
    // Nothing followed: the picked satellite's next pass is only shown, the antennas wait.
    const SatellitePass pass = Rs44Pass();
    // Rounded to the millisecond before the format drops the fraction: an AOS at 12:00:00.9996
    // becomes 12:00:01.000 and reads 12:00:01, where plain truncation would give 12:00:00.
    EXPECT_TRUE(Text(*line, "lblRotatorPlan")
                    .startsWith(QStringLiteral("Rotator plan for the pass at %1 UTC: ")
                                    .arg(QDateTime::fromMSecsSinceEpoch(
                                             std::llround(pass.AosUnix * 1000), Qt::UTC)
                                             .toString(QStringLiteral("HH:mm:ss")))))
        << Text(*line, "lblRotatorPlan").toStdString();
    EXPECT_TRUE(Text(*line, "lblRotatorPlan")
                    .endsWith(QStringLiteral("(shown only: Follow points the antennas)")));
    EXPECT_EQ(Text(*line, "lblRotatorTarget"), QStringLiteral("no target"));
    EXPECT_TRUE(Near(line->LastReport().Position, start.AzimuthDeg, start.ElevationDeg, 0.01));

    QTest::mouseClick(line->findChild<QPushButton*>(QStringLiteral("btnRotatorPark")),
                      Qt::LeftButton);
    // Park works with nothing followed. The dummy turns gradually, hence the wait for a reading
    // within half a degree of 30/20.
    EXPECT_TRUE(TickUntil(*line, [](const RotatorReport& r) { return Near(r.Position, 30, 20); }))
        << Text(*line, "lblRotatorPosition").toStdString();
    EXPECT_EQ(Text(*line, "lblRotatorPosition"),
              QStringLiteral("at azimuth 30.0°, elevation 20.0°"));
}

TEST_F(RotatorLineTest, FollowedPassMovesTheDummyAndStopParksIt) {
    SaveRotator(1, QString(), QStringLiteral("200,10"));
    const SatellitePass pass = Rs44Pass();
    // Set before the window is made, so its first report already falls in the middle of the pass.
    Clock = pass.HighestUnix; // the clock stands still: the dummy catches up with the satellite
    auto window = MakeWindow();
    auto* line = window->findChild<TRotatorLine*>();
    ASSERT_NE(line, nullptr);
    PickFirst(*window);
    window->Follow();
    ASSERT_EQ(window->Followed(), QStringLiteral("RS-44"));
    const LookAngles sky = Rs44At(Clock);
    // Within the tolerance of 2° of where the satellite stands, on the dummy's -180-450.
    ASSERT_TRUE(TickUntil(*line, [&](const RotatorReport& r) {
        // The 2° the rotator may lag behind, plus 0.1 for rounding.
        return Near(r.Position, sky.AzimuthDeg, sky.ElevationDeg, 2.1);
    })) << Text(*line, "lblRotatorPosition").toStdString();
    EXPECT_TRUE(Text(*line, "lblRotatorPlan").startsWith(QStringLiteral("RS-44: Rotator plan")));
    // The target is held closer than the position, as the rotator's tolerance does not enter into
    // it.
    EXPECT_TRUE(Near(line->LastReport().Target, sky.AzimuthDeg, sky.ElevationDeg, 0.2));
    EXPECT_TRUE(Text(*line, "lblRotatorTarget").startsWith(QStringLiteral("target azimuth ")));

    // Stop: the rotator parks and stays parked while the pass goes on.
    QTest::mouseClick(line->findChild<QPushButton*>(QStringLiteral("btnRotatorStop")),
                      Qt::LeftButton);
    EXPECT_TRUE(TickUntil(*line, [](const RotatorReport& r) { return Near(r.Position, 200, 10); }));
    // Moves the satellite on, so that a line still following would have a new direction to send.
    Clock += 20;
    // The condition holds at once, which makes this a single tick and its report.
    TickUntil(*line, [](const RotatorReport&) { return true; });
    EXPECT_TRUE(Near(line->LastReport().Position, 200, 10));
    EXPECT_EQ(window->Followed(), QStringLiteral("RS-44")); // tuning goes on
}

TEST_F(RotatorLineTest, AnotherProgramFindsTheRotatorInUseAndLeavesItAlone) {
    Rotctld rotctld;
    rotctld.Command(QStringLiteral("P 90 45"));
    // The dummy turns at its own pace: the test starts once it is there.
    QElapsedTimer turning;
    turning.start();
    // A reading that fails counts as not there yet, and the loop asks again until the limit of 60
    // s.
    for (auto at = rotctld.Position();
         !(at && std::abs(at->first - 90) < 0.01 && std::abs(at->second - 45) < 0.01);
         at = rotctld.Position()) {
        ASSERT_LT(turning.elapsed(), 60000) << "rotctld's dummy does not arrive at 90/45";
        QTest::qWait(200);
    }
    SaveRotator(2, rotctld.Address(), QStringLiteral("stay"));
    auto window = MakeWindow();
    auto* line = window->findChild<TRotatorLine*>();
    ASSERT_NE(line, nullptr);
    // The window has to hold the rotator before the other program starts, or that one could take
    // it first.
    ASSERT_TRUE(TickUntil(*line, [](const RotatorReport& r) { return r.Driving && r.Position; }));

    // The terminal tracker over the same pass, from before its pre-position, as a portable
    // copy beside the same tracker.xml.
    const QString program = Folder.File(QStringLiteral("velmora-tracker"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_TRACKER), program));
    // The program is given latitude, longitude and height instead of the locator; the same station
    // gives it the same pass.
    const StationPosition home = ParseStationPosition(QStringLiteral("JO02ab,30"));
    const SatellitePass pass = Rs44Pass();
    QProcess track;
    track.setWorkingDirectory(Folder.Path());
    track.start(
        program,
        {"track", "--tle", "elements/amsat.txt", "--satellite", "RS-44", "--qth",
         QStringLiteral("%1,%2,30").arg(home.LatitudeDeg).arg(home.LongitudeDeg), "--key", "K",
         "--start",
         QDateTime::fromSecsSinceEpoch(qint64(pass.AosUnix) - 150, Qt::UTC).toString(Qt::ISODate),
         "--speed", "20", "--duration", "200", "--rotator", "saved"});
    // Blocks this thread without running the event loop, so the line is not ticked meanwhile, yet
    // the window still exists and keeps its hold on the rotator.
    ASSERT_TRUE(track.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(track.readAllStandardOutput());
    // A rotator in use does not make the run fail: the program tracks on without it.
    EXPECT_EQ(track.exitCode(), 0) << track.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(
        QStringLiteral("the rotator on %1 is in use by another program (").arg(rotctld.Address())))
        << out.left(2000).toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral(" -> "))); // no move sent
    // Asked of rotctld itself, so a move by either program would show.
    const auto at = rotctld.Position();
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->first, 90, 0.01);
    EXPECT_NEAR(at->second, 45, 0.01);
    EXPECT_TRUE(line->LastReport().Driving);
}

TEST_F(RotatorLineTest, LinkThatDropsMidPassIsSaidOnceAndTrackingGoesOn) {
    Rotctld rotctld;
    // Stands between the window and rotctld, so the link can be cut while rotctld keeps running
    // and can still be asked directly.
    TcpProxy link(rotctld.Port());
    SaveRotator(2, link.Address(), QStringLiteral("stay"));
    const SatellitePass pass = Rs44Pass();
    // Half a minute into the pass, so there is a target from the first reports on.
    Clock = pass.AosUnix + 30;
    auto window = MakeWindow();
    auto* line = window->findChild<TRotatorLine*>();
    ASSERT_NE(line, nullptr);
    PickFirst(*window);
    window->Follow();
    ASSERT_TRUE(TickUntil(*line, [](const RotatorReport& r) { return r.Position && r.Target; }));
    const QString follow = Text(*window, "lblFollow");

    link.SetForwarding(false);
    // While the driver waits for a rotator that no longer answers, the window publishes each
    // new second as before.
    line->Tick();
    QStringList follows;
    for (int i = 0; i < 3; ++i) {
        // The clock moves without a tick of the line, so the text can change only if the window
        // updates itself while the driver is waiting.
        Clock += 1;
        QTest::qWait(300);
        follows << Text(*window, "lblFollow");
    }
    follows.removeDuplicates();
    // Three different texts for three seconds: had the window stalled even once, two would be
    // equal and only one of them kept.
    EXPECT_EQ(follows.size(), 3) << follows.join('\n').toStdString();
    EXPECT_FALSE(follows.contains(follow));
    ASSERT_TRUE(TickUntil(
        *line,
        [&](const RotatorReport&) {
            // One second per round, so the pass goes on while the driver runs into its timeout.
            Clock += 1;
            return !line->Notices().filter(QStringLiteral("rotator not answering")).isEmpty();
        },
        120))
        << line->Notices().join('\n').toStdString();
    // Tried again while the link is still down: each reopen fails too.
    for (int i = 0; i < 2; ++i) {
        // A new spy for each retry. Unlike in TickUntil the report has to arrive, with 30 s
        // allowed for a reopen that must first time out.
        QSignalSpy shown(line, &TRotatorLine::Shown);
        Clock += 1;
        line->Tick();
        ASSERT_TRUE(shown.wait(30000));
        EXPECT_FALSE(line->LastReport().Answering);
    }

    link.SetForwarding(true);
    ASSERT_TRUE(TickUntil(
        *line,
        [&](const RotatorReport& r) {
            Clock += 1;
            // Both are needed: the state in the report and the notice the user reads.
            return r.Answering &&
                   !line->Notices().filter(QStringLiteral("rotator answering again")).isEmpty();
        },
        120))
        << line->Notices().join('\n').toStdString();
    const QStringList lost = line->Notices().filter(QStringLiteral("rotator not answering"));
    // One notice in spite of the failed retries above: the loss is told when it happens and not at
    // each further failure.
    ASSERT_EQ(lost.size(), 1) << line->Notices().join('\n').toStdString();
    // Hamlib's words alone, without its debug trace.
    EXPECT_EQ(lost.front(),
              QStringLiteral("rotator not answering: get position: Communication timed out"));
    // Pointed again after it came back: the dummy behind rotctld follows the satellite.
    const LookAngles sky = Rs44At(Clock);
    EXPECT_TRUE(TickUntil(*line, [&](const RotatorReport&) {
        // Read past the proxy, from rotctld itself, so it shows where the dummy really is and not
        // what the window reports. The clock no longer moves here, so `sky` stays the right goal.
        const auto at = rotctld.Position();
        return at && std::abs(std::remainder(at->first - sky.AzimuthDeg, 360.0)) < 2.1 &&
               std::abs(at->second - sky.ElevationDeg) < 2.1;
    }));
}

TEST_F(RotatorLineTest, MinimumElevationPlansThePassesNotBegunAndLeavesThePassUnderWay) {
    SaveRotator(1, QString(), QStringLiteral("stay"));
    const SatellitePass pass = Rs44Pass();
    constexpr int Raised = 5;
    // The pass must still exist above the raised minimum, with a degree to spare. Otherwise the
    // search at 5° would return a later pass and the comparison would mean nothing.
    ASSERT_GT(pass.HighestElevationDeg, Raised + 1);
    const ElementFile file = ElementFile::Read(Folder.File(QStringLiteral("elements/amsat.txt")));
    const Sgp4 model(*file.Find(QString(), 44909));
    // The AOS the plan quotes: of the pass the driver finds from the clock, above `elevation`.
    const auto aosText = [&](double from, double elevation) {
        // Searched from the case's own clock, not from Epoch, so that it starts where the driver
        // does.
        const SatellitePass found =
            FindPasses(model, Home(), from, from + 86400, elevation).front();
        return QDateTime::fromMSecsSinceEpoch(std::llround(found.AosUnix * 1000), Qt::UTC)
            .toString(QStringLiteral("HH:mm:ss"));
    };
    const struct {
        const char* Label;
        bool Followed;
        double Now;
        bool Replanned;
    } cases[] = {
        {"followed, before AOS: planned above the new elevation", true, pass.AosUnix - 300, true},
        {"followed, under way: its plan stays to LOS", true, pass.AosUnix + 60, false},
        {"only shown, before AOS: shown above the new elevation", false, pass.AosUnix - 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // A new window takes up the filters and the Follow the one before left.
        QFile::remove(Folder.SettingsFile());
        Clock = c.Now; // it stands still
        auto window = MakeWindow();
        auto* line = window->findChild<TRotatorLine*>();
        ASSERT_NE(line, nullptr);
        PickFirst(*window);
        if (c.Followed)
            window->Follow();
        const QString before =
            QStringLiteral("Rotator plan for the pass at %1 UTC: ").arg(aosText(Clock, 0));
        ASSERT_TRUE(TickUntil(*line, [&](const RotatorReport& r) {
            // The report's text has no satellite name in front; the label puts "RS-44: " before it
            // when a pass is followed. One prefix therefore serves all three cases.
            return r.Driving && r.PlanText.startsWith(before);
        })) << Text(*line, "lblRotatorPlan").toStdString();

        // Setting the value emits the spin box's change signal, as a user's change would.
        window->findChild<QSpinBox*>(QStringLiteral("spnMinElevation"))->setValue(Raised);
        const QString expected = c.Replanned
                                     ? QStringLiteral("Rotator plan for the pass at %1 UTC: ")
                                           .arg(aosText(Clock, Raised))
                                     : before;
        // The two AOS times must differ in the seconds shown, or the expected prefix would match
        // whether or not the plan was made anew.
        ASSERT_NE(aosText(Clock, Raised), aosText(Clock, 0));
        EXPECT_TRUE(TickUntil(*line, [&](const RotatorReport& r) {
            return r.PlanText.startsWith(expected);
        })) << Text(*line, "lblRotatorPlan").toStdString();
        // A few ticks on, it has not changed again.
        for (int i = 0; i < 2; ++i)
            TickUntil(*line, [](const RotatorReport&) { return true; });
        // Matters most for the pass under way: its old plan already fits at the first tick, so
        // only the later reports show that the new minimum did not replace it.
        EXPECT_TRUE(line->LastReport().PlanText.startsWith(expected))
            << line->LastReport().PlanText.toStdString();
        // The name appears only when followed; a plan that is merely shown points at nothing.
        EXPECT_EQ(line->LastReport().Pointing, c.Followed ? QStringLiteral("RS-44") : QString());
    }
}
