// Velmora's CI-V driver against the simulated ICOM radios: the worked example's frames byte for
// byte through the pair (with the radio's echo and transceive settings each way), the frames of
// each operation, satellite mode left as the radio was found, NG named in the error, a silent
// or garbled radio.

#include "Icom.h"
#include "Errors.h"
#include "IcomMenuSettings.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using radiosim::Model;
using radiosim::ReplyBehaviour;
using radiosim::Vfo;

namespace {

void Configure(TSatTransceiverSub* holder, const QString& model, const QString& port,
               const QString& address = QString()) {
    holder->Model = model;
    holder->Port = port;
    holder->BaudRate = QStringLiteral("19200");
    holder->StopBit = QStringLiteral("1");
    holder->DataBit = QStringLiteral("8");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    holder->Address = address;
}

// The worked example (uplink stage, FO-29's inverting transponder, range rate -4500 m/s): CAT On
// puts the radio in satellite mode, the uplink centre 145,950,000 Hz on SUB, LSB up and USB down
// with the filters the operator chose, no tone; the first tick reads SUB and sets MAIN to
// 435,854,350 Hz; CAT Off leaves satellite mode.
TEST(IcomPair, WorkedExampleFramesAtTheRadioWhateverEchoAndTransceive) {
    for (const IcomMenuSettings& s : EveryIcomMenuSetting) {
        SCOPED_TRACE(s.Name);
        MessageRecorder messages;
        SimulatedRadio radio(Model::Ic9700);
        radio->SetEchoBack(s.EchoBack);
        radio->SetTransceive(s.Transceive);
        radio->SetDial(Vfo::Sub, 145950000);
        radio->SetPanelMode(Vfo::Main, QStringLiteral("USB"));
        if (s.Transceive) {
            // An operator at the dials: the selected band's frequency goes out unsolicited
            // before every answer of the radio.
            radio->SetCommandObserver([&radio](const radiosim::LoggedCommand&) {
                const radiosim::RadioState state = radio->State();
                if (state.SubSelected)
                    radio->SetDial(Vfo::Sub, state.Sub.Freq);
                else
                    radio->SetDial(Vfo::Main, state.Main.Freq);
            });
        }
        TSatTransceiver pair(nullptr);
        Configure(pair.MainTransceiver(), QStringLiteral("IC-9700"), radio.Path());
        pair.Open();
        ASSERT_NE(qobject_cast<TIcom*>(pair.MainTrcv()), nullptr);
        pair.SetUplinkFreq(145950000);
        pair.SetUplinkMode(QStringLiteral("LSB"));
        pair.SetDownlinkMode(QStringLiteral("USB"));
        pair.SetUplinkTone(0);
        EXPECT_EQ(radio.TakeCommands(12), (QStringList{
                                              "FE FE A2 E0 16 5A FD",
                                              "FE FE A2 E0 16 5A 01 FD",
                                              "FE FE A2 E0 07 D1 FD",
                                              "FE FE A2 E0 05 00 00 95 45 01 FD",
                                              "FE FE A2 E0 07 D1 FD",
                                              "FE FE A2 E0 04 FD",
                                              "FE FE A2 E0 06 00 01 FD",
                                              "FE FE A2 E0 07 D0 FD",
                                              "FE FE A2 E0 04 FD",
                                              "FE FE A2 E0 06 01 01 FD",
                                              "FE FE A2 E0 07 D1 FD",
                                              "FE FE A2 E0 16 42 00 FD",
                                          }));
        int64_t uplink = 0;
        QString mode;
        pair.GetUpLinkInfo(uplink, mode);
        EXPECT_EQ(uplink, 145950000u);
        EXPECT_EQ(mode, QStringLiteral("LSB"));
        pair.SetDownlinkFreq(435854350);
        EXPECT_EQ(radio.TakeCommands(4), (QStringList{
                                             "FE FE A2 E0 07 D1 FD",
                                             "FE FE A2 E0 03 FD",
                                             "FE FE A2 E0 07 D0 FD",
                                             "FE FE A2 E0 05 50 43 85 35 04 FD",
                                         }));
        const radiosim::RadioState state = radio->State();
        EXPECT_TRUE(state.SatelliteMode);
        EXPECT_EQ(state.Main.Freq, 435854350u);
        EXPECT_EQ(state.Sub.Freq, 145950000u);
        EXPECT_EQ(state.Sub.Mode, QStringLiteral("LSB"));
        if (s.Transceive) {
            EXPECT_EQ(static_cast<TIcom*>(pair.MainTrcv())->TransceiveFreq(false), 435854350u);
        }
        radio->SetCommandObserver(nullptr);
        pair.Close();
        EXPECT_EQ(radio.TakeCommands(1), QStringList{"FE FE A2 E0 16 5A 00 FD"});
        EXPECT_FALSE(radio->State().SatelliteMode);
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

class IcomTest : public ::testing::Test {
protected:
    void Open(TIcom& driver) {
        driver.SetPort(radio.Path());
        driver.SetBaudRate(QStringLiteral("115200"));
        driver.Open();
    }

    MessageRecorder messages;
    SimulatedRadio radio{Model::Ic9700};
    TIcom trx{TIcom::Radio::Ic9700, nullptr};
};

struct FrameCase {
    const char* Name;
    std::function<void(TIcom&)> Operation;
    QStringList Frames;
    std::function<bool(const radiosim::RadioState&)> Landed;
};

TEST_F(IcomTest, EachOperationSelectsItsBandAndLandsThere) {
    Open(trx);
    radio->SetDial(Vfo::Main, 435800000);
    const FrameCase cases[] = {
        {"downlink frequency",
         [](TIcom& t) { t.SetMainFreq(435795009); },
         {"FE FE A2 E0 07 D0 FD", "FE FE A2 E0 05 09 50 79 35 04 FD"},
         [](const radiosim::RadioState& s) { return s.Main.Freq == 435795009u; }},
        {"uplink frequency",
         [](TIcom& t) { t.SetSubFreq(1296100000); },
         {"FE FE A2 E0 07 D1 FD", "FE FE A2 E0 05 00 00 10 96 12 FD"},
         [](const radiosim::RadioState& s) { return s.Sub.Freq == 1296100000u; }},
        // The operator's filter (FIL2 here) stays; a narrow mode selects FIL3.
        {"uplink mode, filter kept",
         [](TIcom& t) { t.SetSubMode(QStringLiteral("cw")); },
         {"FE FE A2 E0 07 D1 FD", "FE FE A2 E0 04 FD", "FE FE A2 E0 06 03 02 FD"},
         [](const radiosim::RadioState& s) { return s.Sub.Mode == "CW" && s.Sub.Filter == 2; }},
        {"downlink narrow FM",
         [](TIcom& t) { t.SetMainMode(QStringLiteral("FM(N)")); },
         {"FE FE A2 E0 07 D0 FD", "FE FE A2 E0 06 05 03 FD"},
         [](const radiosim::RadioState& s) { return s.Main.Mode == "FM" && s.Main.Filter == 3; }},
        {"a mode the radio lacks",
         [](TIcom& t) { t.SetMainMode(QStringLiteral("WFM")); },
         {},
         [](const radiosim::RadioState& s) { return s.Main.Mode == "FM"; }},
        {"uplink tone",
         [](TIcom& t) { t.SetSubTone(67.0); },
         {"FE FE A2 E0 07 D1 FD", "FE FE A2 E0 1B 00 00 06 70 FD", "FE FE A2 E0 16 42 01 FD"},
         [](const radiosim::RadioState& s) { return s.Sub.ToneOn && s.Sub.Tone == "67.0"; }},
        {"uplink tone off",
         [](TIcom& t) { t.SetSubTone(0); },
         {"FE FE A2 E0 07 D1 FD", "FE FE A2 E0 16 42 00 FD"},
         [](const radiosim::RadioState& s) { return !s.Sub.ToneOn; }},
        {"downlink tone 254.1 Hz",
         [](TIcom& t) { t.SetMainTone(254.1); },
         {"FE FE A2 E0 07 D0 FD", "FE FE A2 E0 1B 00 00 25 41 FD", "FE FE A2 E0 16 42 01 FD"},
         [](const radiosim::RadioState& s) { return s.Main.ToneOn && s.Main.Tone == "254.1"; }},
        {"transmit",
         [](TIcom& t) { t.SetPtt(ttPttOn); },
         {"FE FE A2 E0 1C 00 01 FD"},
         [](const radiosim::RadioState& s) { return s.Ptt; }},
        {"receive",
         [](TIcom& t) { t.SetPtt(ttPttOff); },
         {"FE FE A2 E0 1C 00 00 FD"},
         [](const radiosim::RadioState& s) { return !s.Ptt; }},
    };
    // FIL2 on SUB, as the operator may have chosen it.
    radio->SetPanelFilter(Vfo::Sub, 2);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Operation(trx);
        EXPECT_EQ(radio.TakeCommands(c.Frames.size()), c.Frames);
        EXPECT_TRUE(c.Landed(radio->State()));
    }
}

} // namespace

namespace {

struct ModelCase {
    Model Simulated;
    const char* Name;
    const char* Address; // as the Options dialog stores it; empty: the model's default
    QStringList SatelliteFrames;
};

// Each radio enters satellite mode with its own command at its own address, and a radio found
// in satellite mode is left in it at CAT Off.
TEST(IcomPair, EachRadioEntersSatelliteModeWithItsOwnCommandAndIsLeftAsFound) {
    const ModelCase cases[] = {
        {Model::Ic9700, "IC-9700", "", {"FE FE A2 E0 16 5A FD", "FE FE A2 E0 16 5A 01 FD"}},
        {Model::Ic9100, "ic-9100", "", {"FE FE 7C E0 16 5A FD", "FE FE 7C E0 16 5A 01 FD"}},
        {Model::Ic910, "IC-910", "", {"FE FE 60 E0 1A 07 FD", "FE FE 60 E0 1A 07 01 FD"}},
        {Model::Ic9700, "IC-9700", "5E", {"FE FE 5E E0 16 5A FD", "FE FE 5E E0 16 5A 01 FD"}},
    };
    for (const ModelCase& c : cases) {
        for (const bool foundOn : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2, found %3")
                             .arg(QLatin1String(c.Name), QLatin1String(c.Address),
                                  foundOn ? QStringLiteral("on") : QStringLiteral("off"))
                             .toStdString());
            MessageRecorder messages;
            SimulatedRadio radio(c.Simulated);
            if (*c.Address)
                radio->SetAddress(uint8_t(QString::fromLatin1(c.Address).toUInt(nullptr, 16)));
            radio->SetPanelSatelliteMode(foundOn);
            TSatTransceiver pair(nullptr);
            Configure(pair.MainTransceiver(), QString::fromLatin1(c.Name), radio.Path(),
                      QString::fromLatin1(c.Address));
            pair.Open();
            EXPECT_EQ(radio.TakeCommands(2), c.SatelliteFrames);
            EXPECT_TRUE(radio->State().SatelliteMode);
            pair.Close();
            const QString off = QString(c.SatelliteFrames.last())
                                    .replace(QStringLiteral("01 FD"), QStringLiteral("00 FD"));
            EXPECT_EQ(radio.TakeCommands(foundOn ? 0 : 1),
                      foundOn ? QStringList() : QStringList{off});
            EXPECT_EQ(radio->State().SatelliteMode, foundOn);
        }
    }
}

// A port reopened mid-pass (a cable plugged in again) finds the radio in the satellite mode
// Velmora put it in: CAT Off still takes it out.
TEST_F(IcomTest, SatelliteModeAsFoundSurvivesAReopenedPort) {
    Open(trx);
    trx.SetSatelliteMode(tsSatellite);
    trx.Close();
    trx.Open();
    trx.SetSatelliteMode(tsSatellite);
    EXPECT_EQ(radio.TakeCommands(3), (QStringList{"FE FE A2 E0 16 5A FD", "FE FE A2 E0 16 5A 01 FD",
                                                  "FE FE A2 E0 16 5A 01 FD"}));
    trx.SetSatelliteMode(tsOff);
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"FE FE A2 E0 16 5A 00 FD"});
    EXPECT_FALSE(radio->State().SatelliteMode);
}

