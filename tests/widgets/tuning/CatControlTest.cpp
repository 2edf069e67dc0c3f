// The CAT switch, the transceivers' settings and the activation-tone burst.
#include "TuningFixture.h"

#include "SatTransceiver.h"
#include "UOptions.h"
#include "uFrmTrcv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>

#include <QTest>

namespace {

using radiosim::Model;
using radiosim::Vfo;

// Frames are compared as text: five bytes in hex, the last one being the command. On and off of a
// pair differ in the top bit of that byte, as in 08 and 88 for PTT.
const QString CatOn = QStringLiteral("00 00 00 00 00");
const QString CatOff = QStringLiteral("00 00 00 00 80");
const QString SatelliteOn = QStringLiteral("00 00 00 00 4E");
const QString SatelliteOff = QStringLiteral("00 00 00 00 8E");
const QString PttOn = QStringLiteral("00 00 00 00 08");
const QString PttOff = QStringLiteral("00 00 00 00 88");
// Tone switch and tone byte on the satellite transmit VFO.
const QString ToneOn = QStringLiteral("4A 00 00 00 2A");
// The first byte picks the tone and 2B is the command that sets it. The tests expect ToneOn in
// front of it each time, so a tone change is two frames.
const QString Tone744 = QStringLiteral("3E 00 00 00 2B");
const QString Tone670 = QStringLiteral("3F 00 00 00 2B");

// Clicks the same button twice and checks that the window, the button, the clock and the
// transceiver pair agree after each click.
TEST_F(TuningTest, CatSwitchOpensAndClosesTheRadio) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    QPushButton* cat = Button(*main, "btnCatOn");

    ClickCat(*main);
    EXPECT_TRUE(main->Running());
    EXPECT_TRUE(cat->isChecked());
    EXPECT_TRUE(Timer(*main, "tmrClock")->isActive());
    EXPECT_TRUE(main->Transceivers()->Active());
    // Takes the opening's frames off the log, so that the exact comparison after the second click
    // sees the closing alone.
    radio.TakeCommands(8);

    ClickCat(*main);
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(cat->isChecked());
    EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
    EXPECT_FALSE(main->Transceivers()->Active());
    // The list fixes the order as well as the content: satellite mode is left while CAT is still
    // on, and CAT off is the last frame sent.
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{SatelliteOff, CatOff}));
    // Off means off: a tick now sends nothing.
    main->ClockTick();
    EXPECT_EQ(radio.TakeCommands(), QStringList());
}

// Frequencies are eight BCD digits in units of 10 Hz, then the command: 43 58 50 00 is 43,585,000
// x 10 = 435,850,000 Hz, sent with 11 to the satellite receive VFO. 14 59 50 00 is 145,950,000 Hz,
// sent with 21 to the transmit VFO. The stage decides which of the two goes out, and the satellite
// stage sends both, uplink first.
TEST_F(TuningTest, CatOnInEachStageFirstSendsWhatTheEngineKnows) {
    // After a satellite change the engine knows the passband centres.
    const struct {
        TStage stage;
        QStringList before; // between satellite mode on and the modes
    } cases[] = {
        {TStage::tsBeacon, {"43 58 50 00 11"}},
        {TStage::tsUplink, {"14 59 50 00 21"}},
        {TStage::tsDownlink, {"43 58 50 00 11"}},
        {TStage::tsSatellite, {"14 59 50 00 21", "43 58 50 00 11"}},
    };
    // Each case gets its own radio and window, so neither frames nor a stage carry over from the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stage));
        SimulatedRadio radio(Model::Ft847);
        UseRadio(QStringLiteral("1"), radio);
        auto main = MakeMain();
        Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
        main->SetStage(c.stage);
        ClickCat(*main);
        // Two opening frames and three closing ones surround the frequencies: 5 + 1 = 6 for the
        // single-sided stages, 5 + 2 = 7 for the satellite stage. The assertion below stops the
        // test on a short list before it is cut into parts.
        const QStringList frames = radio.TakeCommands(5 + c.before.size());
        ASSERT_GE(frames.size(), 5 + c.before.size());
        EXPECT_EQ(frames.mid(0, 2), (QStringList{CatOn, SatelliteOn}));
        EXPECT_EQ(frames.mid(2, c.before.size()), c.before);
        // Modes and tone follow whether or not they changed (the beacon stage too).
        EXPECT_EQ(frames.mid(2 + c.before.size(), 3),
                  (QStringList{"00 00 00 00 27", "01 00 00 00 17", "8A 00 00 00 2A"}));
    }
}

