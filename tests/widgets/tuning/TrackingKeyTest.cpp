// Where the window listens for the tracking program: the key chosen in Option is followed at
// once, and an operator whose CAT has been On for a while without any value read is told once
// which key and file Velmora reads and how to publish there.
#include "TuningFixture.h"

#include "ListeningNotice.h"
#include "RegistryKey.h"
#include "UOptions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTest>

namespace {

// Picks out the information messages in recorded order, so warnings or errors about the radios do
// not count as the listening notice.
QStringList Informations(const MessageRecorder& messages) {
    QStringList texts;
    for (const MessageRequest& m : messages.Messages())
        if (m.Icon == MsgIcon::Information)
            texts << m.Text;
    return texts;
}

TEST_F(TuningTest, TrackingKeyChosenInOptionIsFollowedAtOnce) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    // The fixture's settings name Software\CALSAT32 as the key, so these values under another key
    // must stay unread until the option changes.
    Folder.Write(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"),
                 "Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Orbitron]\r\n"
                 "\"Satellite\"=\"FO-29\"\r\n\"RangeRate\"=\"-4500\"\r\n");
    auto main = MakeMain();
    Poll(*main);
    EXPECT_EQ(main->Satellite(), QString());

    // Queued before the menu action is triggered, because trigger() does not return while the
    // modal dialog is open; the timer fires inside the dialog's own event loop, fills in the key
    // and presses OK.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* key = dialog->findChild<QLineEdit*>(QStringLiteral("edtRegKey"));
        ASSERT_NE(key, nullptr);
        key->setText(QStringLiteral("Software\\Orbitron"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    main->findChild<QAction*>(QStringLiteral("mnuOption"))->trigger();
    EXPECT_EQ(Stored(QStringLiteral("/App"), QStringLiteral("RegKey")),
              QStringLiteral("Software\\Orbitron"));
    // Checked before the next poll: the running link must already hold the new key, without a new
    // window being made.
    EXPECT_EQ(main->Link()->TrackingKey(), QStringLiteral("Software\\Orbitron"));
    Poll(*main);
    EXPECT_EQ(main->Satellite(), QStringLiteral("FO-29"));
    EXPECT_EQ(Control<QGroupBox>(*main, "grpSatellite")->title(), QStringLiteral("FO-29"));
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
}

TEST_F(TuningTest, SaysOnceWhereItListensWhenCatIsOnAndNothingIsRead) {
    const struct {
        const char* What;
        bool Published;    // values there before CAT On
        bool OffBeforeDue; // CAT switched off again at once
        bool Told;
    } cases[] = {
        {"nothing published", false, false, true},
        {"values read", true, false, false},
        {"CAT off before the time", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The fixture's constructor runs once per test, not per case, and has already written this
        // file; removing it makes each case start with nothing to read.
        QFile::remove(Folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg")));
        Messages.Clear();
        SimulatedRadio radio(radiosim::Model::Ft847);
        UseRadio(QStringLiteral("1"), radio);
        auto main = MakeMain();
        // Set before CAT goes on, so that the 600 ms wait below outlasts the 200 ms interval and a
        // notice that should not come would have time to show.
        Timer(*main, "tmrListening")->setInterval(200);
        if (c.Published)
            Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
        Poll(*main);

        ClickCat(*main);
        ASSERT_TRUE(main->Running());
        // A second click switches CAT off again, and ClickCat returns only when the closing has
        // ended, so the wait below runs with CAT off.
        if (c.OffBeforeDue)
            ClickCat(*main);
        QTest::qWait(600);
        const QStringList told = Informations(Messages);
        if (!c.Told) {
            EXPECT_TRUE(told.isEmpty()) << told.join("\n");
            continue;
        }
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.at(0), ListeningNotice::Text(QStringLiteral("Software\\CALSAT32")));
        // The comparison above takes its expected text from the same function, so the parts an
        // operator needs are also checked literally.
        for (const QString& part :
             {QStringLiteral("HKEY_CURRENT_USER\\Software\\CALSAT32"), RegistryFileName(),
              QStringLiteral("Tracking window (menu Tracking, Ctrl+T): pick the satellite and "
                             "press Follow"),
              QStringLiteral("velmora-tracker track --tle")})
            EXPECT_TRUE(told.at(0).contains(part)) << part;
        // Once: not again at the next CAT On.
        ClickCat(*main);
        // The click before this one switched CAT off; this one switches it on again.
        ClickCat(*main);
        QTest::qWait(600);
        // Messages were not cleared since the first notice, so a count of 1 means that no second
        // one came.
        EXPECT_EQ(Informations(Messages).size(), 1);
    }
}

} // namespace
