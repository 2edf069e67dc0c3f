// "Update elements" in the Tracking window against HTTP servers the test starts on 127.0.0.1:
// the progress line, the table searched again on the new file, replies that must never
// replace good elements (an HTML page, a 404, nobody listening), and a window that stays
// usable and closes while a server keeps it waiting.

#include "ElementFixtures.h"
#include "HttpTestServer.h"
#include "OrbitInput.h"
#include "StationPosition.h"
#include "TElementUpdateBar.h"
#include "TMessageArea.h"
#include "TTrackingWindow.h"
#include "TempFolder.h"
#include "TrackerSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Epoch = 1797249600.0; // 2026-12-14 12:00 UTC, the sets' epoch

const QByteArray Fo29 = ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, 0);
const QByteArray Rs44 = ShiftedElementSetText({"RS-44", 44909, 348.5}, 120);

// Each test gets a fresh folder, settings file and server. A test first serves replies and adds
// sources, then calls MakeWindow, then presses the button through RunUpdate and compares the line,
// the table and the files on disk.
class UpdateElementsTest : public ::testing::Test {
protected:
    UpdateElementsTest() {
        qputenv("no_proxy", "127.0.0.1");
        // The old file holds FO-29 alone. A source added under the name amsat updates this very
        // file, which is how the tests tell old elements from new ones.
        Folder.Write(QStringLiteral("elements/amsat.txt"), Fo29);
        // Both satellites are listed here, so RS-44 is missing from the first table for want of
        // elements and can appear as soon as an update brings them.
        Folder.Write(QStringLiteral("Satellite.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Satellite>\n"
                     "  <FO-29><Norad>24278</Norad></FO-29>\n"
                     "  <RS-44><Norad>44909</Norad></RS-44>\n"
                     "</Satellite>\n");
        Settings.SetStation(ParseStationPosition(QStringLiteral("JO02ab,30")));
        // Only the test's own server: the default sources are never asked.
        Settings.RemoveSource(QStringLiteral("celestrak"));
        // Removing the default entries also frees their names, which the tests add again with an
        // address on Server.
        Settings.RemoveSource(QStringLiteral("amsat"));
        Settings.RemoveSource(QStringLiteral("satnogs"));
        Settings.RemoveSource(QStringLiteral("satnogs-satellites"));
    }

    // The clock function holds this fixture's address and reads Clock at each call, so the window
    // must go before the fixture does. The spy is made once the constructor has returned: the
    // first PassesShown has to come from the event loop, or the wait runs its full 20 s and fails.
    std::unique_ptr<TTrackingWindow> MakeWindow() {
        auto window = std::make_unique<TTrackingWindow>(
            TrackingSources{Folder.File(QStringLiteral("elements")),
                            Folder.File(QStringLiteral("Satellite.xml")), Settings.FileName()},
            Folder.SettingsFile(), nullptr, [this] { return Clock; });
        EXPECT_TRUE(QSignalSpy(window.get(), &TTrackingWindow::PassesShown).wait(20000));
        return window;
    }
    // Column 0 of each row, sorted so that the order of the passes does not matter. Duplicates are
    // kept: a satellite with two rows would be listed twice, so comparing with one name also
    // checks that there is one row.
    static QStringList Satellites(const TTrackingWindow& window) {
        const auto* table = window.findChild<QTableWidget*>(QStringLiteral("tblPasses"));
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << table->item(row, 0)->text();
        names.sort();
        return names;
    }
    // Presses the button and waits for the update's end and the table searched after it.
    static QString RunUpdate(TTrackingWindow& window, QStringList* progress = nullptr) {
        auto* bar = window.findChild<TElementUpdateBar*>();
        // The spies must exist before the click, because a signal sent while click() is still
        // running would otherwise be lost.
        QSignalSpy lines(bar, &TElementUpdateBar::ProgressShown);
        QSignalSpy finished(bar, &TElementUpdateBar::UpdateFinished);
        QSignalSpy shown(&window, &TTrackingWindow::PassesShown);
        window.findChild<QPushButton*>(QStringLiteral("btnUpdateElements"))->click();
        // wait() returns true for a further signal and ignores those already counted. Without the
        // count() test first, an update that ended inside click() would cost 20 s and fail.
        EXPECT_TRUE(finished.count() > 0 || finished.wait(20000));
        // The table has to be shown again after every press made through here, also when the
        // source was held back or all the fetches failed.
        EXPECT_TRUE(shown.count() > 0 || shown.wait(20000));
        if (progress)
            for (const QList<QVariant>& line : lines)
                *progress << line.at(0).toString();
        // The text left standing after the update. With several sources it has one line for each,
        // parted by newlines, and the callers split it.
        return bar->Line();
    }

    TempFolder Folder;
    double Clock = Epoch; // the window's, as "velmora --start" replays a pass
    // Settings is built from Folder's path, so Folder has to be declared before it; it is then
    // also destroyed after it.
    TrackerSettings Settings{Folder.File(QStringLiteral("tracker.xml"))};
    HttpTestServer Server;
};

TEST_F(UpdateElementsTest, ANewFileIsFetchedWithItsProgressAndTheTableSearchedAgain) {
    // The reply holds the set already on disk and one more, hence 2 sets of which 1 is new. FO-29
    // is unchanged and does not count as updated.
    Server.Serve("/nasabare.txt", HttpTestServer::File(Fo29 + Rs44));
    Settings.AddSource(QStringLiteral("amsat"), Server.Url("/nasabare.txt"));
    auto window = MakeWindow();
    EXPECT_EQ(Satellites(*window), QStringList{QStringLiteral("FO-29")});

    QStringList progress;
    const QString result = RunUpdate(*window, &progress);
    EXPECT_EQ(result, QStringLiteral("amsat: 2 sets, 1 new, 0 updated, 0 gone (amsat.txt)"));
    // An assertion that stops the test, since first() below must not be called on an empty list.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first(), QStringLiteral("Updating elements…"));
    // The byte count is taken from the served text itself, so the fixtures can change without
    // touching this line.
    EXPECT_TRUE(progress.contains(
        QStringLiteral("Updating elements, 1 of 1 sources done: amsat done (%1 bytes)")
            .arg((Fo29 + Rs44).size())))
        << progress.join(QLatin1Char('|')).toStdString();
    // The first and the last line are left out, as they need not have this form. With three lines
    // mid(1, 1) checks the middle one; with two the length is 0 and nothing is checked.
    for (const QString& line : progress.mid(1, progress.size() - 2))
        EXPECT_TRUE(line.startsWith(QLatin1String("Updating elements, "))) << line.toStdString();
    EXPECT_EQ(Satellites(*window), (QStringList{"FO-29", "RS-44"}));
    // The file must equal the reply byte for byte: it is replaced, not merged with the old one.
    EXPECT_EQ(Folder.Read(QStringLiteral("elements/amsat.txt")), Fo29 + Rs44);
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("btnUpdateElements"))->isEnabled());

    // The fetch is dated on the system clock, not on the window's replayed one.
    const std::optional<double> fetched = Settings.FetchedUnix(QStringLiteral("amsat"));
    ASSERT_TRUE(fetched);
    // Had the window's clock been stored, the value would be Epoch on whatever day the test runs.
    // The 60 s allow for a slow machine.
    EXPECT_NEAR(*fetched, SystemTrackingNow(), 60);

    // Pressed again at once: the source is spared, as the terminal's update spares it.
    EXPECT_EQ(RunUpdate(*window),
              QStringLiteral("amsat: fetched 0.0 h ago, not fetched again before %1 UTC "
                             "(CelesTrak asks for 2 hours between fetches of a file)")
                  .arg(UtcTimeText(*fetched + 2 * 3600).left(5)));
    // The count covers the whole test, so 1 means that the second press sent no request.
    EXPECT_EQ(Server.Requests().size(), 1);
}

