// Satellite, stage and mode selection: applying a plan, the stage display, the mode box, the
// loop-test switch and what is kept per satellite in the settings file.
#include "TTrackingWindow.h"
#include "TuningFixture.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include "SatTransceiver.h"

namespace {

// The background that marks the box the operator tunes first. The stage test compares it exactly,
// so the window's marking colour and this constant have to change together.
const QColor DesignEditColor(185, 209, 234);

// Reads the Base role, which a line edit or a combo box paints behind its text, from the widget's
// own palette. A marked box differs there from the application's palette.
QColor Base(const QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}
// The unmarked colour comes from the running application's palette, not from a constant, so the
// comparison holds under whatever theme the tests run with.
QColor NormalBase() {
    return QGuiApplication::palette().color(QPalette::Base);
}

// Indexed by int(TStage), so the order must be that of the enum: beacon 0, uplink 1, downlink 2,
// satellite 3. The same numbers are what LastStage holds in the settings file.
const char* const StageButtons[] = {"btnBeacon", "btnUplink", "btnDownlink", "btnSatellite"};

// Takes a satellite without a stored section through its first contact. The first half checks the
// defaults taken from the plan and that the settings file is byte for byte as before; the second
// half makes two changes by hand and reads each back from the file.
TEST_F(TuningTest, FirstContactAppliesThePlanAndWritesNothing) {
    auto main = MakeMain();
    // Taken after the window is built and before the satellite is published, so a difference later
    // on can only come from applying the plan.
    const QByteArray before = SettingsBytes();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));

    EXPECT_EQ(main->Satellite(), "FO-29");
    EXPECT_EQ(Control<QGroupBox>(*main, "grpSatellite")->title(), "FO-29");
    EXPECT_EQ(main->Stage(), TStage::tsUplink);
    EXPECT_TRUE(Button(*main, "btnUplink")->isChecked());
    QComboBox* modes = ModeBox(*main);
    ASSERT_EQ(modes->count(), 2);
    EXPECT_EQ(modes->itemText(0), "LSB/USB");
    EXPECT_EQ(modes->itemText(1), "CW/CW");
    EXPECT_EQ(modes->currentIndex(), 0);
    EXPECT_EQ(main->Mode(), "LSB/USB");
    EXPECT_EQ(main->UplinkMode(), "LSB");
    EXPECT_EQ(main->DownlinkMode(), "USB");
    // FO-29's transponder inverts, so uplink and downlink add up to a constant: 145,950,000 +
    // 435,850,000 = 581,800,000. Tuning one up by 1 kHz takes the other down by 1 kHz.
    EXPECT_EQ(main->HeteroFreq(), 581800000);
    EXPECT_EQ(Text(*main, "edtFreq1"), "145,950,000");
    // The middle of the downlink passband 435,800,000 to 435,900,000. The range rate of -4500 does
    // not show here: CAT is off, no tick has run, and the boxes hold the plan's own frequencies.
    EXPECT_EQ(Text(*main, "edtFreq2"), "435,850,000");
    // Adjust 0 is its starting value: the box stays empty.
    EXPECT_EQ(main->Adjust(), 0);
    EXPECT_EQ(Text(*main, "edtAdjust"), "");
    EXPECT_TRUE(Edit(*main, "edtPlTone")->isHidden());
    EXPECT_TRUE(Button(*main, "btnActivate")->isHidden());
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");

    // From now on each change of the operator's is kept at once.
    Button(*main, "btnDownlink")->click();
    EXPECT_EQ(Stored("/Satellite/FO-29", "LastStage"), "2");
    QLineEdit* typing = modes->lineEdit();
    // With the old text selected, the first key replaces it. The keys then arrive one by one, so
    // the box passes through "C", "CW" and "CW/" before the text equals the second item and index
    // 1 is selected.
    typing->selectAll();
    QTest::keyClicks(typing, "CW/CW");
    EXPECT_EQ(Stored("/Satellite/FO-29", "LastMode"), "CW/CW");
    EXPECT_EQ(modes->currentIndex(), 1);
    EXPECT_EQ(main->UplinkMode(), "CW");
}

