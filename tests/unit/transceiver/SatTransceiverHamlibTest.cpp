// The transceiver pair with radios driven through Hamlib: which driver the factory picks for a
// model name, where each uplink and downlink operation lands with one and with two Hamlib
// radios (the dummy, read back through Hamlib) and with an FT-847 beside a Hamlib radio, and a
// radio shared by rigctld.

#include "QtPrinters.h"

#include "Errors.h"
#include "Ft847.h"
#include "Guarded.h"
#include "Hamlib.h"
#include "HamlibNumber.h"
#include "MessageRecorder.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using radiosim::Model;

namespace {

// FT-847 is listed with Hamlib's number to show that Velmora's own driver still takes it.
const char kCatalogue[] = R"(<Transceivers>
  <Maker Id="YAESU">
    <Model Id="FT-847"><Hamlib>1001</Hamlib></Model>
    <Model Id="FT-1000"><DataBit>8</DataBit></Model>
  </Maker>
  <Maker Id="Hamlib">
    <Model Id="Dummy"><Hamlib>1</Hamlib></Model>
    <Model Id="NET rigctl"><Hamlib> 2 </Hamlib></Model>
    <Model Id="Hamlib FT-847"><Hamlib>1001</Hamlib></Model>
    <Model Id="Broken"><Hamlib>one</Hamlib></Model>
  </Maker>
</Transceivers>)";

// Fills in one side as the options would, and looks up the Hamlib number once the model is set.
// The tests pass enable as false for a single radio that works both sides, and as true on both
// holders for a pair of radios.
void Configure(TSatTransceiverSub* holder, const QString& model, const QString& port, bool enable) {
    holder->Model = model;
    holder->Port = port;
    holder->BaudRate = QStringLiteral("9600");
    holder->StopBit = QStringLiteral("2");
    holder->DataBit = QStringLiteral("8");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    holder->Enable = enable;
    LookUpHamlibModel(holder);
}

// Null when the driver is not a Hamlib one, or when there is no driver, since qobject_cast takes
// null. The tests assert on the result before using it, and use it only while the pair is open.
RIG* RigOf(TTransceiver* driver) {
    auto* hamlib = qobject_cast<THamlib*>(driver);
    return hamlib ? hamlib->HamlibRig() : nullptr;
}

// Asks Hamlib directly and not the pair, so that a frequency sent to the wrong VFO is noticed. A
// failed read is recorded as a failure, and the test goes on with 0.
freq_t FreqOf(RIG* rig, vfo_t vfo) {
    freq_t freq = 0;
    EXPECT_EQ(rig_get_freq(rig, vfo, &freq), RIG_OK);
    return freq;
}

// Hamlib gives the passband width along with the mode; it is needed for the call and then dropped.
rmode_t ModeOf(RIG* rig, vfo_t vfo) {
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    EXPECT_EQ(rig_get_mode(rig, vfo, &mode, &width), RIG_OK);
    return mode;
}

// Hamlib counts CTCSS tones in tenths of a hertz, so 67.0 Hz reads as 670 and 88.5 Hz as 885.
tone_t ToneOf(RIG* rig, vfo_t vfo) {
    tone_t tone = 0;
    EXPECT_EQ(rig_get_ctcss_tone(rig, vfo, &tone), RIG_OK);
    return tone;
}

// Starts at -1 so that a failed read cannot pass for a function that is off (0) or on (1).
int FuncOf(RIG* rig, setting_t func) {
    int status = -1;
    EXPECT_EQ(rig_get_func(rig, RIG_VFO_CURR, func, &status), RIG_OK);
    return status;
}

ptt_t PttOf(RIG* rig) {
    ptt_t ptt = RIG_PTT_OFF;
    EXPECT_EQ(rig_get_ptt(rig, RIG_VFO_CURR, &ptt), RIG_OK);
    return ptt;
}

