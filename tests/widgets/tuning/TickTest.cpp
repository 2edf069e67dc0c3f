// The tuning tick against simulated radios: what each stage reads, computes and sends.
#include "TuningFixture.h"

#include "MonotonicClock.h"

#include <QDateTime>

namespace {

using radiosim::Model;
using radiosim::Vfo;

// FT-847 frames, satellite mode: 11/13/17 the receive VFO, 21/23/27/2A/2B the transmit VFO.
const QString ReadSatRx = QStringLiteral("00 00 00 00 13");
const QString ReadSatTx = QStringLiteral("00 00 00 00 23");

class OneFt847 : public TuningTest {
protected:
    SimulatedRadio Radio{Model::Ft847};
    std::unique_ptr<TMain> Main;

    // The window on `satellite`, CAT on, and the frames of switching on forgotten.
    void Start(const char* satellite, const char* rangeRate, TStage stage = TStage::tsUplink) {
        UseRadio(QStringLiteral("1"), Radio);
        Main = MakeMain();
        Track(*Main, QString::fromLatin1(satellite), QString::fromLatin1(rangeRate));
        ASSERT_EQ(Main->Satellite(), QString::fromLatin1(satellite)) << ErrorTexts().join("\n");
        Main->SetStage(stage);
        ClickCat(*Main);
        ASSERT_TRUE(Main->Running()) << ErrorTexts().join("\n");
        Radio.TakeCommands();
    }

    QStringList Tick() {
        Main->ClockTick();
        return Radio.TakeCommands();
    }
};

// The worked example end to end: one FT-847 in satellite mode, FO-29 approaching at 4.5 km/s.
TEST_F(TuningTest, CatOnTunesTheWorkedExampleAndFollowsTheOperator) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ASSERT_EQ(main->Stage(), TStage::tsUplink);

    ClickCat(*main);
    EXPECT_EQ(radio.TakeCommands(8), (QStringList{
                                         "00 00 00 00 00", // CAT on
                                         "00 00 00 00 4E", // satellite mode on
                                         "14 59 50 00 21", // uplink centre, transmit VFO
                                         "00 00 00 00 27", // LSB up
                                         "01 00 00 00 17", // USB down
                                         "8A 00 00 00 2A", // no PL tone
                                         ReadSatTx,        // first tick reads the dial back
                                         "43 58 54 35 11", // R(435,854,348) down
                                     }));

    // The operator turns the uplink dial; each tick carries it through the transponder and
    // leaves the dial where the operator put it.
    radio->SetDial(Vfo::SatTx, 145930000);
    main->ClockTick();
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{ReadSatTx, "43 58 74 35 11"}));
    radio->SetDial(Vfo::SatTx, 145950000);
    main->ClockTick();
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{ReadSatTx, "43 58 54 35 11"}));
    EXPECT_EQ(radio->State().SatRx.Freq, 435854350u);
    EXPECT_EQ(main->SatelliteFreq1(), 145952189);
    EXPECT_EQ(main->SatelliteFreq2(), 435847811);
    EXPECT_EQ(Text(*main, "edtFreq1"), QStringLiteral("145,950,000"));
    EXPECT_EQ(Text(*main, "edtFreq2"), QStringLiteral("435,854,350"));
}