TEST_F(TuningTest, PortThatDoesNotOpenLeavesCatOnUntilTheNextClickClosesWhatDid) {
    // The second radio's port is missing: the first one is open and in satellite mode when
    // the pair gives up.
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    // The path lies in the test's own folder, where no such file has been made, so the second open
    // fails whatever devices the machine has.
    UsePort(QStringLiteral("2"), Folder.File(QStringLiteral("no-such-tty")));
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));

    ClickCat(*main);
    // The transceiver's own message and nothing else: the abort is silent.
    EXPECT_EQ(Messages.Texts(), QStringList{"Comm Port ---- Open ERROR "});
    // Running stays true although the clock was not started. That is what makes the next click
    // mean "off" and lets it close the first radio.
    EXPECT_TRUE(main->Running());
    EXPECT_TRUE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
    // Only the first two frames matter here, but taking the rest too keeps them out of the exact
    // comparison after the second click.
    EXPECT_EQ(radio.TakeCommands(9).mid(0, 2), (QStringList{CatOn, SatelliteOn}));

    ClickCat(*main);
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{SatelliteOff, CatOff}));
}

TEST_F(TuningTest, TransceiverSettingsAreReadKeyByKeyAndAMissingSectionKeepsThem) {
    // The values are chosen to be told apart, and the key names are not always the field names:
    // DataSize ends up in DataBit, and Enable "0" becomes false.
    WriteSettings(QStringLiteral("/Transceiver/Transceiver1"), {{"Model", "FT-2000"},
                                                                {"Enable", "0"},
                                                                {"Port", "/dev/ttyUSB3"},
                                                                {"Address", "0A"},
                                                                {"BaudRate", "4800"},
                                                                {"DataSize", "7"},
                                                                {"StopBit", "1"},
                                                                {"Parity", "Even"},
                                                                {"FlowControl", "Hardware"}});
    auto main = MakeMain();
    // Snapshot of the settings after the window is made and before any explicit read. Comparing it
    // at the end shows that ReadTransceivers writes nothing, not even defaults for the missing
    // section.
    const QByteArray before = SettingsBytes();
    main->ReadTransceivers();

    const TSatTransceiverSub* first = main->Transceivers()->MainTransceiver();
    EXPECT_EQ(first->Model, "FT-2000");
    EXPECT_FALSE(first->Enable);
    EXPECT_EQ(first->Port, "/dev/ttyUSB3");
    EXPECT_EQ(first->Address, "0A");
    EXPECT_EQ(first->BaudRate, "4800");
    EXPECT_EQ(first->DataBit, "7");
    EXPECT_EQ(first->StopBit, "1");
    EXPECT_EQ(first->Parity, "Even");
    EXPECT_EQ(first->FlowControl, "Hardware");

    // No second section: its holder keeps what it had, and reading adds no section.
    TSatTransceiverSub* second = main->Transceivers()->SubTransceiver();
    // Set by hand, not from the settings: a read that fell back to defaults for the missing
    // section would overwrite them.
    second->Model = QStringLiteral("FT-847");
    second->Enable = true;
    main->ReadTransceivers();
    EXPECT_EQ(second->Model, "FT-847");
    EXPECT_TRUE(second->Enable);
    EXPECT_EQ(SettingsBytes(), before);
}

// Common ground for the burst tests. Start must run first, since it creates the window and finds
// the button; the tests then click and compare what reaches the radio.
class ActivateTest : public TuningTest {
protected:
    // Declared before Main and therefore destroyed after it, so the window still has a radio to
    // talk to while it goes away.
    SimulatedRadio Radio{Model::Ft847};
    std::unique_ptr<TMain> Main;
    // Not owned: the button belongs to the window in Main and is null until Start has run.
    QPushButton* Activate = nullptr;

