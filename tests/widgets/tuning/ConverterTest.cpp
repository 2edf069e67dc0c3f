// QO-100 worked as an operator sets it up: an LNB of 9,750 MHz on the receiving radio, an
// upconverter of 2,256 MHz on the transmitting one. The window, the engine and the loop test
// work in the satellite's frequencies; each radio is sent its own, checked where it arrives.
#include "TuningFixture.h"

#include "Rigctld.h"

#include <QProcess>

namespace {

using radiosim::Model;
using radiosim::Vfo;

class ConverterTest : public TuningTest {
protected:
    ConverterTest() {
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                                Folder.File(QStringLiteral("Transceiver.xml"))));
        QFile::remove(Folder.File(QStringLiteral("Satellite.xml")));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_SATELLITES),
                                Folder.File(QStringLiteral("Satellite.xml"))));
    }
};

// Transceiver 1 receives QO-100's downlink through the LNB: a Hamlib dummy behind rigctld
// takes the 739.75 MHz it comes out on. Transceiver 2, an FT-847, transmits on 2 m into the
// upconverter.
TEST_F(ConverterTest, Qo100ThroughAnLnbAndAnUpconverter) {
    Rigctld receiver;
    ASSERT_TRUE(receiver.Running());
    SimulatedRadio transmitter(Model::Ft847);
    UsePort(QStringLiteral("1"), receiver.Address(), QStringLiteral("NET rigctl"));
    WriteSettings(QStringLiteral("/Transceiver/Transceiver1"),
                  {{QStringLiteral("Maker"), QStringLiteral("Hamlib")},
                   {QStringLiteral("RxConverter"), QStringLiteral("9750")}});
    UseRadio(QStringLiteral("2"), transmitter);
    WriteSettings(QStringLiteral("/Transceiver/Transceiver2"),
                  {{QStringLiteral("TxConverter"), QStringLiteral("2256")}});

    auto main = MakeMain();
    Track(*main, QStringLiteral("QO-100"), QStringLiteral("0.35"));
    ASSERT_EQ(main->Satellite(), QStringLiteral("QO-100")) << ErrorTexts().join("\n");
    main->SetStage(TStage::tsUplink);
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n") << Messages.Texts().join("\n");
    // The uplink centre reaches the FT-847 as 144.25 MHz (its main VFO, normal mode), and USB.
    const QStringList opened = transmitter.TakeCommands(3);
    EXPECT_TRUE(opened.contains(QStringLiteral("14 42 50 00 01"))) << opened.join(" | ");
    EXPECT_TRUE(opened.contains(QStringLiteral("01 00 00 00 07"))) << opened.join(" | ");

    // The operator's dial stands at 144.25 MHz: the satellite's 2,400,250,000 Hz, whose return
    // is heard 2 Hz and 12 Hz of Doppler lower, on the LNB's 739,749,990 Hz.
    transmitter->SetDial(Vfo::Main, 144250000);
    main->ClockTick();
    main->WaitForRadios();
    EXPECT_EQ(AskRigctld(receiver, {"f"}), QStringList{QStringLiteral("739749990")});
    EXPECT_EQ(Text(*main, "edtFreq1"), QStringLiteral("2,400,250,000"));
    EXPECT_EQ(Text(*main, "edtFreq2"), QStringLiteral("10,489,749,990"));
    EXPECT_EQ(Edit(*main, "edtFreq1")->toolTip(),
              QStringLiteral("On the radio: 144,250,000 Hz (transmit converter, LO 2,256.00000 "
                             "MHz, the radio tuning satellite − LO)"));
    EXPECT_EQ(Edit(*main, "edtFreq2")->toolTip(),
              QStringLiteral("On the radio: 739,749,990 Hz (receive converter, LO 9,750.00000 "
                             "MHz, the radio tuning satellite − LO)"));

    // The LNB's oscillator runs 2.13 kHz low: the operator hears their own signal 2,130 Hz
    // higher on the receiver's dial. The loop test measures it as the Adjust offset...
    Button(*main, "btnLoopTest")->click();
    AskRigctld(receiver, {"F", "739752120"});
    main->ClockTick();
    main->WaitForRadios();
    EXPECT_EQ(Text(*main, "edtAdjust"), QStringLiteral("2,130"));
    EXPECT_EQ(Text(*main, "edtFreq2"), QStringLiteral("10,489,752,120"));

    // ... and tuning by the uplink puts the receiver where the signal comes down.
    Button(*main, "btnLoopTest")->click();
    AskRigctld(receiver, {"F", "739000000"});
    main->ClockTick();
    main->WaitForRadios();
    EXPECT_EQ(AskRigctld(receiver, {"f"}), QStringList{QStringLiteral("739752120")});
    EXPECT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join("\n");
    ClickCat(*main);
}

// Without the LNB set, the receiver is never sent the satellite's 10 GHz: it is said once,
// and the uplink goes on being tuned.
TEST_F(ConverterTest, WithoutTheLnbSetTheDownlinkIsSaidNotSent) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    WriteSettings(QStringLiteral("/Transceiver/Transceiver1"),
                  {{QStringLiteral("TxConverter"), QStringLiteral("2256")}});
    auto main = MakeMain();
    Track(*main, QStringLiteral("QO-100"), QStringLiteral("0"));
    main->SetStage(TStage::tsUplink);
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
    radio.TakeCommands();
    radio->SetDial(Vfo::SatTx, 144250000);
    for (int tick = 0; tick < 3; ++tick) {
        main->ClockTick();
        main->WaitForRadios();
    }
    const QStringList frames = radio.TakeCommands();
    for (const QString& frame : frames)
        EXPECT_FALSE(frame.endsWith(QLatin1String(" 11"))) << frame.toStdString();
    EXPECT_EQ(frames.count(QStringLiteral("00 00 00 00 23")), 3) << frames.join(" | ");
    const QStringList said = Messages.Texts();
    EXPECT_EQ(said.filter(QStringLiteral("cannot receive 10489.750 MHz")).size(), 1)
        << said.join("\n");
    EXPECT_EQ(said.filter(QStringLiteral("as its receive converter in Option")).size(), 1)
        << said.join("\n");
    ClickCat(*main);
}

} // namespace