TEST_F(OneFt847, EachStageReadsOneRadioAndTunesTheOther) {
    const struct {
        const char* what;
        const char* satellite;
        const char* rangeRate;
        TStage stage;
        QStringList frames;
    } cases[] = {
        {"beacon: the receiver follows the beacon, nothing is read",
         "FO-29",
         "-4500",
         TStage::tsBeacon,
         {"43 58 01 54 11"}},
        {"uplink, inverting", "FO-29", "-4500", TStage::tsUplink, {ReadSatTx, "43 58 54 35 11"}},
        {"uplink, non-inverting",
         "NONINV",
         "-4500",
         TStage::tsUplink,
         {ReadSatTx, "14 58 58 71 11"}},
        {"uplink, range rate 0: only translated",
         "FO-29",
         "0",
         TStage::tsUplink,
         {ReadSatTx, "43 58 50 00 11"}},
        {"downlink: the transmitter follows the receiver",
         "FO-29",
         "-4500",
         TStage::tsDownlink,
         {ReadSatRx, "14 59 54 35 21"}},
        {"satellite: both on the passband centres",
         "FO-29",
         "-4500",
         TStage::tsSatellite,
         {"14 59 47 81 21", "43 58 56 54 11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.satellite, c.rangeRate, c.stage);
        EXPECT_EQ(Tick(), c.frames);
        Main.reset();
    }
}

TEST_F(OneFt847, DownlinkStageUndoesWhatTheUplinkStageDid) {
    // With a measured Adjust, tuning either radio must give the same pair of frequencies:
    // the uplink stage puts the receiver Adjust above the prediction, so the downlink stage,
    // reading that receiver, must land the transmitter where it was.
    WriteSettings(QStringLiteral("/Satellite/FO-29"), {{QStringLiteral("LSB_USB"), "1200"}});
    Start("FO-29", "-4500", TStage::tsUplink);
    ASSERT_EQ(Main->Adjust(), 1200);
    EXPECT_EQ(Tick(), (QStringList{ReadSatTx, "43 58 55 55 11"}));

    Button(*Main, "btnDownlink")->click();
    EXPECT_EQ(Tick(), (QStringList{ReadSatRx, "14 59 50 00 21"}));
}

TEST_F(OneFt847, LoopTestMeasuresWhereTheOwnSignalComesDown) {
    // Predicted return of 145,950,000: 435,854,348. The operator has the receiver on the
    // signal; Adjust is the difference, rounded to 10 Hz, either sign.
    const struct {
        uint32_t receiver;
        int32_t adjust;
        const char* shown;
    } cases[] = {
        {435855550, 1200, "1,200"},
        {435853000, -1350, "-1,350"},
        {435854350, 0, "0"},
    };
    Start("FO-29", "-4500", TStage::tsUplink);
    Button(*Main, "btnLoopTest")->click();
    ASSERT_TRUE(Main->LoopTest());
    Main->SetAdjust(99); // so that an Adjust of 0 shows too
    for (const auto& c : cases) {
        Radio->SetDial(Vfo::SatRx, c.receiver);
        // Both radios are read and neither is set: the operator tunes them both.
        EXPECT_EQ(Tick(), (QStringList{ReadSatTx, ReadSatRx}));
        EXPECT_EQ(Main->Adjust(), c.adjust);
        EXPECT_EQ(Text(*Main, "edtAdjust"), QString::fromLatin1(c.shown));
    }
}

TEST_F(OneFt847, ComputedFrequencyOutsideTheRadioRangeIsNotSent) {
    // The transmitter tuned far above the passband: through the inverting transponder the
    // downlink would be negative. The receiver keeps its last good frequency and so does
    // its box.
    Start("FO-29", "-4500", TStage::tsUplink);
    Tick();
    const QString shown = Text(*Main, "edtFreq2");
    Radio->SetDial(Vfo::SatTx, 600000000);
    EXPECT_EQ(Tick(), QStringList{ReadSatTx});
    EXPECT_EQ(Radio->State().SatRx.Freq, 435854350u);
    EXPECT_EQ(Text(*Main, "edtFreq2"), shown);
    EXPECT_EQ(Main->DownlinkFreq(), 435854350);
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
}

TEST_F(OneFt847, RadioThatDoesNotAnswerIsNotRetuned) {
    Start("FO-29", "-4500", TStage::tsUplink);
    Radio->SetReplyBehaviour(radiosim::ReplyBehaviour::Silent);
    EXPECT_EQ(Tick(), QStringList{ReadSatTx});
    EXPECT_EQ(Radio->State().SatTx.Freq, 145950000u);
    EXPECT_EQ(Radio->State().SatRx.Freq, 435854350u);
    EXPECT_EQ(Text(*Main, "edtFreq1"), "145,950,000");

    // The operator is told once, not at every tick.
    const auto warnings = [this] {
        QStringList texts;
        for (const MessageRequest& m : Messages.Messages())
            if (m.Icon == MsgIcon::Warning)
                texts << m.Text;
        return texts;
    };
    EXPECT_EQ(warnings(), QStringList{QStringLiteral(
                              "The uplink radio does not answer. Check that it is switched on, "
                              "its cable and its CAT settings; Velmora keeps trying.")});

    Button(*Main, "btnDownlink")->click();
    EXPECT_EQ(Tick(), QStringList{ReadSatRx});
    Button(*Main, "btnLoopTest")->click();
    EXPECT_EQ(Tick(), (QStringList{ReadSatTx, ReadSatRx}));
    EXPECT_EQ(warnings().size(), 1);

    // An answer clears the notice; a radio that drops out again is reported again.
    Radio->SetReplyBehaviour(radiosim::ReplyBehaviour::Normal);
    Tick();
    Radio->SetReplyBehaviour(radiosim::ReplyBehaviour::Silent);
    Tick();
    EXPECT_EQ(warnings().size(), 2);
}

TEST_F(TuningTest, LoopTestWithOneOfTwoRadiosSilentTellsTheOperatorOnce) {
    SimulatedRadio downlink(Model::Ft847);
    SimulatedRadio uplink(Model::Ft847);
    UseRadio(QStringLiteral("1"), downlink);
    UseRadio(QStringLiteral("2"), uplink);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
    Button(*main, "btnLoopTest")->click();
    Messages.Clear();

    // The transmitter answers, the receiver does not: the answer of the one must not clear
    // the notice about the other.
    downlink->SetReplyBehaviour(radiosim::ReplyBehaviour::Silent);
    for (int tick = 0; tick < 3; ++tick)
        main->ClockTick();
    EXPECT_EQ(Messages.Texts(),
              QStringList{QStringLiteral(
                  "The downlink radio does not answer. Check that it is switched on, "
                  "its cable and its CAT settings; Velmora keeps trying.")});
}

TEST_F(OneFt847, ModeChangesAreSentOnceWhileRunning) {
    Start("FO-29", "-4500", TStage::tsSatellite);
    Main->SetMode(QStringLiteral("CW/CW"));
    EXPECT_EQ(Radio.TakeCommands(2), (QStringList{"02 00 00 00 27", "02 00 00 00 17"}));
    // The same mode again changes nothing on the radios.
    Main->SetMode(QStringLiteral("CW/CW"));
    EXPECT_EQ(Radio.TakeCommands(), QStringList());
}

TEST_F(TuningTest, WithoutASatelliteNoStageSendsOrShowsAFrequency) {
    for (const char* stage : {"btnUplink", "btnDownlink", "btnSatellite"}) {
        SCOPED_TRACE(stage);
        SimulatedRadio radio(Model::Ft847);
        UseRadio(QStringLiteral("1"), radio);
        auto main = MakeMain();
        Button(*main, stage)->click();
        ClickCat(*main);
        ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
        // Switched on, satellite mode, the (empty) tone: no frequency, no mode.
        EXPECT_EQ(radio.TakeCommands(3),
                  (QStringList{"00 00 00 00 00", "00 00 00 00 4E", "8A 00 00 00 2A"}));
        main->ClockTick();
        main->ClockTick();
        EXPECT_EQ(radio.TakeCommands(), QStringList());
        EXPECT_EQ(Text(*main, "edtFreq1"), QString());
        EXPECT_EQ(Text(*main, "edtFreq2"), QString());
    }
}

TEST_F(OneFt847, RangeRateIsCarriedForwardFromWhenTheTrackerWroteIt) {
    // The tracker wrote -100 m/s two seconds ago and -30 m/s one second ago (a satellite near
    // its closest approach); the link read both late. Now the range rate is about +40 m/s.
    const QString registry = Folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"));
    const auto writtenAgo = [&](int ms) {
        QFile file(registry);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-ms),
                                     QFileDevice::FileModificationTime));
    };
    UseRadio(QStringLiteral("1"), Radio);
    Main = MakeMain();
    Publish(QStringLiteral("FO-29"), QStringLiteral("-100"));
    writtenAgo(2000);
    Poll(*Main);
    Main->SetStage(TStage::tsBeacon);
    ClickCat(*Main); // its first tick takes the first value
    ASSERT_TRUE(Main->Running()) << ErrorTexts().join("\n");
    Publish(QStringLiteral("FO-29"), QStringLiteral("-30"));
    writtenAgo(1000);
    Poll(*Main);
    Tick();
    EXPECT_NEAR(EngineOf(*Main).RangeRateAt(MonotonicMs()), 40, 10);
    EXPECT_DOUBLE_EQ(EngineOf(*Main).RangeRate(), -30);
}

TEST_F(TuningTest, TwoRadiosSplitUplinkAndDownlink) {
    SimulatedRadio downlink(Model::Ft847);
    SimulatedRadio uplink(Model::Ft847);
    UseRadio(QStringLiteral("1"), downlink);
    UseRadio(QStringLiteral("2"), uplink);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));

    ClickCat(*main);
    // The first radio goes into satellite mode and receives on its satellite receive VFO;
    // the second transmits on its normal VFO, and reads come from there.
    EXPECT_EQ(downlink.TakeCommands(4), (QStringList{"00 00 00 00 00", "00 00 00 00 4E",
                                                     "01 00 00 00 17", "43 58 54 35 11"}));
    EXPECT_EQ(uplink.TakeCommands(5),
              (QStringList{"00 00 00 00 00", "14 59 50 00 01", "00 00 00 00 07", "8A 00 00 00 0A",
                           "00 00 00 00 03"}));

    uplink->SetDial(Vfo::Main, 145990000);
    main->ClockTick();
    EXPECT_EQ(uplink.TakeCommands(1), QStringList{"00 00 00 00 03"});
    EXPECT_EQ(downlink.TakeCommands(1), QStringList{"43 58 14 35 11"});
}

} // namespace