class SatTransceiverHamlibTest : public ::testing::Test {
protected:
    // The catalogue has to be in the folder before a test calls Configure, which looks the model
    // up.
    void SetUp() override { folder.Write(QStringLiteral("Transceiver.xml"), kCatalogue); }

    // Members are destroyed in reverse order, so the pair goes first, while the recorder and the
    // folder still exist.
    TempFolder folder;
    MessageRecorder messages;
    TSatTransceiver pair{nullptr};
};

TEST_F(SatTransceiverHamlibTest, OneHamlibRadioWorksBothSidesInSatelliteMode) {
    // The catalogue spells it "Dummy"; the lower-case name shows that case does not matter in the
    // lookup.
    Configure(pair.MainTransceiver(), QStringLiteral("dummy"), QString(), false);
    pair.Open();
    RIG* rig = RigOf(pair.MainTrcv());
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(FuncOf(rig, RIG_FUNC_SATMODE), 1);

    pair.SetDownlinkFreq(435854350);
    pair.SetUplinkFreq(145952189);
    pair.SetDownlinkMode(QStringLiteral("USB"));
    pair.SetUplinkMode(QStringLiteral("LSB"));
    pair.SetUplinkTone(67.0);
    // In satellite mode the downlink lives on the main VFO and the uplink on the sub VFO of the
    // same radio.
    EXPECT_EQ(FreqOf(rig, RIG_VFO_MAIN), 435854350.0);
    EXPECT_EQ(FreqOf(rig, RIG_VFO_SUB), 145952189.0);
    EXPECT_EQ(ModeOf(rig, RIG_VFO_MAIN), RIG_MODE_USB);
    EXPECT_EQ(ModeOf(rig, RIG_VFO_SUB), RIG_MODE_LSB);
    EXPECT_EQ(ToneOf(rig, RIG_VFO_SUB), 670u);
    // The tone belongs to the uplink alone, so the main VFO must still have none.
    EXPECT_EQ(ToneOf(rig, RIG_VFO_MAIN), 0u);
    pair.SetPtt(ttPttOn);
    EXPECT_EQ(PttOf(rig), RIG_PTT_ON);

    // Set past the pair, so GetUpLinkInfo can return 145950000 only by asking the radio; a
    // remembered value would be 145952189.
    ASSERT_EQ(rig_set_freq(rig, RIG_VFO_SUB, 145950000), RIG_OK); // the operator's dial
    int64_t freq = 0;
    QString mode;
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 145950000u);
    EXPECT_EQ(mode, QStringLiteral("LSB"));
    pair.GetDownLinkInfo(freq, mode);
    EXPECT_EQ(freq, 435854350u);
    EXPECT_EQ(mode, QStringLiteral("USB"));

    pair.Close();
    // Close removes the driver at once and leaves no child object behind, so the pair can be
    // opened again with another model.
    EXPECT_EQ(pair.MainTrcv(), nullptr);
    EXPECT_TRUE(pair.findChildren<TTransceiver*>().isEmpty());
}

