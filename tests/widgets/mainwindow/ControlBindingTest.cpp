// The controls reach their handlers: stage buttons by tag, the mode box on the operator's
// changes only, the arrows through the key preview, the options command.
#include "MainWindowFixture.h"
#include "TTrackingWindow.h"
#include "XMLInifile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

// Sends clicks and keys to a main window and checks the stage, mode or window that results. The
// mode tests fill the list themselves and compare the box's text with the window's Mode(), because
// the box can change without the mode being applied. Keys go to the focused widget or to a named
// one, so focus is set before they are sent. The tracking tests use the settings file as the link
// between runs: one reads it after closing, the other writes it before the window is made.
TEST_F(MainWindowTest, StageButtonsSetTheStageOfTheirTag) {
    auto window = MakeShownWindow();
    const struct {
        const char* button;
        TStage stage;
    } clicks[] = {
        {"btnDownlink", tsDownlink},   {"btnSatellite", tsSatellite},
        {"btnSatellite", tsSatellite}, // a click on the button already down still counts
        {"btnUplink", tsUplink},       {"btnDownlink", tsDownlink},
    };
    for (const auto& c : clicks) {
        auto* button = Control<QPushButton>(*window, c.button);
        // The clicks share one window, so each starts from the stage the last one left. The second
        // click on btnSatellite must leave the button checked and not toggle it off.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window->Stage(), c.stage) << c.button;
        EXPECT_TRUE(button->isChecked()) << c.button;
    }
}

TEST_F(MainWindowTest, ModeBoxAppliesWhatTheOperatorTypesButNotWhatTheProgramSets) {
    auto window = MakeShownWindow();
    auto* mode = Control<QComboBox>(*window, "cmbMode");
    mode->setFocus();
    // Typed key by key into the box's line edit, as an operator would, which makes Qt report the
    // text as edited by the user.
    QTest::keyClicks(mode->lineEdit(), QStringLiteral("USB"));
    EXPECT_EQ(window->Mode(), QStringLiteral("USB"));

    // From here on the list, the index and the text are changed by calls. Qt sends its general
    // change signals for these too, but not the ones reserved for user action, so Mode() must stay
    // at the typed USB although the box now reads CW/CW.
    mode->addItems({QStringLiteral("LSB/USB"), QStringLiteral("FM")});
    mode->setCurrentIndex(1);
    mode->setEditText(QStringLiteral("CW/CW"));
    EXPECT_EQ(window->Mode(), QStringLiteral("USB"));
}

TEST_F(MainWindowTest, ArrowsCycleTheModeListFromAnyControl) {
    auto window = MakeShownWindow();
    auto* mode = Control<QComboBox>(*window, "cmbMode");
    mode->addItems({QStringLiteral("LSB/USB"), QStringLiteral("CW/CW"), QStringLiteral("FM")});
    mode->setCurrentIndex(0);
    // The presses build on each other, starting at index 0 of three entries. Up moves forward: 0
    // to 1 (CW/CW), to 2 (FM), then round to 0 (LSB/USB). Down moves back: 0 round to 2 (FM), then
    // to 1 (CW/CW).
    const struct {
        const char* focus;
        Qt::Key key;
        const char* modeAfter;
    } presses[] = {
        {"cmbMode", Qt::Key_Up, "CW/CW"}, // the box alone would step back
        {"cmbMode", Qt::Key_Up, "FM"},    {"edtQso", Qt::Key_Up, "LSB/USB"}, // wraps round
        {"edtQso", Qt::Key_Down, "FM"},   {"cmbMode", Qt::Key_Down, "CW/CW"},
    };
    for (const auto& p : presses) {
        auto* focus = Control<QWidget>(*window, p.focus);
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), p.key);
        // Both are checked: the entry the box shows and the mode the window applied have to move
        // together.
        EXPECT_EQ(mode->currentText(), QString::fromLatin1(p.modeAfter)) << p.focus;
        EXPECT_EQ(window->Mode(), QString::fromLatin1(p.modeAfter)) << p.focus;
    }
}