// Runs each stored LastStage against what the plan allows. A number outside 0 to 3, such as 7 or
// -1, counts as none stored and gives the uplink stage, and so does a stage the plan cannot offer.
TEST_F(TuningTest, StoredStageFollowsThePlansRules) {
    const struct {
        const char* satellite;
        const char* lastStage; // nullptr: none stored
        TStage stage;
        bool beacon, uplink, downlink, loopTest;
    } cases[] = {
        {"FO-29", nullptr, TStage::tsUplink, true, true, true, true},
        {"FO-29", "0", TStage::tsBeacon, true, true, true, true},
        {"FO-29", "3", TStage::tsSatellite, true, true, true, true},
        {"FO-29", "7", TStage::tsUplink, true, true, true, true},
        {"FO-29", "-1", TStage::tsUplink, true, true, true, true},
        // No beacon: the beacon stage cannot be entered.
        {"NOBEACON", "0", TStage::tsUplink, false, true, true, true},
        // FM only: always the satellite stage, whatever was stored.
        {"SO-50", "2", TStage::tsSatellite, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.satellite) + " " + (c.lastStage ? c.lastStage : "none"));
        // The settings file is not cleared between rows, so the FO-29 row with nothing stored has
        // to stay ahead of the FO-29 rows that store a stage; further down it would read their
        // value.
        if (c.lastStage)
            WriteSettings(QStringLiteral("/Satellite/") + c.satellite,
                          {{QStringLiteral("LastStage"), QString::fromLatin1(c.lastStage)}});
        auto main = MakeMain();
        Track(*main, QString::fromLatin1(c.satellite), QStringLiteral("0"));
        EXPECT_EQ(main->Stage(), c.stage);
        // The button is checked apart from Stage(), since a stage taken from the settings file is
        // set without a click and the display has to follow it.
        EXPECT_TRUE(Button(*main, StageButtons[int(c.stage)])->isChecked());
        EXPECT_EQ(Button(*main, "btnBeacon")->isEnabled(), c.beacon);
        EXPECT_EQ(Button(*main, "btnUplink")->isEnabled(), c.uplink);
        EXPECT_EQ(Button(*main, "btnDownlink")->isEnabled(), c.downlink);
        EXPECT_EQ(Button(*main, "btnLoopTest")->isEnabled(), c.loopTest);
        // These two stay enabled in all the rows: even a satellite limited to the satellite stage
        // can be put on CAT.
        EXPECT_TRUE(Button(*main, "btnSatellite")->isEnabled());
        EXPECT_TRUE(Button(*main, "btnCatOn")->isEnabled());
        EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
    }
}

// The first box belongs to what the operator tunes, so the downlink stage swaps labels and
// frequencies against the uplink stage. In the beacon stage both boxes show the beacon, equal
// because the range rate is 0. The satellite stage marks neither box.
TEST_F(TuningTest, EachStageShowsWhatTheOperatorTunesFirstAndMarksIt) {
    const struct {
        TStage stage;
        const char *label1, *label2, *freq1, *freq2, *mode;
        bool freq1Marked, modeMarked;
    } cases[] = {
        {TStage::tsBeacon, "Beacon", "Downlink", "435,795,000", "435,795,000", "CW", true, false},
        {TStage::tsUplink, "Uplink", "Downlink", "145,950,000", "435,850,000", "LSB/USB", true,
         true},
        {TStage::tsDownlink, "Downlink", "Uplink", "435,850,000", "145,950,000", "LSB/USB", true,
         true},
        {TStage::tsSatellite, "Uplink", "Downlink", "145,950,000", "435,850,000", "LSB/USB", false,
         false},
    };
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    // One window goes through the rows in order, so each row also checks that the previous stage
    // left nothing behind: after the beacon's CW, the uplink row must find LSB/USB and its mark
    // back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label1);
        Button(*main, StageButtons[int(c.stage)])->click();
        EXPECT_EQ(main->Stage(), c.stage);
        EXPECT_EQ(Control<QLabel>(*main, "lblFreq1")->text(), c.label1);
        EXPECT_EQ(Control<QLabel>(*main, "lblFreq2")->text(), c.label2);
        EXPECT_EQ(Text(*main, "edtFreq1"), c.freq1);
        EXPECT_EQ(Text(*main, "edtFreq2"), c.freq2);
        EXPECT_EQ(ModeBox(*main)->currentText(), c.mode);
        EXPECT_EQ(Base(Edit(*main, "edtFreq1")), c.freq1Marked ? DesignEditColor : NormalBase());
        EXPECT_EQ(Base(Edit(*main, "edtFreq2")), NormalBase());
        EXPECT_EQ(Base(ModeBox(*main)), c.modeMarked ? DesignEditColor : NormalBase());
        EXPECT_EQ(Stored("/Satellite/FO-29", "LastStage"), QString::number(int(c.stage)));
    }
}