TEST_F(SatTransceiverHamlibTest, TwoHamlibRadiosTakeTheUplinkToTheSecondsMain) {
    Configure(pair.MainTransceiver(), QStringLiteral("Dummy"), QString(), true);
    Configure(pair.SubTransceiver(), QStringLiteral("Dummy"), QString(), true);
    pair.Open();
    RIG* first = RigOf(pair.MainTrcv());
    RIG* second = RigOf(pair.SubTrcv());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FuncOf(first, RIG_FUNC_SATMODE), 1);
    // The second radio carries the uplink alone, so it works on its main VFO with satellite mode
    // off.
    EXPECT_EQ(FuncOf(second, RIG_FUNC_SATMODE), 0);

    // Noted before any tuning: the first radio's sub VFO is where the uplink would land with one
    // radio, and it has to stay as it was.
    const freq_t firstSub = FreqOf(first, RIG_VFO_SUB);
    pair.SetDownlinkFreq(435854350);
    pair.SetUplinkFreq(145952189);
    pair.SetUplinkMode(QStringLiteral("FM"));
    pair.SetUplinkTone(88.5);
    pair.SetPtt(ttPttOn);
    EXPECT_EQ(FreqOf(first, RIG_VFO_MAIN), 435854350.0);
    EXPECT_EQ(FreqOf(first, RIG_VFO_SUB), firstSub);
    EXPECT_EQ(FreqOf(second, RIG_VFO_MAIN), 145952189.0);
    EXPECT_EQ(ModeOf(second, RIG_VFO_MAIN), RIG_MODE_FM);
    EXPECT_EQ(ToneOf(second, RIG_VFO_MAIN), 885u);
    EXPECT_EQ(ToneOf(first, RIG_VFO_SUB), 0u);
    // Only the uplink radio may be keyed; the first one goes on receiving.
    EXPECT_EQ(PttOf(second), RIG_PTT_ON);
    EXPECT_EQ(PttOf(first), RIG_PTT_OFF);

    int64_t freq = 0;
    QString mode;
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 145952189u);
    pair.Close();
    EXPECT_TRUE(pair.findChildren<TTransceiver*>().isEmpty());
}

TEST_F(SatTransceiverHamlibTest, AnFt847DownlinkBesideAHamlibUplink) {
    SimulatedRadio ft847(Model::Ft847);
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), ft847.Path(), true);
    Configure(pair.SubTransceiver(), QStringLiteral("Dummy"), QString(), true);
    pair.Open();
    EXPECT_NE(qobject_cast<TFt847*>(pair.MainTrcv()), nullptr);
    RIG* uplink = RigOf(pair.SubTrcv());
    ASSERT_NE(uplink, nullptr);
    // Opening sends CAT on and then satellite mode on. The order matters, as the FT-847 ignores
    // frames until CAT is on. Taking the commands also clears them for the next check.
    EXPECT_EQ(ft847.TakeCommands(2), (QStringList{"00 00 00 00 00", "00 00 00 00 4E"}));

    pair.SetDownlinkFreq(145800000);
    pair.SetUplinkFreq(435795000);
    pair.SetUplinkTone(67.0);
    pair.SetPtt(ttPttOn);
    // Of the four calls above only the downlink frequency reaches the FT-847: 145800000 Hz is
    // 14580000 steps of 10 Hz, sent as 14 58 00 00 with opcode 11.
    EXPECT_EQ(ft847.TakeCommands(1), QStringList{"14 58 00 00 11"});
    EXPECT_EQ(FreqOf(uplink, RIG_VFO_MAIN), 435795000.0);
    EXPECT_EQ(ToneOf(uplink, RIG_VFO_MAIN), 670u);
    EXPECT_EQ(PttOf(uplink), RIG_PTT_ON);

    pair.Close();
    // Closing goes the other way round: satellite mode off first, while the radio still listens,
    // and CAT off last.
    EXPECT_EQ(ft847.TakeCommands(2), (QStringList{"00 00 00 00 8E", "00 00 00 00 80"}));
}

