// "Station…" in the Tracking window: the saved station edited in tracker.xml by degrees or by
// a locator, checked as "velmora-tracker station" checks it; a bad value said in the dialog
// with everything typed kept and nothing saved; the station line and passes follow a save.

#include "ElementFixtures.h"
#include "Locator.h"
#include "StationPosition.h"
#include "TStationDialog.h"
#include "TTrackingWindow.h"
#include "TempFolder.h"
#include "TrackerSettings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the station dialog with simulated keys against a temporary tracker.xml and compares what
// that file then holds with what ParseStationPosition makes of an equivalent text. The fixture
// writes a station, an element set and a catalogue before each test; Type fills the fields and
// presses OK, after which a test looks at the dialog's result, its problem label or the file. The
// dialog is given just the file's name, so the file is the link between it and the fixture's
// Settings. The window test reaches the dialog through its button and waits for the next table.
constexpr double Epoch = 1797249600.0; // 2026-12-14 12:00 UTC

class StationDialogTest : public ::testing::Test {
protected:
    // The station is saved as a locator with a height, so the first dialog a test opens starts
    // with its locator field filled.
    StationDialogTest() {
        Folder.Write(QStringLiteral("elements/amsat.txt"),
                     ShiftedElementSetText({"FO-29 (JAS-2)", 24278, 348.5}, 0));
        Folder.Write(QStringLiteral("Satellite.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Satellite>\n"
                     "  <FO-29><Norad>24278</Norad></FO-29>\n</Satellite>\n");
        Settings.SetStation(ParseStationPosition(QStringLiteral("JO02ab,30")));
    }

    // Gives null when no field has that name; callers use the result unchecked, so a renamed field
    // crashes the test instead of failing an expectation.
    static QLineEdit* Edit(const QWidget& dialog, const char* name) {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Types the fields as given (nullptr leaves one as it is) and presses OK.
    static void Type(TStationDialog& dialog, const char* latitude, const char* longitude,
                     const char* height, const char* locator) {
        // The locator comes first because it decides whether the degrees can be typed: while one
        // is in place the latitude field is disabled, and a disabled field ignores keys. An empty
        // locator therefore has to clear the saved one before the latitude is typed.
        const struct {
            const char* Name;
            const char* Text;
        } fields[] = {{"edtLocator", locator},
                      {"edtLatitude", latitude},
                      {"edtLongitude", longitude},
                      {"edtHeight", height}};
        for (const auto& field : fields) {
            if (!field.Text)
                continue;
            QLineEdit* edit = Edit(dialog, field.Name);
            // As the operator does: select all, type over it.
            edit->selectAll();
            // keyClicks with an empty string sends no key and would leave the selected text
            // standing, so clearing a field takes a Delete.
            if (*field.Text)
                QTest::keyClicks(edit, QString::fromUtf8(field.Text));
            else
                QTest::keyClick(edit, Qt::Key_Delete);
        }
        // click() runs the OK handling before it returns, so callers can read the result, the
        // label and the file at once.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    // The raw bytes, so that a rewrite which changes the file in any way shows, not just a changed
    // station.
    QByteArray SavedFile() const { return Folder.Read(QStringLiteral("tracker.xml")); }

    // Has to be declared before Settings, whose initializer asks Folder for the path.
    TempFolder Folder;
    TrackerSettings Settings{Folder.File(QStringLiteral("tracker.xml"))};
};

// The cases share one file, so each dialog opens on the station saved by the case before. The
// third, for instance, leaves the Sydney degrees of the second untouched and types a locator over
// them.
TEST_F(StationDialogTest, DegreesOrALocatorAreSavedAsTheTerminalTrackerSavesThem) {
    const struct {
        const char* Latitude;
        const char* Longitude;
        const char* Height;
        const char* Locator;
        const char* SameAs; // what "velmora-tracker station --qth" would be given
    } cases[] = {
        {"35.68", "139.77", "40", "", "35.68,139.77,40"},
        {"-33,8688", "151,2093", "", "", "-33.8688,151.2093"}, // decimal commas
        {nullptr, nullptr, "12", "pm95VQ", "PM95vq,12"},
        // A locator stands for the position whatever the degrees say.
        {"10", "10", "", "JN58td25", "JN58td25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SameAs);
        TStationDialog dialog(Settings.FileName());
        dialog.show();
        Type(dialog, c.Latitude, c.Longitude, c.Height, c.Locator);
        EXPECT_EQ(dialog.result(), QDialog::Accepted)
            << dialog.findChild<QLabel*>(QStringLiteral("lblProblem"))->text().toStdString();
        // Read through the fixture's own object and not through the dialog, so a dialog that
        // accepted without writing the file would fail here.
        const std::optional<StationPosition> saved = Settings.Station();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Text(), ParseStationPosition(QString::fromLatin1(c.SameAs)).Text());
        EXPECT_EQ(saved->Locator, ParseStationPosition(QString::fromLatin1(c.SameAs)).Locator);
    }

    // Opened again, it shows what is saved; the degrees follow the locator.
    TStationDialog dialog(Settings.FileName());
    EXPECT_EQ(Edit(dialog, "edtLocator")->text(), QStringLiteral("JN58td25"));
    const GridPosition centre = LocatorCentre(QStringLiteral("JN58td25"));
    EXPECT_NEAR(Edit(dialog, "edtLatitude")->text().toDouble(), centre.LatitudeDeg, 1e-6);
    EXPECT_FALSE(Edit(dialog, "edtLatitude")->isEnabled());
    Edit(dialog, "edtLocator")->selectAll();
    QTest::keyClick(Edit(dialog, "edtLocator"), Qt::Key_Delete);
    EXPECT_TRUE(Edit(dialog, "edtLatitude")->isEnabled());
}

// Each refused value is typed into a new dialog over the same saved station, so no case depends on
// the one before it.
TEST_F(StationDialogTest, ABadValueIsSaidAndNothingIsLost) {
    const struct {
        const char* Latitude;
        const char* Longitude;
        const char* Height;
        const char* Locator;
        const char* Said;
    } cases[] = {
        {nullptr, nullptr, nullptr, "JO02zz", "JO02zz"}, // subsquares run A to X
        {nullptr, nullptr, nullptr, "SA12", "SA12"},     // fields run A to R
        {nullptr, nullptr, nullptr, "35.6,139.7", "not a locator"},
        {nullptr, nullptr, "tall", "PM95vq", "\"tall\""},
        {"95", "10", "", "", "the latitude 95 is outside -90 to 90 degrees"},
        {"north", "10", "", "", "\"north\""},
        {"", "10", "", "", "give the latitude and the longitude, or a locator"},
    };
    const QByteArray before = SavedFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        TStationDialog dialog(Settings.FileName());
        // Needed for the visibility check below: a dialog that was not shown is invisible whether
        // or not OK closed it.
        dialog.show();
        Type(dialog, c.Latitude, c.Longitude, c.Height, c.Locator);
        EXPECT_TRUE(dialog.isVisible());
        // Rejected is also the result of a dialog nobody has closed yet, so this line proves just
        // that OK did not accept; the visibility check proves that the dialog stayed open.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        const QString said = dialog.findChild<QLabel*>(QStringLiteral("lblProblem"))->text();
        EXPECT_TRUE(said.startsWith(QLatin1String("Not saved: "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.Said))) << said.toStdString();
        // What was typed stays for the operator to mend.
        if (c.Locator) {
            EXPECT_EQ(Edit(dialog, "edtLocator")->text(), QString::fromLatin1(c.Locator));
        }
        if (c.Latitude && *c.Latitude) {
            EXPECT_EQ(Edit(dialog, "edtLatitude")->text(), QString::fromLatin1(c.Latitude));
        }
        EXPECT_EQ(SavedFile(), before);
    }
}

TEST_F(StationDialogTest, TheWindowShowsTheNewStationOnceSaved) {
    TTrackingWindow window(TrackingSources{Folder.File(QStringLiteral("elements")),
                                           Folder.File(QStringLiteral("Satellite.xml")),
                                           Settings.FileName()},
                           Folder.SettingsFile(), nullptr, [] { return Epoch; });
    // The first search must be over before the dialog is used, or its table could be taken for the
    // one that follows the save.
    ASSERT_TRUE(QSignalSpy(&window, &TTrackingWindow::PassesShown).wait(20000));
    window.findChild<QPushButton*>(QStringLiteral("btnStation"))->click();
    // The click has returned with the dialog still open, so it must not run a nested event loop; a
    // blocking dialog would hang the test on the line above.
    auto* dialog = window.findChild<TStationDialog*>();
    ASSERT_TRUE(dialog);
    // Set up before OK is pressed so that it watches from the moment of the save.
    QSignalSpy shown(&window, &TTrackingWindow::PassesShown);
    Type(*dialog, nullptr, nullptr, "40", "PM95vq");
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblStation"))->text(),
              QStringLiteral("Station: ") +
                  ParseStationPosition(QStringLiteral("PM95vq,40")).Text());
}

} // namespace

TEST_F(StationDialogTest, ItsButtonsCarryVelmorasOwnCaptions) {
    TStationDialog dialog(Settings.FileName());
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // An exact comparison: a caption supplied by the platform's theme, with an ampersand for its
    // shortcut or in another language, would fail.
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "OK");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Cancel");
}