// A measured Adjust is stored under its mode's name with "/" turned into "_", so CW/CW and LSB/USB
// have separate values. The first window measures and closes; the second can know the value from
// the settings file alone.
TEST_F(TuningTest, AdjustIsKeptPerModeAndComesBackAfterARestart) {
    {
        auto main = MakeMain();
        Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
        Button(*main, "btnDownlink")->click();
        // One step up from LSB/USB, the first of FO-29's two modes, to CW/CW. The next step wraps
        // round to LSB/USB.
        main->CycleMode(true);
        ASSERT_EQ(main->Mode(), "CW/CW");
        Button(*main, "btnLoopTest")->click();
        main->SetAdjust(-1350); // what the ticks measured
        // Switching the loop test off is what stores the measurement. SetAdjust alone stands in
        // for the ticks and leaves the storing to this click.
        Button(*main, "btnLoopTest")->click();
        EXPECT_FALSE(Button(*main, "btnLoopTest")->isChecked());
        EXPECT_EQ(Stored("/Satellite/FO-29", "CW_CW"), "-1350");

        main->CycleMode(true);
        EXPECT_EQ(main->Mode(), "LSB/USB");
        // Nothing was measured in LSB/USB, so its Adjust is 0 and the -1350 of CW/CW must not be
        // carried over.
        EXPECT_EQ(main->Adjust(), 0);
        main->CycleMode(true);
        EXPECT_EQ(main->Adjust(), -1350);
        // Closed and, at the end of the block, destroyed before the second window is made, so the
        // two never share the settings file.
        main->close();
    }
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    EXPECT_EQ(main->Stage(), TStage::tsDownlink);
    EXPECT_EQ(main->Mode(), "CW/CW");
    EXPECT_EQ(main->Adjust(), -1350);
    EXPECT_EQ(Text(*main, "edtAdjust"), "-1,350");
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
}

// Changing the stage ends the loop test as the switch itself would: 800 goes under the mode it was
// measured in, LSB_USB, and the new stage is stored as well.
TEST_F(TuningTest, StageChangeDuringTheLoopTestStoresTheMeasurementFirst) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    Button(*main, "btnLoopTest")->click();
    main->SetAdjust(800);
    Button(*main, "btnSatellite")->click();
    EXPECT_FALSE(main->LoopTest());
    EXPECT_FALSE(Button(*main, "btnLoopTest")->isChecked());
    EXPECT_EQ(Stored("/Satellite/FO-29", "LSB_USB"), "800");
    EXPECT_EQ(Stored("/Satellite/FO-29", "LastStage"), "3");
}

// Leaving a satellite in the middle of a loop test has to store the value while the old satellite
// and mode are still current. Stored after the change, the 500 would land in NONINV's section.
TEST_F(TuningTest, SatelliteChangeDuringTheLoopTestStoresWhereItWasMeasured) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    Button(*main, "btnLoopTest")->click();
    main->SetAdjust(500);
    Track(*main, QStringLiteral("NONINV"), QStringLiteral("0"));
    EXPECT_FALSE(main->LoopTest());
    EXPECT_EQ(Stored("/Satellite/FO-29", "LSB_USB"), "500");
    EXPECT_EQ(Stored("/Satellite/NONINV", "LSB_USB"), "<none>");
    // Both names are checked: LSB_USB is the mode of the measurement, USB_USB the mode NONINV
    // starts with. A store that mixed old and new could use either.
    EXPECT_EQ(Stored("/Satellite/NONINV", "USB_USB"), "<none>");
    EXPECT_EQ(main->Adjust(), 0);
}

// Without a satellite there is no section to store under, yet the switch itself must still go on
// and off, without a message and without touching the file.
TEST_F(TuningTest, LoopTestBeforeAnySatelliteStoresNothing) {
    auto main = MakeMain();
    const QByteArray before = SettingsBytes();
    Button(*main, "btnLoopTest")->click();
    EXPECT_TRUE(main->LoopTest());
    Button(*main, "btnLoopTest")->click();
    EXPECT_FALSE(main->LoopTest());
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
}