TEST_F(UpdateElementsTest, AFetchOnTheSystemClockHoldsTheSourceBackWhateverPassIsReplayed) {
    Server.Serve("/nasabare.txt", HttpTestServer::File(Fo29 + Rs44));
    Settings.AddSource(QStringLiteral("amsat"), Server.Url("/nasabare.txt"));
    // "velmora-tracker update" fetched ten minutes ago.
    const double fetched = std::floor(SystemTrackingNow() - 600);
    // Each case catches a wrong use of the replayed clock. Two years back the fetch would seem to
    // lie in the future; two years ahead it would seem 17520 hours old, far beyond the 2 hours,
    // and the source would be asked again.
    const struct {
        const char* Label;
        double Replayed;
    } cases[] = {{"a pass two years back", fetched - 2 * 365 * 86400.0},
                 {"a pass two years ahead", fetched + 2 * 365 * 86400.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Settings.SetFetchedUnix(QStringLiteral("amsat"), fetched);
        // Set before the window is made, so that its first search already runs at the replayed
        // time.
        Clock = c.Replayed;
        auto window = MakeWindow();
        // Two presses, because the first must not alter the stored time in a way that lets the
        // second one through.
        for (int press = 0; press < 2; ++press) {
            const QString line = RunUpdate(*window);
            // 600 s are about 0.17 h. Matching just "0." leaves room for the time the test itself
            // takes.
            EXPECT_TRUE(line.startsWith(QLatin1String("amsat: fetched 0.")) &&
                        line.contains(QStringLiteral("not fetched again before %1 UTC")
                                          .arg(UtcTimeText(fetched + 2 * 3600).left(5))))
                << line.toStdString();
        }
        // Counted over both cases, so neither may have reached the server, although a good reply
        // was ready there.
        EXPECT_EQ(Server.Requests().size(), 0);
        EXPECT_EQ(Settings.FetchedUnix(QStringLiteral("amsat")), std::optional<double>(fetched));
    }
}

// The numbers expected here come from the two JSON fixtures and Satellite.xml and must change with
// them: 2 + 7 make the 9 tunable satellites, and the 7 new ones are those named in the line.
TEST_F(UpdateElementsTest, SatnogsDbsFilesComeInAndTheLineSaysWhatIsTunable) {
    const auto fixture = [](const char* name) {
        QFile file(QStringLiteral(STATION_DATA "/") + QLatin1String(name));
        // EXPECT and not ASSERT, as ASSERT returns without a value and this lambda returns the
        // bytes. An unreadable fixture is reported by name and an empty body is served.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    Server.Serve("/transmitters", HttpTestServer::File(fixture("satnogs-transmitters.json")));
    Server.Serve("/satellites", HttpTestServer::File(fixture("satnogs-satellites.json")));
    Settings.AddSource(QStringLiteral("satnogs"), Server.Url("/transmitters"));
    Settings.AddSource(QStringLiteral("satnogs-satellites"), Server.Url("/satellites"));
    auto window = MakeWindow();
    // The records left out are the terminal's to list: one line per source and the count.
    EXPECT_EQ(RunUpdate(*window).split(QLatin1Char('\n')),
              (QStringList{"satnogs: 24 transmitters, 24 new, 0 updated, 0 gone (satnogs.json)",
                           "satnogs-satellites: 11 satellites, 11 new, 0 updated, 0 gone "
                           "(satnogs-satellites.json)",
                           "Tunable: 9 satellites, 2 of Satellite.xml and 7 from SatNOGS DB; 7 new "
                           "since the last update: AO-7, SO-50, TO-108, QO-100, FO-118, ISS, "
                           "KITSUNE_2_B."}));
    // The element files are read as before, these two beside them.
    EXPECT_EQ(Satellites(*window), QStringList{QStringLiteral("FO-29")});
    const auto* problems = window->findChild<TMessageArea*>(QStringLiteral("lblProblems"));
    ASSERT_TRUE(problems);
    // Both new files have "satnogs" in their names, so a complaint naming either of them would be
    // found here.
    EXPECT_FALSE(problems->Text().contains(QLatin1String("satnogs")))
        << problems->Text().toStdString();
}

TEST_F(UpdateElementsTest, FailuresAreSaidPlainlyAndTheOldElementsStay) {
    // The status is 200, so the status alone cannot tell this page from a good file.
    Server.Serve("/portal",
                 HttpTestServer::Reply(200, "OK", "text/html; charset=utf-8",
                                       "<!DOCTYPE html>\n<html><head><title>Hotel "
                                       "Wi-Fi</title></head><body>Log in</body></html>"));
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The listener closes at the end of the block,
        // and a connection to that port is then refused.
        QTcpServer nobody;
        ASSERT_TRUE(nobody.listen(QHostAddress::LocalHost, 0));
        closedPort = nobody.serverPort();
    }
    // One source for each way to fail. Just amsat has a file from before, so its message says that
    // the old file stays, while the other two say there is none yet.
    Settings.AddSource(QStringLiteral("amsat"), Server.Url("/portal"));
    Settings.AddSource(QStringLiteral("club"), Server.Url("/no/such/file.txt"));
    Settings.AddSource(QStringLiteral("offline"),
                       QStringLiteral("http://127.0.0.1:%1/amateur.txt").arg(closedPort));
    auto window = MakeWindow();

    const QStringList lines = RunUpdate(*window).split(QLatin1Char('\n'));
    // Stops the test on any other count, because the three lines are read by index below.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(
        QLatin1String("amsat: not updated, the old file stays: 127.0.0.1: an HTML page came back")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral(
                            "club: not updated, no file of it yet: 127.0.0.1: HTTP 404 Not Found"));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("offline: not updated, no file of it yet: "
                                                  "127.0.0.1: Connection refused")))
        << lines[2].toStdString();
    EXPECT_EQ(Folder.Read(QStringLiteral("elements/amsat.txt")), Fo29);
    EXPECT_EQ(Satellites(*window), QStringList{QStringLiteral("FO-29")});
}