TEST_F(MainWindowTest, ArrowsCycleTheModeOnlyWithoutASingleModifier) {
    const struct {
        const char* what;
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // An empty modeAfter means the key must not cycle: no mode is applied and the box stays on
        // LSB/USB. The rows show the rule: no modifier or two of Ctrl, Shift and Alt cycle,
        // exactly one does not, and the keypad flag does not count as one.
        const char* modeAfter; // the mode box starts on LSB/USB of LSB/USB, CW/CW, FM
        bool listOpen;
    } cases[] = {
        {"Up", "edtQso", Qt::Key_Up, Qt::NoModifier, "CW/CW", false},
        {"Down", "cmbMode", Qt::Key_Down, Qt::NoModifier, "FM", false},
        {"keypad Up", "edtQso", Qt::Key_Up, Qt::KeypadModifier, "CW/CW", false},
        {"Ctrl+Shift+Up", "edtQso", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, "CW/CW",
         false},
        {"Ctrl+Alt+Down", "cmbMode", Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, "FM",
         false},
        // A single modifier: the key is the focused control's.
        {"Alt+Down opens the list", "cmbMode", Qt::Key_Down, Qt::AltModifier, "", true},
        {"Alt+Up", "edtQso", Qt::Key_Up, Qt::AltModifier, "", false},
        {"Shift+Up", "edtQso", Qt::Key_Up, Qt::ShiftModifier, "", false},
        {"Shift+Down", "edtQso", Qt::Key_Down, Qt::ShiftModifier, "", false},
        {"Ctrl+Up", "edtQso", Qt::Key_Up, Qt::ControlModifier, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so that a mode applied by the case before cannot pass for
        // this one's result.
        auto window = MakeShownWindow();
        auto* mode = Control<QComboBox>(*window, "cmbMode");
        mode->addItems({QStringLiteral("LSB/USB"), QStringLiteral("CW/CW"), QStringLiteral("FM")});
        mode->setCurrentIndex(0);
        Control<QWidget>(*window, c.focus)->setFocus();

        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);

        // Read before hidePopup, which would make the answer false in every case. The list is
        // closed afterwards so that it does not stay open over the checks that follow.
        const bool listOpen = mode->view()->isVisible();
        mode->hidePopup();
        EXPECT_EQ(listOpen, c.listOpen);
        // The window starts without a mode: only a cycle applies one.
        EXPECT_EQ(window->Mode(), QString::fromLatin1(c.modeAfter));
        // The first character of modeAfter is tested: a terminating zero there means the string is
        // empty, and the starting entry is expected instead.
        EXPECT_EQ(mode->currentText(), QString::fromLatin1(*c.modeAfter ? c.modeAfter : "LSB/USB"));
    }
}

TEST_F(MainWindowTest, CtrlOOpensTheOptionsDialog) {
    // The dialog needs the transceiver catalogue beside the executable.
    QFile catalogue(QStringLiteral(VELMORA_SOURCE_DIR "/data/Transceiver.xml"));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    Folder.Write(QStringLiteral("Transceiver.xml"), catalogue.readAll());
    auto window = MakeShownWindow();
    Qso(*window)->setFocus();
    // Drops whatever was reported while the window started, so the error check below covers only
    // the opening of the dialog.
    Messages.Clear();

    // The key press is handed over as a function, so it happens inside the helper. What comes back
    // is compared with the dialog's class name.
    const QString opened =
        ModalDialogOpenedBy([&] { QTest::keyClick(Qso(*window), Qt::Key_O, Qt::ControlModifier); });

    EXPECT_EQ(opened, QStringLiteral("TOptions"));
    EXPECT_TRUE(MessagesWith(MsgIcon::Error).isEmpty())
        << Messages.Texts().join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, CtrlTOpensOneTrackingWindowAndClosingKeepsItsPlace) {
    auto window = MakeShownWindow();
    Qso(*window)->setFocus();
    QTest::keyClick(Qso(*window), Qt::Key_T, Qt::ControlModifier);
    TTrackingWindow* tracking = window->Tracking();
    ASSERT_NE(tracking, nullptr);
    EXPECT_TRUE(tracking->isVisible());
    EXPECT_FALSE(tracking->isModal()); // tuning goes on beside it
    tracking->setGeometry(300, 200, 650, 430);

    // The second press goes to the main window itself, as the tracking window has been opened
    // since. The same pointer must come back, which shows that the open window is reused.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window->Tracking(), tracking);

    window->close();
    TXMLIniFile ini(Folder.SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Tracking"), false));
    // Left is compared with x() and not with 300: for a top-level window Qt counts the frame in
    // x() but not in setGeometry, so the two can differ. The width leaves the frame out in both,
    // so 650 can be expected as it stands.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), tracking->x());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Width"), 0), 650);
}

TEST_F(MainWindowTest, AFollowRunningWhenVelmoraClosedOpensTheTrackingWindowAtStart) {
    const struct {
        const char* Label;
        const char* Following;
        bool Automatic;
        // The window must open if a satellite name is stored or Automatic is set; with an empty
        // name and Automatic off it must stay closed.
        bool Opens;
    } cases[] = {{"Follow by hand", "FO-29", false, true},
                 {"Automatic", "", true, true},
                 {"nothing followed", "", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        {
            // The cases reuse one settings file. Both values are written each time, so the empty
            // name replaces the FO-29 of the first case. The block ends the ini object's life
            // before the window is made.
            TXMLIniFile ini(Folder.SettingsFile());
            ini.OpenNode(QStringLiteral("/Tracking"), true);
            ini.WriteString(QStringLiteral("Following"), QString::fromLatin1(c.Following));
            ini.WriteBool(QStringLiteral("Automatic"), c.Automatic);
            ini.CloseNode();
            ini.UpdateFile();
        }
        auto window = MakeWindow();
        EXPECT_EQ(window->Tracking(), nullptr); // not before the event loop runs
        // Runs the event loop for 50 ms, which gives the opening put off at start its chance to
        // happen. The case that opens nothing waits just as long, so its null result means
        // something.
        QTest::qWait(50);
        EXPECT_EQ(window->Tracking() != nullptr, c.Opens);
        if (c.Opens) {
            EXPECT_TRUE(window->Tracking()->isVisible());
            // What the Tracking window says of the resumed Follow reaches the notice line.
            const QString resumed = QStringLiteral("Follow resumed at start: FO-29 was followed "
                                                   "when Velmora closed.");
            // The signal is emitted by hand, so this checks the connection from the tracking
            // window to the notice line and not when a Follow is resumed.
            emit window->Tracking()->FollowResumed(resumed);
            EXPECT_TRUE(Messages.NoticeTexts().contains(resumed));
        }
    }
}