// Each satellite keeps one section, named as its catalogue element: "[", "]" and "/" become "_",
// so a "/" never nests one satellite's section inside another's.
TEST_F(TuningTest, BracketsAndSlashesInTheNameBecomeUnderscoresInItsSection) {
    // The name as published, and the catalogue element that stands for it. In "A/B[2]/" four
    // characters are replaced, the last two side by side, which gives A_B_2__ with two underscores
    // at its end.
    struct Case {
        const char* satellite;
        const char* element;
    } const cases[] = {
        {"X[1]", "X_1_"},
        {"CAS-5A/FO-118", "CAS-5A_FO-118"},
        {"A/B[2]/", "A_B_2__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.satellite);
        // Replaces the element name throughout the test catalogue, opening and closing tag alike,
        // so the XML stays well formed and the satellite is listed under the name of this row.
        Folder.Write(QStringLiteral("Satellite.xml"),
                     QByteArray(TestCatalogue).replace("X_1_", c.element));
        auto main = MakeMain();
        Track(*main, QString::fromUtf8(c.satellite), QStringLiteral("0"));
        // The window keeps the name as published; underscores appear in the catalogue and the
        // settings file.
        EXPECT_EQ(main->Satellite(), c.satellite);
        EXPECT_EQ(Control<QGroupBox>(*main, "grpSatellite")->title(), c.satellite);
        Button(*main, "btnDownlink")->click();
        const QString section = QStringLiteral("/Satellite/") + QLatin1String(c.element);
        EXPECT_EQ(Stored(section, "LastStage"), "2");
        TXMLIniFile ini(Folder.SettingsFile());
        ASSERT_TRUE(ini.OpenNode(section, false));
        // LastStage is the one child. A "/" taken as a path separator would have put a nested
        // section here instead.
        EXPECT_EQ(ini.ChildNodesCount(), 1);
        EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
    }
}

// A satellite whose plan cannot be read stops CAT and disables the buttons, but the last usable
// plan stays in the window's state. The next usable satellite enables the buttons again and closes
// the radios.
TEST_F(TuningTest, UnusableSatelliteIsReportedAndLocksTheButtonsUntilAUsableOne) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    Messages.Clear();

    Track(*main, QStringLiteral("BROKEN"), QStringLiteral("0"));
    // The box keeps its words; which element held what goes to the notice line before it.
    EXPECT_EQ(Messages.NoticeTexts(),
              QStringList{"<PLTone> of BROKEN holds \"sixty-seven\", not a tone in hertz (0 for "
                          "none)"});
    ASSERT_EQ(Messages.BoxTexts(), QStringList{"BROKEN information is invalid"});
    EXPECT_EQ(Messages.Messages().back().Icon, MsgIcon::Error);
    EXPECT_EQ(Messages.Messages().back().Button, MsgButton::Yes);
    // The title already names the satellite that was published, while Satellite() further down
    // still gives FO-29, the one whose plan is in force.
    EXPECT_EQ(Control<QGroupBox>(*main, "grpSatellite")->title(), "BROKEN");
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
    for (const char* name :
         {"btnBeacon", "btnUplink", "btnDownlink", "btnSatellite", "btnCatOn", "btnLoopTest"})
        EXPECT_FALSE(Button(*main, name)->isEnabled()) << name;
    // The last usable plan stays in place.
    EXPECT_EQ(main->Satellite(), "FO-29");
    EXPECT_EQ(main->HeteroFreq(), 581800000);

    // Drops the frames gathered since CAT on, so the two taken at the end belong to the change to
    // NONINV: satellite mode off, then CAT off.
    radio.TakeCommands();
    Track(*main, QStringLiteral("NONINV"), QStringLiteral("0"));
    for (const char* name :
         {"btnBeacon", "btnUplink", "btnDownlink", "btnSatellite", "btnCatOn", "btnLoopTest"})
        EXPECT_TRUE(Button(*main, name)->isEnabled()) << name;
    // The pair stayed open through the error; the next satellite closes it.
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{"00 00 00 00 8E", "00 00 00 00 80"}));
}