TEST_F(SatTransceiverHamlibTest, TheFactoryKeepsVelmorasDriversAndGivesCatalogueModelsHamlib) {
    SimulatedRadio ft847(Model::Ft847);
    struct Case {
        const char* Model;
        int HamlibModel; // 0: Velmora's FT-847 driver
    };
    // The first two names have a Hamlib number in the catalogue and still get Velmora's driver.
    // "Hamlib FT-847" has the same number under another name, and that name is what brings in
    // Hamlib.
    const Case cases[] = {{"FT-847", 0}, {"ft-847", 0}, {"Hamlib FT-847", 1001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Model);
        Configure(pair.MainTransceiver(), QString::fromLatin1(c.Model), ft847.Path(), false);
        pair.Open();
        auto* hamlib = qobject_cast<THamlib*>(pair.MainTrcv());
        // A driver that is not Hamlib's counts as 0, so one comparison covers both kinds of case.
        EXPECT_EQ(hamlib ? hamlib->HamlibModel() : 0, c.HamlibModel);
        EXPECT_EQ(qobject_cast<TFt847*>(pair.MainTrcv()) != nullptr, c.HamlibModel == 0);
        pair.Close();
        // Drops the frames of this round, as the simulated radio is shared by all the cases.
        ft847.TakeCommands();
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(SatTransceiverHamlibTest, ModelsTheFactoryCannotDriveAreReportedAndOpenNothing) {
    struct Case {
        const char* Name;
        QString Model;
        bool WithCatalogue;
        QString Message; // the whole text, or its start
    };
    // The case without a catalogue stays last, because it deletes the file that the others need.
    const Case cases[] = {
        {"bad Hamlib number", QStringLiteral("Broken"), true,
         QStringLiteral("Transceiver 1: Transceiver.xml gives the model \"Broken\" the Hamlib "
                        "number \"one\"; rigctl -l lists the numbers.")},
        {"listed without a number", QStringLiteral("FT-1000"), true,
         QStringLiteral("Transceiver 1: unknown model \"FT-1000\". Choose a model listed in "
                        "Option.")},
        {"no catalogue", QStringLiteral("Dummy"), false, folder.File("Transceiver.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.Clear();
        if (!c.WithCatalogue)
            QFile::remove(folder.File(QStringLiteral("Transceiver.xml")));
        // A pair of its own for each case, so that nothing from an earlier failure can affect the
        // checks on Active and on leftover drivers.
        TSatTransceiver failing(nullptr);
        Configure(failing.MainTransceiver(), c.Model, QString(), false);
        // Guarded returns false when the call raised an error, and that error must have reached
        // the operator as exactly one message.
        EXPECT_FALSE(Guarded([&] { failing.Open(); }));
        ASSERT_EQ(messages.Messages().size(), 1);
        // The first two messages are compared from their start. The missing catalogue is only
        // known by its path, which may stand anywhere in the text.
        EXPECT_TRUE(messages.Messages()[0].Text.startsWith(c.Message) ||
                    messages.Messages()[0].Text.contains(c.Message))
            << messages.Messages()[0].Text.toStdString();
        EXPECT_FALSE(failing.Active());
        EXPECT_TRUE(failing.findChildren<TTransceiver*>().isEmpty());
    }
}

TEST_F(SatTransceiverHamlibTest, ANetRigctlRadioIsTunedThroughRigctld) {
    // --vfo: rigctld takes the VFO with each command, so one radio works both sides.
    Rigctld server(1, {QStringLiteral("--vfo"), QStringLiteral("--ptt-type=RIG")});
    ASSERT_TRUE(server.Running());
    // For this model the port is the address of the rigctld server and not a serial device.
    Configure(pair.MainTransceiver(), QStringLiteral("NET rigctl"), server.Address(), false);
    pair.Open();
    pair.SetDownlinkFreq(435854350);
    pair.SetUplinkFreq(145952189);
    pair.SetUplinkMode(QStringLiteral("FM(N)"));
    pair.SetPtt(ttPttOn);
    // A second client asks the same server, so the answers show what reached the shared radio:
    // both frequencies, satellite mode on and PTT on. Each query names its VFO, as the server was
    // started with --vfo.
    EXPECT_EQ(
        AskRigctld(server, {"-o", "f", "Main", "f", "Sub", "u", "Main", "SATMODE", "t", "Main"}),
        (QStringList{"435854350", "145952189", "1", "1"}));
    pair.SetPtt(ttPttOff);
    pair.Close();
    // Closing took the radio out of satellite mode.
    EXPECT_EQ(AskRigctld(server, {"-o", "u", "Main", "SATMODE"}), QStringList{"0"});
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// Each exchange with the uplink fails with the same cause (the window says it once), so that
// the side never passes for one that answered, nor its empty reading for a silent radio.
TEST_F(SatTransceiverHamlibTest, ARigctldWithoutVfosLeavesTheDownlinkAloneAndRaisesTheCause) {
    // Started without --vfo, so the server takes no VFO with a command and the uplink cannot be
    // told apart from the downlink.
    Rigctld server;
    ASSERT_TRUE(server.Running());
    Configure(pair.MainTransceiver(), QStringLiteral("NET rigctl"), server.Address(), false);
    pair.Open();
    pair.SetDownlinkFreq(435854350);
    EXPECT_THROW(pair.SetUplinkFreq(145952189), RadioNotice);
    // The second call has to throw as well: the failure is not swallowed after it was raised once.
    EXPECT_THROW(pair.SetUplinkFreq(145952189), RadioNotice);
    // Starts at 1 so that the 0 below proves that the call cleared it, even though it threw.
    int64_t freq = 1;
    QString mode;
    EXPECT_THROW(pair.GetUpLinkInfo(freq, mode), RadioNotice);
    EXPECT_EQ(freq, 0u);
    // The refused uplink frequency must not have landed on the downlink: the radio still has the
    // one set before.
    EXPECT_EQ(AskRigctld(server, {"f"}), QStringList{"435854350"});
    pair.Close();
}

TEST_F(SatTransceiverHamlibTest, ARadioLostMidPassIsReportedOnceAndCatOffStillCloses) {
    SimulatedRadio ft847(Model::Ft847);
    Rigctld server(1, {QStringLiteral("--vfo")});
    ASSERT_TRUE(server.Running());
    struct Case {
        const char* Name;
        QString Model, Port;
        // Cuts the connection while the pair is open: one case stops the simulated radio, the
        // other kills the server.
        std::function<void()> Lose;
    };
    const Case cases[] = {
        {"terminal closed", QStringLiteral("Hamlib FT-847"), ft847.Path(), [&] { ft847->Stop(); }},
        {"rigctld killed", QStringLiteral("NET rigctl"), server.Address(), [&] { server.Kill(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Configure(pair.MainTransceiver(), c.Model, c.Port, false);
        pair.Open();
        // One command goes through first, so the failures that follow come from the loss and not
        // from opening.
        pair.SetDownlinkFreq(435854350);
        c.Lose();
        // Three ticks of the uplink stage: the reading comes back empty, and of the commands
        // that follow only the first failure reaches the operator.
        int reports = 0;
        // Measures the ticks and the closing together, since each of them may have to wait for a
        // radio that no longer answers.
        QElapsedTimer clock;
        clock.start();
        for (int tick = 0; tick < 3; ++tick) {
            int64_t freq = 1;
            QString mode;
            // Called outside Guarded: after a loss the reading is empty and nothing is thrown,
            // unlike with a server that has no VFOs.
            pair.GetUpLinkInfo(freq, mode);
            EXPECT_EQ(freq, 0u);
            // In the first tick the uplink command throws, so the downlink command after it is
            // skipped. In the next two ticks both run without raising anything, which leaves one
            // report.
            if (!Guarded([&] {
                    pair.SetUplinkFreq(145952189);
                    pair.SetDownlinkFreq(435854350);
                }))
                ++reports;
        }
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(messages.Messages().size(), 1);
        // CAT off: satellite mode off and the radio closed, without a second report.
        EXPECT_TRUE(Guarded([&] { pair.Close(); }));
        EXPECT_FALSE(pair.Active());
        // Even though the radio could not be told anything, its driver must be gone, because the
        // next case opens the same pair again.
        EXPECT_TRUE(pair.findChildren<TTransceiver*>().isEmpty());
        EXPECT_LT(clock.elapsed(), 60000); // generous: bounded, not fast
        // The next case expects exactly one message of its own.
        messages.Clear();
    }
}

} // namespace