// NG is an error that names the command, and the driver goes on with the next command; a tone
// the radios lack switches the encoder off and is reported once.
TEST_F(IcomTest, RefusalsAreErrorsNamingTheCommand) {
    Open(trx);
    SimulatedRadio other(Model::Ic9700);
    TIcom ic910(TIcom::Radio::Ic910, nullptr); // chosen in Option for what is an IC-9700
    ic910.SetAddress(QStringLiteral("A2"));
    ic910.SetPort(other.Path());
    ic910.Open();
    struct Case {
        const char* Name;
        std::function<void()> Operation;
        const char* Message; // empty: no error
    };
    const Case cases[] = {
        {"out of band", [&] { trx.SetMainFreq(100000000); },
         "IC-9700 refused \"set the operating frequency\" (FE FE A2 E0 05 00 00 00 00 01 FD): it "
         "answered NG."},
        {"another radio's satellite command", [&] { ic910.SetSatelliteMode(tsSatellite); },
         "IC-910 refused \"read satellite mode\" (FE FE A2 E0 1A 07 FD): it answered NG."},
        {"a tone the radio lacks", [&] { trx.SetSubTone(66.0); },
         "IC-9700 has no CTCSS tone of 66.0 Hz: it sends without a tone."},
        {"the same tone again", [&] { trx.SetSubTone(66.0); }, ""},
        {"a good command after them", [&] { trx.SetMainFreq(435000000); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QString message;
        try {
            c.Operation();
        } catch (const Error& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QString::fromUtf8(c.Message));
    }
    EXPECT_EQ(radio->State().Main.Freq, 435000000u);
    EXPECT_FALSE(radio->State().Sub.ToneOn);
}

// A radio that stops answering is no error: reads give 0 after the read time-out, as a silent
// FT-847's do; a late answer is not taken for the next command's; a frequency that is not BCD
// is a conversion error.
TEST_F(IcomTest, SilentLateAndGarbledRadios) {
    Open(trx);
    radio->SetReplyBehaviour(ReplyBehaviour::Silent);
    uint32_t freq = 1;
    QString mode = QStringLiteral("x");
    QElapsedTimer clock;
    clock.start();
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 0u);
    EXPECT_EQ(mode, QString());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_NO_THROW(trx.SetSubFreq(145900000));

    radio->SetReplyBehaviour(ReplyBehaviour::Normal);
    radio->SetReplyDelay(800); // later than the read time-out
    trx.GetSubInfo(freq, mode);
    radio->SetReplyDelay(0);
    radio->WaitUntilIdle(5000); // every late answer is on the line
    radio->SetDial(Vfo::Main, 435123450);
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 435123450u);

    radio->SetReplyBehaviour(ReplyBehaviour::Malformed);
    EXPECT_THROW(trx.GetMainInfo(freq, mode), ConvertError);
}

} // namespace