// A failure while closing the old connection must not stop the new satellite: its plan is applied,
// the pair counts as inactive, and the operator gets one message.
TEST_F(TuningTest, RadioLostBeforeASatelliteChangeStillLetsTheNewPlanIn) {
    // Held by pointer so that the simulated radio can be destroyed in mid-test while the window
    // still has its port open.
    auto radio = std::make_unique<SimulatedRadio>(radiosim::Model::Ft847);
    UseRadio(QStringLiteral("1"), *radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    Messages.Clear();

    radio.reset(); // the cable is pulled: closing the radio fails
    Track(*main, QStringLiteral("NONINV"), QStringLiteral("0"));
    EXPECT_EQ(main->Satellite(), "NONINV");
    EXPECT_EQ(main->Mode(), "USB/USB");
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(main->Transceivers()->Active());
    EXPECT_EQ(ErrorTexts().size(), 1) << ErrorTexts().join("\n");
}

// The same text is good as a value and bad as a name. LastMode can hold "CW USB/LSB", but a
// measured Adjust needs the mode as an element name, and XML allows no blank there.
TEST_F(TuningTest, TypedModeWithABlankTunesButCannotBeStored) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    QLineEdit* typing = ModeBox(*main)->lineEdit();
    typing->selectAll();
    QTest::keyClicks(typing, "CW USB/LSB");
    // Three items, so both radios get the first.
    EXPECT_EQ(main->Mode(), "CW USB/LSB");
    EXPECT_EQ(main->UplinkMode(), "CW");
    EXPECT_EQ(main->DownlinkMode(), "CW");
    EXPECT_EQ(main->Adjust(), 0);
    EXPECT_EQ(Stored("/Satellite/FO-29", "LastMode"), "CW USB/LSB");
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");

    // "CW USB_LSB" cannot name an element: the store refuses, the operator hears so, and
    // the file stays as loadable as before.
    const QByteArray before = SettingsBytes();
    Button(*main, "btnLoopTest")->click();
    main->SetAdjust(300);
    Button(*main, "btnLoopTest")->click();
    EXPECT_EQ(ErrorTexts().size(), 1);
    EXPECT_EQ(SettingsBytes(), before);
    // Constructing the reader parses the file again, so this fails if the refused name had left
    // malformed XML behind.
    EXPECT_NO_THROW(TXMLIniFile{Folder.SettingsFile()});

    // The same refusal while leaving for another satellite does not keep the old plan.
    Button(*main, "btnLoopTest")->click();
    Track(*main, QStringLiteral("NONINV"), QStringLiteral("0"));
    // Messages are not cleared in between, so 2 is the first refusal plus the one made while
    // leaving FO-29.
    EXPECT_EQ(ErrorTexts().size(), 2);
    EXPECT_EQ(main->Satellite(), "NONINV");
    EXPECT_FALSE(main->LoopTest());
    EXPECT_NO_THROW(TXMLIniFile{Folder.SettingsFile()});
}