TEST_F(UpdateElementsTest, TheWindowStaysUsableAndClosesWhileAServerKeepsItWaiting) {
    HttpTestServer::Answer silent;
    // RunUpdate cannot be used with this reply, as it waits for an end of the update that does not
    // come here.
    silent.Silent = true;
    Server.Serve("/nasabare.txt", silent);
    Settings.AddSource(QStringLiteral("amsat"), Server.Url("/nasabare.txt"));
    auto window = MakeWindow();
    auto* bar = window->findChild<TElementUpdateBar*>();
    window->findChild<QPushButton*>(QStringLiteral("btnUpdateElements"))->click();
    // Checked straight after click(): the press starts the update and returns without waiting for
    // the server.
    EXPECT_TRUE(bar->Updating());
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("btnUpdateElements"))->isEnabled());

    // A filter changed meanwhile is searched and shown.
    QSignalSpy shown(window.get(), &TTrackingWindow::PassesShown);
    // The value must differ from the one the box already has: setting the same value sends no
    // change signal, and the wait would fail.
    window->findChild<QSpinBox*>(QStringLiteral("spnHours"))->setValue(12);
    EXPECT_TRUE(shown.wait(20000));
    EXPECT_TRUE(bar->Updating());
    EXPECT_EQ(Satellites(*window), QStringList{QStringLiteral("FO-29")});

    // Closed with the fetch still waiting for its 30 s time-out: given up at once.
    QElapsedTimer timer;
    timer.start();
    // Destroys the window with its update bar, so bar must not be used from here on. The 10 s
    // limit lies well under the 30 s time-out, so a destructor that sat out the fetch would fail.
    window.reset();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(Folder.Read(QStringLiteral("elements/amsat.txt")), Fo29);
}

} // namespace