    // SO-50: FM, PL 67.0, activation tone 74.4; CAT on (unless told not to), frames forgotten.
    void Start(bool catOn = true) {
        UseRadio(QStringLiteral("1"), Radio);
        Main = MakeMain();
        // Short enough for a test to wait out the burst. Tests that must look or act during the
        // burst set a longer interval after Start.
        Timer(*Main, "tmrActivate")->setInterval(50);
        Track(*Main, QStringLiteral("SO-50"), QStringLiteral("0"));
        Activate = Button(*Main, "btnActivate");
        // A failed assertion here leaves Start only; the test body that called it goes on.
        ASSERT_FALSE(Activate->isHidden());
        if (catOn) {
            ClickCat(*Main);
            ASSERT_TRUE(Main->Running());
        }
        // Drops whatever the opening sent, so that each test's first comparison starts at the
        // click on the activation button.
        Radio.TakeCommands();
    }
    void WaitForBurstEnd() {
        // Keeps the event loop running while it polls, which the timer needs in order to expire; 5
        // s is the limit, not the usual wait.
        QTRY_VERIFY_WITH_TIMEOUT(!Timer(*Main, "tmrActivate")->isActive(), 5000);
    }
};

TEST_F(ActivateTest, OneClickKeysTheToneForTheBurstThenRestoresThePlTone) {
    Start();
    Activate->click();
    EXPECT_TRUE(Main->ActivateOn());
    EXPECT_TRUE(Activate->isChecked());
    // The tone is switched before the transmitter is keyed, so no part of the burst goes out with
    // the PL tone. The end runs the other way round: unkey first, then restore 67.0.
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{ToneOn, Tone744, PttOn}));
    EXPECT_TRUE(Radio->State().Ptt);

    WaitForBurstEnd();
    EXPECT_FALSE(Main->ActivateOn());
    EXPECT_FALSE(Activate->isChecked());
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{PttOff, ToneOn, Tone670}));
    EXPECT_FALSE(Radio->State().Ptt);
}

TEST_F(ActivateTest, ClickDuringTheBurstReleasesTheButtonAndTheTimerKeysOnceMore) {
    Start();
    // Long enough for the test to look between the two expiries.
    Timer(*Main, "tmrActivate")->setInterval(1000);
    Activate->click();
    // The second click only lets the button up. The exact list below holds the three frames of the
    // first click, so the second has sent none, and the timer is left running.
    Activate->click();
    EXPECT_FALSE(Activate->isChecked());
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{ToneOn, Tone744, PttOn}));

    // The timer's own switch step turns the burst on again, then unkeys and restores the PL
    // tone at once; the button stays down for one more period.
    QTRY_VERIFY_WITH_TIMEOUT(Radio->CommandTexts().size() >= 6, 5000);
    EXPECT_TRUE(Activate->isChecked());
    EXPECT_TRUE(Timer(*Main, "tmrActivate")->isActive());
    // Six frames from one expiry: the three that start a burst, followed directly by the three
    // that end it.
    EXPECT_EQ(Radio.TakeCommands(6),
              (QStringList{ToneOn, Tone744, PttOn, PttOff, ToneOn, Tone670}));

    WaitForBurstEnd();
    EXPECT_FALSE(Activate->isChecked());
    // The second expiry sends the ending sequence again, although the radio was already unkeyed
    // and back on 67.0 after the first.
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{PttOff, ToneOn, Tone670}));
    EXPECT_FALSE(Radio->State().Ptt);
}

// Start(false) leaves CAT off with the satellite tracked. The click must then leave no trace: no
// frame, no timer, no latched button and no message box.
TEST_F(ActivateTest, WithoutCatNothingIsKeyedAndTheButtonDoesNotLatch) {
    Start(false);
    Activate->click();
    EXPECT_FALSE(Main->ActivateOn());
    EXPECT_FALSE(Activate->isChecked());
    EXPECT_FALSE(Timer(*Main, "tmrActivate")->isActive());
    EXPECT_EQ(Radio.TakeCommands(), QStringList());
    EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join("\n");
}