// Up moves to the next item and Down to the previous one, both wrapping round. Mode and shown text
// are separate columns because an empty item blanks the box while the mode in force stays as it
// was.
TEST_F(TuningTest, ArrowsStepThroughTheModesWithWrapAround) {
    // FO-29: LSB/USB, CW/CW. NONINV: USB/USB, CW/CW, LSB/LSB. GAPS: LSB/USB, "", CW/CW, "".
    const struct {
        const char* satellite;
        const char* lastMode; // nullptr: none stored
        const char* typed;    // what the operator then types into the mode box; nullptr: nothing
        const char* arrows;   // u: Up, d: Down
        const char* mode;
        const char* shown; // the mode box's text
    } cases[] = {
        {"FO-29", nullptr, nullptr, "u", "CW/CW", "CW/CW"},
        {"FO-29", nullptr, nullptr, "d", "CW/CW", "CW/CW"}, // from the first back to the last
        {"FO-29", "CW/CW", nullptr, "u", "LSB/USB", "LSB/USB"},
        {"NONINV", nullptr, nullptr, "uuu", "USB/USB", "USB/USB"},
        // A stored mode that is not in the list: Up takes the first item, Down the last.
        {"FO-29", "XYZ", nullptr, "u", "LSB/USB", "LSB/USB"},
        {"FO-29", "XYZ", nullptr, "d", "CW/CW", "CW/CW"},
        // A mode typed that is not in the list selects nothing either, whatever was selected.
        {"NONINV", "CW/CW", "XYZ", "u", "USB/USB", "USB/USB"},
        {"NONINV", "CW/CW", "XYZ", "d", "LSB/LSB", "LSB/LSB"},
        {"NONINV", "CW/CW", "", "u", "USB/USB", "USB/USB"},
        {"NONINV", "CW/CW", "CW/", "d", "LSB/LSB", "LSB/LSB"},
        // A mode typed that is in the list is the selected item.
        {"NONINV", nullptr, "LSB/LSB", "u", "USB/USB", "USB/USB"},
        {"NONINV", nullptr, "LSB/LSB", "d", "CW/CW", "CW/CW"},
        // One item: nothing to step to.
        {"NOBEACON", nullptr, nullptr, "u", "LSB/USB", "LSB/USB"},
        // An empty item is a step of its own: the box shows it and the mode stays.
        {"GAPS", nullptr, nullptr, "u", "LSB/USB", ""},
        {"GAPS", nullptr, nullptr, "uu", "CW/CW", "CW/CW"},
        {"GAPS", nullptr, nullptr, "uuuu", "LSB/USB", "LSB/USB"},
        {"GAPS", nullptr, nullptr, "d", "LSB/USB", ""},
        {"GAPS", nullptr, nullptr, "dd", "CW/CW", "CW/CW"},
        {"GAPS", "CW/CW", nullptr, "u", "CW/CW", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.satellite) + " " + (c.lastMode ? c.lastMode : "-") + " " +
                     (c.typed ? c.typed : "-") + " " + c.arrows);
        // Stepping stores the mode: each case starts from a fresh settings file.
        QFile::remove(Folder.SettingsFile());
        WriteSettings(QStringLiteral("/App"),
                      {{QStringLiteral("RegKey"), QStringLiteral("Software\\CALSAT32")}});
        if (c.lastMode)
            WriteSettings(QStringLiteral("/Satellite/") + c.satellite,
                          {{QStringLiteral("LastMode"), QString::fromLatin1(c.lastMode)}});
        auto main = MakeMain();
        Track(*main, QString::fromLatin1(c.satellite), QStringLiteral("0"));
        if (c.typed) {
            QLineEdit* typing = ModeBox(*main)->lineEdit();
            typing->selectAll();
            // Typing an empty string would send no key at all and leave the selected text in
            // place, so for "" a Backspace deletes the selection.
            if (*c.typed)
                QTest::keyClicks(typing, QString::fromLatin1(c.typed));
            else
                QTest::keyClick(typing, Qt::Key_Backspace);
            // Qt can complete text typed into an editable combo box from its list. With "CW/" that
            // would give CW/CW, a listed item, and the row would no longer test an unlisted mode.
            ASSERT_EQ(ModeBox(*main)->currentText(), QString::fromLatin1(c.typed));
        }
        // One step per letter: "uuu" on NONINV goes from item 0 to 1, to 2 and back to 0, hence
        // USB/USB.
        for (const char* arrow = c.arrows; *arrow; ++arrow)
            main->CycleMode(*arrow == 'u');
        EXPECT_EQ(main->Mode(), c.mode);
        EXPECT_EQ(ModeBox(*main)->currentText(), c.shown);
    }
}

TEST_F(TuningTest, TypingAModeKeepsTheCursorWhereTheOperatorTypes) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    QLineEdit* typing = ModeBox(*main)->lineEdit();
    // Inside LSB/USB, after "LSB": the text leaves the list here.
    typing->setCursorPosition(3);
    QTest::keyClicks(typing, QStringLiteral("X"));
    EXPECT_EQ(typing->text(), "LSBX/USB");
    // Setting a line edit's text puts its cursor at the end, here 8. Position 4, right behind the
    // X, shows that the mode box did not rewrite the text while it was being typed.
    EXPECT_EQ(typing->cursorPosition(), 4);
    EXPECT_EQ(ModeBox(*main)->currentIndex(), -1);
    EXPECT_EQ(main->Mode(), "LSBX/USB");
    QTest::keyClick(typing, Qt::Key_Backspace);
    // As soon as the text equals an item again, that item is selected, without a step through the
    // list.
    EXPECT_EQ(ModeBox(*main)->currentIndex(), 0);
    EXPECT_EQ(main->Mode(), "LSB/USB");
}