TEST_F(ActivateTest, CatOffDuringTheBurstUnkeysBeforeClosing) {
    Start();
    // A minute is far longer than the test runs, so the unkey checked below can come only from
    // switching CAT off, not from the timer.
    Timer(*Main, "tmrActivate")->setInterval(60000);
    Activate->click();
    Radio.TakeCommands(3);

    ClickCat(*Main);
    // PTT off comes first, while the radio still listens to CAT. The PL tone is not restored on
    // this path, unlike at the normal end of a burst.
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{PttOff, SatelliteOff, CatOff}));
    EXPECT_FALSE(Radio->State().Ptt);
    EXPECT_FALSE(Activate->isChecked());
    EXPECT_FALSE(Timer(*Main, "tmrActivate")->isActive());
}

TEST_F(ActivateTest, ClosingTheWindowDuringTheBurstUnkeysToo) {
    Start();
    Timer(*Main, "tmrActivate")->setInterval(60000);
    Activate->click();
    Radio.TakeCommands(3);

    // Closing the window has to do the same as the CAT switch, since no timer or click follows to
    // unkey the radio.
    Main->close();
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{PttOff, SatelliteOff, CatOff}));
    EXPECT_FALSE(Radio->State().Ptt);
}

TEST_F(TuningTest, RadioLostDuringABurstStillStopsCatForTheNextSatellite) {
    // Held by pointer so that the test can destroy the radio in the middle of the burst while the
    // window lives on.
    auto radio = std::make_unique<SimulatedRadio>(Model::Ft847);
    UseRadio(QStringLiteral("1"), *radio);
    auto main = MakeMain();
    Timer(*main, "tmrActivate")->setInterval(60000);
    Track(*main, QStringLiteral("SO-50"), QStringLiteral("0"));
    ClickCat(*main);
    Button(*main, "btnActivate")->click();
    ASSERT_TRUE(main->ActivateOn()) << ErrorTexts().join("\n");
    // Empties the record so that the count at the end covers only what is reported after the radio
    // is gone.
    Messages.Clear();

    radio.reset(); // the cable is pulled while the transmitter is keyed: nothing can be told
    // Changing the satellite has to switch CAT off, which now fails on the dead port. The new
    // satellite and its mode must still be taken over, with every timer stopped and a single error
    // shown.
    Track(*main, QStringLiteral("NONINV"), QStringLiteral("0"));
    EXPECT_EQ(main->Satellite(), "NONINV");
    EXPECT_EQ(main->Mode(), "USB/USB");
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
    EXPECT_FALSE(Timer(*main, "tmrActivate")->isActive());
    EXPECT_FALSE(main->Transceivers()->Active());
    EXPECT_EQ(ErrorTexts().size(), 1) << ErrorTexts().join("\n");
}

} // namespace

namespace {

// What the operator sets up for transceiver 1 in Option, then OK.
void ChooseInOptions(const QString& port, const QString& baudRate) {
    // Works only while the Option dialog is open, so it has to be called from inside the dialog's
    // own event loop.
    auto* dialog = qobject_cast<TOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    TfrmTrcv* frame = dialog->FrmTrcv1();
    // A click toggles the box, so this enables the transceiver on the premise that it starts
    // unticked.
    frame->cbxEnable()->click();
    frame->cmbMaker()->setCurrentText(QStringLiteral("YAESU"));
    frame->cmbMakerChange(frame->cmbMaker());
    frame->cmbModel()->setCurrentText(QStringLiteral("FT-847"));
    frame->cmbModelChange(frame->cmbModel());
    // Port and baud rate are filled in after both change handlers have run, so that nothing the
    // handlers do can replace them.
    frame->cmbPort()->setCurrentText(port);
    frame->cmbBaudRate()->setCurrentText(baudRate);
    dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
}

} // namespace

TEST_F(TuningTest, SettingsChosenInOptionReachTheRadioAtTheNextCatOn) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    // No UseRadio here: the port reaches the settings through the dialog alone, which is the path
    // under test.
    SimulatedRadio radio(Model::Ft847);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));

    // Queued before the dialog opens, because trigger() returns only once the modal dialog is
    // closed. The zero timer then fires in the dialog's loop, and the captured references stay
    // valid meanwhile.
    QTimer::singleShot(0, [&] { ChooseInOptions(radio.Path(), QStringLiteral("57600")); });
    main->findChild<QAction*>(QStringLiteral("mnuOption"))->trigger();

    ClickCat(*main);
    EXPECT_TRUE(main->Running());
    EXPECT_EQ(radio.TakeCommands(8).mid(0, 2), (QStringList{CatOn, SatelliteOn}));
    // The catalogue's FT-847 line: 8 data bits, no parity, 2 stop bits, no handshake.
    const radiosim::LineSettings line = radio->Line();
    // This value was typed in the dialog, whereas the stop bits and handshake come with the chosen
    // model.
    EXPECT_EQ(line.BaudRate, 57600);
    EXPECT_EQ(line.StopBits, 2);
    EXPECT_FALSE(line.RtsCts);
}

TEST_F(TuningTest, RadioLostBeforeTheBurstEndsStopsCatAndIsReportedOnce) {
    auto radio = std::make_unique<SimulatedRadio>(Model::Ft847);
    UseRadio(QStringLiteral("1"), *radio);
    auto main = MakeMain();
    // Here the burst's own timer meets the dead port, with no click or satellite change to start
    // the closing.
    Timer(*main, "tmrActivate")->setInterval(200);
    Track(*main, QStringLiteral("SO-50"), QStringLiteral("0"));
    ClickCat(*main);
    Button(*main, "btnActivate")->click();
    ASSERT_TRUE(main->ActivateOn()) << ErrorTexts().join("\n");
    Messages.Clear();

    radio.reset(); // the cable is pulled while the transmitter is keyed: the unkey fails
    ASSERT_TRUE(WaitUntil([&] { return !Timer(*main, "tmrActivate")->isActive(); }));
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
    EXPECT_FALSE(main->ActivateOn());
    // Lets outstanding radio work finish before the pair is asked whether it is still active.
    main->WaitForRadios();
    EXPECT_FALSE(main->Transceivers()->Active());
    // Nothing keeps failing behind the box: the next ticks find CAT off.
    main->ClockTick();
    main->ClockTick();
    EXPECT_EQ(ErrorTexts().size(), 1) << ErrorTexts().join("\n");
}

TEST_F(TuningTest, LookAheadChosenInOptionIsKeptAndReachesTheEngine) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    auto main = MakeMain();
    EXPECT_TRUE(EngineOf(*main).LookAhead());

    // On unless the operator turns it off; what the dialog shows is what it stores.
    const struct {
        bool shown;
        bool chosen;
    } visits[] = {{true, false}, {false, false}, {false, true}};
    for (const auto& v : visits) {
        // Starts as the opposite of what is expected, so the check after the dialog fails if the
        // lambda never got as far as reading the box.
        bool shown = !v.shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("cbxLookAhead"));
            ASSERT_NE(box, nullptr);
            shown = box->isChecked();
            box->setChecked(v.chosen);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        main->findChild<QAction*>(QStringLiteral("mnuOption"))->trigger();
        EXPECT_EQ(shown, v.shown);
        // The choice is stored as text, "-1" for on and "0" for off. Each visit's shown value is
        // the previous visit's choice, which proves that the stored value is read back.
        EXPECT_EQ(Stored(QStringLiteral("/Options"), QStringLiteral("LookAhead")),
                  v.chosen ? QStringLiteral("-1") : QStringLiteral("0"));
        // The engine has the new value as soon as the dialog closes, without the window being made
        // again.
        EXPECT_EQ(EngineOf(*main).LookAhead(), v.chosen);
    }
}