// The beacon stage puts the beacon's own mode in force, and closing stores the mode in force: CW,
// which is not one of FO-29's listed modes LSB/USB and CW/CW.
TEST_F(TuningTest, ClosingInTheBeaconStageKeepsTheBeaconsMode) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    Button(*main, "btnBeacon")->click();
    main->close();
    EXPECT_EQ(Stored("/Satellite/FO-29", "LastMode"), "CW");
}

TEST_F(TuningTest, TonesAndScaleFollowThePlan) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("SO-50"), QStringLiteral("0"));
    EXPECT_FALSE(Edit(*main, "edtPlTone")->isHidden());
    EXPECT_FALSE(Control<QLabel>(*main, "lblPlTone")->isHidden());
    EXPECT_EQ(Text(*main, "edtPlTone"), "67.0");
    EXPECT_FALSE(Button(*main, "btnActivate")->isHidden());
    // A single downlink frequency: the scale sits in the middle.
    QSlider* scale = Control<QSlider>(*main, "barScale");
    main->SetScaleFreq(436795000);
    // Half of the scale's 50 steps. With equal band edges there is no width to divide into steps,
    // so the position cannot come from the frequency.
    EXPECT_EQ(scale->value(), 25);

    const struct {
        double tone;
        QChar separator;
        const char* shown;
    } tones[] = {{88.5, '.', "88.5"}, {141.3, '.', "141.3"}, {71.9, ',', "71,9"}};
    for (const auto& t : tones) {
        RegionalSettings regional = RegionalSettings::Current();
        regional.DecimalSeparator = t.separator;
        // Set before SetPlTone, which formats the text with the separator current at that moment.
        // The comma of the last row stays in force afterwards; the rest of the test compares no
        // decimal text.
        RegionalSettings::SetCurrent(regional);
        main->SetPlTone(t.tone);
        EXPECT_EQ(Text(*main, "edtPlTone"), t.shown);
    }

    // FO-29's downlink passband 435,800,000..435,900,000 in 50 steps of 2000 Hz.
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    EXPECT_TRUE(Edit(*main, "edtPlTone")->isHidden());
    EXPECT_TRUE(Control<QLabel>(*main, "lblPlTone")->isHidden());
    EXPECT_TRUE(Button(*main, "btnActivate")->isHidden());
    const struct {
        int64_t freq;
        // 435,847,811 lies 47,811 Hz above the lower edge; divided by 2000 that is 23.9, cut to
        // 23. The other two lie outside the passband and stop at the ends, 0 and 50, instead of
        // -50 and 100.
        int position;
    } positions[] = {{435847811, 23}, {435700000, 0}, {436000000, 50}};
    for (const auto& p : positions) {
        main->SetScaleFreq(p.freq);
        EXPECT_EQ(scale->value(), p.position) << p.freq;
    }
}

} // namespace

// Two satellite changes with CAT on, differing in who makes them. Both close the old connection;
// after the automatic one CAT must be on again without a click.
TEST_F(TuningTest, AutomaticsSwitchTurnsCatBackOnWhereAChangeByHandLeavesItOff) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running());

    // A change by hand: the operator presses CAT On again.
    Track(*main, QStringLiteral("NONINV"), QStringLiteral("0"));
    Settle(*main);
    EXPECT_FALSE(main->Running());
    ClickCat(*main);
    ASSERT_TRUE(main->Running());

    // The Tracking window's Automatic switches: CAT comes back on with the new plan.
    main->findChild<QAction*>(QStringLiteral("mnuTracking"))->trigger();
    // The window exists once its menu action has been triggered. The assertion ends the test here,
    // before a null pointer would be used to emit the signal.
    ASSERT_NE(main->Tracking(), nullptr);
    // Emitted by hand in place of a real automatic switch. It comes before the satellite is
    // published, so the window already knows that the change to FO-29 is not the operator's when
    // it applies the plan.
    emit main->Tracking()->AutomaticSwitched(QStringLiteral("FO-29"));
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    Settle(*main);
    EXPECT_EQ(main->Satellite(), QStringLiteral("FO-29"));
    EXPECT_TRUE(main->Running());
    EXPECT_TRUE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n").toStdString();
}
