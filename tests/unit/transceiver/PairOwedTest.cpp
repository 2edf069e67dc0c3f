// What the transceiver pair owes a radio and what it never sends one: a transmitter keyed when
// its radio was lost (the cable pulled during an activation burst) is unkeyed first when the
// radio answers again, and CAT Off while it is still lost says it may be keyed; a frequency the
// radio cannot receive or transmit on is not sent, and said once. Every driver family: the
// FT-847 and ICOM drivers and Hamlib radios, all through the pair's one reopen.

#include "QtPrinters.h"

#include "Errors.h"
#include "Hamlib.h"
#include "HamlibNumber.h"
#include "MessageRecorder.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TcpProxy.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using radiosim::Model;

namespace {

const char kCatalogue[] = R"(<Transceivers>
  <Maker Id="Hamlib">
    <Model Id="Dummy"><Hamlib>1</Hamlib></Model>
    <Model Id="NET rigctl"><Hamlib>2</Hamlib></Model>
    <Model Id="Hamlib FT-847"><Hamlib>1001</Hamlib></Model>
  </Maker>
</Transceivers>)";

void Configure(TSatTransceiverSub* holder, const QString& model, const QString& port) {
    holder->Model = model;
    holder->Port = port;
    holder->BaudRate = QStringLiteral("19200");
    holder->StopBit = QStringLiteral("2");
    holder->DataBit = QStringLiteral("8");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    holder->Enable = false;
    LookUpHamlibModel(holder);
}

// A radio on a serial device name that udev keeps for one USB socket: unplugged, the name goes;
// plugged in again, the radio comes back under it, keyed as it was left (CAT PTT latches) and,
// for an FT-847, with CAT off, so that a frame before CAT on would be ignored as the radio
// ignores it.
class UsbRadio {
public:
    UsbRadio(Model model, const QString& device) : FModel(model), FDevice(device) { Plug(); }
    void Unplug() {
        FKept = FRadio->Radio().State();
        FRadio.reset();
        QFile::remove(FDevice);
    }
    void Plug() {
        FRadio = std::make_unique<SimulatedRadio>(FModel);
        if (FKept) {
            radiosim::RadioState state = *FKept;
            state.CatOn = false;
            FRadio->Radio().SetState(state);
        }
        QFile::link(FRadio->Path(), FDevice);
    }
    SimulatedRadio& Radio() { return *FRadio; }

private:
    Model FModel;
    QString FDevice;
    std::unique_ptr<SimulatedRadio> FRadio;
    std::optional<radiosim::RadioState> FKept;
};

struct LostRadioCase {
    const char* Name;
    QString Model;
    std::function<QString()> Port;
    std::function<void()> Lose, Return;
    std::function<bool()> Keyed;
    // The frames the radio receives once back (none to look at behind rigctld): those of the
    // link's own opening, the first of them first; then PTT off, before satellite mode and the
    // frame of the exchange that brought the radio back.
    std::function<QStringList()> FramesBack;
    QStringList Opening;
    QString PttOff, SatelliteOn, Retuned;
};

class PairOwedTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Write(QStringLiteral("Transceiver.xml"), kCatalogue); }

    // The rows for each driver family. The tuned downlink is 435,854,360 Hz.
    std::vector<LostRadioCase> LostRadioCases() {
        const auto usb = [this](const char* name, Model model) {
            auto radio = std::make_shared<UsbRadio>(model, folder.File(QString::fromLatin1(name)));
            radios.push_back(radio);
            return radio;
        };
        auto ft847 = usb("ttyUSB-FT847", Model::Ft847);
        auto ic9700 = usb("ttyUSB-IC9700", Model::Ic9700);
        auto hamlibFt847 = usb("ttyUSB-HamlibFT847", Model::Ft847);
        const auto frames = [](std::shared_ptr<UsbRadio> radio) {
            return [radio] { return radio->Radio().TakeCommands(); };
        };
        const auto keyed = [](std::shared_ptr<UsbRadio> radio) {
            return [radio] { return radio->Radio()->State().Ptt; };
        };
        return {
            {"FT-847",
             QStringLiteral("FT-847"),
             [this] { return folder.File(QStringLiteral("ttyUSB-FT847")); },
             [ft847] { ft847->Unplug(); },
             [ft847] { ft847->Plug(); },
             keyed(ft847),
             frames(ft847),
             {"00 00 00 00 00"},
             "00 00 00 00 88",
             "00 00 00 00 4E",
             "43 58 54 36 11"},
            // The ICOM's link opens without a frame: PTT off is its first exchange.
            {"IC-9700",
             QStringLiteral("IC-9700"),
             [this] { return folder.File(QStringLiteral("ttyUSB-IC9700")); },
             [ic9700] { ic9700->Unplug(); },
             [ic9700] { ic9700->Plug(); },
             keyed(ic9700),
             frames(ic9700),
             {},
             "FE FE A2 E0 1C 00 00 FD",
             "FE FE A2 E0 16 5A 01 FD",
             "FE FE A2 E0 05 60 43 85 35 04 FD"},
            // Hamlib's open sends CAT on and reads both satellite VFOs.
            {"Hamlib's FT-847 backend",
             QStringLiteral("Hamlib FT-847"),
             [this] { return folder.File(QStringLiteral("ttyUSB-HamlibFT847")); },
             [hamlibFt847] { hamlibFt847->Unplug(); },
             [hamlibFt847] { hamlibFt847->Plug(); },
             keyed(hamlibFt847),
             frames(hamlibFt847),
             {"00 00 00 00 00", "00 00 00 00 13", "00 00 00 00 23"},
             "00 00 00 01 88",
             QString(),
             "43 58 54 36 11"},
            {"rigctld behind a network that drops",
             QStringLiteral("NET rigctl"),
             [this] { return link->Address(); },
             [this] { link->SetForwarding(false); },
             [this] { link->SetForwarding(true); },
             [this] {
                 return AskRigctld(server->Address(), {"t", "Main"}, {"-o"}) == QStringList{"1"};
             },
             nullptr,
             {},
             QString(),
             QString(),
             QString()},
        };
    }

    TempFolder folder;
    MessageRecorder messages;
    std::vector<std::shared_ptr<UsbRadio>> radios;
    std::unique_ptr<Rigctld> server =
        std::make_unique<Rigctld>(1, QStringList{"--vfo", "--ptt-type=RIG"});
    std::unique_ptr<TcpProxy> link = std::make_unique<TcpProxy>(server->Port());
};

// Keys the transmitter as Activate does, loses the radio, and ticks three times: the loss is
// said once, saying that the transmitter may be keyed; the burst's PTT off cannot go out.
QString KeyAndLose(TSatTransceiver& pair, const LostRadioCase& c) {
    pair.SetDownlinkFreq(435854350);
    pair.SetPtt(ttPttOn);
    QElapsedTimer clock;
    clock.start();
    while (!c.Keyed() && clock.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(c.Keyed()) << "not keyed to begin with";
    if (c.FramesBack)
        c.FramesBack();
    c.Lose();
    QStringList said;
    for (int tick = 0; tick < 3; ++tick) {
        try {
            pair.SetDownlinkFreq(435854360);
            if (tick == 1)
                pair.SetPtt(ttPttOff);
        } catch (const RadioLost& e) {
            said << e.Message();
        }
    }
    EXPECT_EQ(said.size(), 1) << said.join('\n').toStdString();
    return said.value(0);
}

TEST_F(PairOwedTest, ARadioLostWhileKeyedIsUnkeyedFirstWhenItAnswersAgain) {
    for (const LostRadioCase& c : LostRadioCases()) {
        SCOPED_TRACE(c.Name);
        messages.Clear();
        TSatTransceiver pair(nullptr);
        Configure(pair.MainTransceiver(), c.Model, c.Port());
        pair.Open();
        const QString lost = KeyAndLose(pair, c);
        EXPECT_TRUE(lost.contains(QStringLiteral("Its transmitter may still be keyed: unkey it at "
                                                 "the radio if it is; Velmora unkeys it first "
                                                 "when it answers again.")))
            << lost.toStdString();

        c.Return();
        QElapsedTimer clock;
        clock.start();
        while (messages.Messages().isEmpty() && clock.elapsed() < 30000) {
            pair.SetDownlinkFreq(435854360);
            QThread::msleep(100);
        }
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_TRUE(messages.Texts()[0].endsWith(
            QStringLiteral("answers again and its transmitter is unkeyed: tuning goes on.")))
            << messages.Texts()[0].toStdString();
        EXPECT_FALSE(c.Keyed());
        if (c.FramesBack) {
            const QStringList back = c.FramesBack();
            const std::string shown = back.join('\n').toStdString();
            const int unkey = int(back.indexOf(c.PttOff));
            ASSERT_GE(unkey, 0) << shown;
            if (!c.Opening.isEmpty()) {
                EXPECT_EQ(back.value(0), c.Opening[0]) << shown;
            }
            for (int i = 0; i < unkey; ++i)
                EXPECT_TRUE(c.Opening.contains(back[i]))
                    << back[i].toStdString() << " before PTT off";
            if (!c.SatelliteOn.isEmpty()) {
                EXPECT_EQ(back.value(unkey + 1), c.SatelliteOn) << shown;
            }
            EXPECT_GT(back.indexOf(c.Retuned), unkey) << shown;
        }
        pair.Close();
    }
}

TEST_F(PairOwedTest, CatOffWhileTheRadioIsLostAndKeyedSaysToUnkeyItByHand) {
    for (const LostRadioCase& c : LostRadioCases()) {
        SCOPED_TRACE(c.Name);
        messages.Clear();
        TSatTransceiver pair(nullptr);
        Configure(pair.MainTransceiver(), c.Model, c.Port());
        pair.Open();
        KeyAndLose(pair, c);
        // Told for the window to show in a box; the pair itself shows nothing.
        QList<MessageRequest> told;
        QObject::connect(&pair, &TSatTransceiver::Told,
                         [&](const MessageRequest& message) { told << message; });
        try {
            pair.Close();
        } catch (const std::exception&) {
            // The radio cannot be told to leave satellite mode either.
        }
        EXPECT_FALSE(pair.Active());
        EXPECT_TRUE(messages.Messages().isEmpty());
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].Icon, MsgIcon::Warning);
        EXPECT_EQ(told[0].Button, MsgButton::Ok);
        EXPECT_TRUE(told[0].Text.startsWith(QStringLiteral("CAT is off while Transceiver 1")))
            << told[0].Text.toStdString();
        EXPECT_TRUE(told[0].Text.endsWith(
            QStringLiteral("does not answer: its transmitter may still be keyed, and Velmora can "
                           "no longer unkey it. Unkey it at the radio.")))
            << told[0].Text.toStdString();
        c.Return();
    }
}

TEST_F(PairOwedTest, CatOffUnkeysAKeyedRadioThatAnswers) {
    SimulatedRadio radio(Model::Ft847);
    TSatTransceiver pair(nullptr);
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), radio.Path());
    pair.Open();
    pair.SetPtt(ttPttOn);
    radio.TakeCommands(3);
    pair.Close();
    EXPECT_EQ(radio.TakeCommands(3),
              (QStringList{"00 00 00 00 88", "00 00 00 00 8E", "00 00 00 00 80"}));
    EXPECT_FALSE(radio->State().Ptt);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// --- Frequencies a radio cannot take --------------------------------------------------------

struct RangeCase {
    const char* Name;
    QString Model;
    radiosim::Model Simulated; // unused for the Hamlib dummy
    bool Simulator;
    uint32_t UplinkIn, UplinkOut, DownlinkIn, DownlinkOut;
    QString Radio; // how the messages name it: the model
};

// Raised at each frequency it cannot take; the CAT session says it once (CatSessionTest).
TEST_F(PairOwedTest, AFrequencyTheRadioCannotTakeIsNotSentAndRaisedWhileTheOtherSideIsTuned) {
    const RangeCase cases[] = {
        // 1,267,350,000 Hz went out cut to 267.35 MHz; the FT-847 stops at the 70 cm band.
        {"FT-847", QStringLiteral("FT-847"), Model::Ft847, true, 145950000, 1267350000, 435854350,
         2400050000u, QStringLiteral("FT-847")},
        // Receives to 60 MHz, transmits on HF and 6 m.
        {"FT-2000", QStringLiteral("FT-2000"), Model::Ft2000, true, 28100000, 145950000, 29400000,
         435800000, QStringLiteral("FT-2000")},
        // 2 m, 70 cm and 23 cm.
        {"IC-9700", QStringLiteral("IC-9700"), Model::Ic9700, true, 1269500000, 2400050000u,
         435854350, 50100000, QStringLiteral("IC-9700")},
        // Hamlib's own range lists: the dummy's end at 1.5 GHz.
        {"Hamlib dummy", QStringLiteral("Dummy"), Model::Ft847, false, 145950000, 2400050000u,
         435854350, 1600000000, QStringLiteral("Dummy")},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<SimulatedRadio> radio;
        if (c.Simulator)
            radio = std::make_unique<SimulatedRadio>(c.Simulated);
        TSatTransceiver pair(nullptr);
        Configure(pair.MainTransceiver(), c.Model, radio ? radio->Path() : QString());
        pair.Open();
        if (radio)
            radio->TakeCommands();
        RIG* rig = radio ? nullptr : qobject_cast<THamlib*>(pair.MainTrcv())->HamlibRig();
        // What reached the radio since the last look: its frames, or the dummy's VFOs.
        const auto sent = [&]() -> QStringList {
            if (radio)
                return radio->TakeCommands();
            freq_t main = 0, sub = 0;
            rig_get_freq(rig, RIG_VFO_MAIN, &main);
            rig_get_freq(rig, RIG_VFO_SUB, &sub);
            return {QString::number(qint64(main)), QString::number(qint64(sub))};
        };
        const QString name =
            QStringLiteral("Transceiver 1 (%1 on %2)").arg(c.Radio, radio ? radio->Path() : "");
        pair.SetUplinkFreq(c.UplinkIn);
        pair.SetDownlinkFreq(c.DownlinkIn);
        const QStringList before = sent();
        EXPECT_FALSE(before.isEmpty());

        // Out of range on the uplink: nothing sent; the downlink goes on.
        QString said;
        try {
            pair.SetUplinkFreq(c.UplinkOut);
        } catch (const RadioNotice& e) {
            said = e.Message();
        }
        EXPECT_EQ(said, QStringLiteral("%1 cannot transmit on %2, so Velmora does not send it "
                                       "that uplink; the downlink goes on being tuned.")
                            .arg(name, FreqText(c.UplinkOut)));
        EXPECT_THROW(pair.SetUplinkFreq(c.UplinkOut + 10), RadioNotice);
        if (radio)
            EXPECT_EQ(sent(), QStringList());
        else
            EXPECT_EQ(sent(), before);
        pair.SetDownlinkFreq(c.DownlinkIn + 10);
        EXPECT_NE(sent(), radio ? QStringList() : before);

        // Out of range on the downlink: said for that side, while the uplink is tuned again.
        said.clear();
        try {
            pair.SetDownlinkFreq(c.DownlinkOut);
        } catch (const RadioNotice& e) {
            said = e.Message();
        }
        EXPECT_EQ(said, QStringLiteral("%1 cannot receive %2, so Velmora does not send it that "
                                       "downlink; the uplink goes on being tuned.")
                            .arg(name, FreqText(c.DownlinkOut)));
        const QStringList held = sent();
        if (radio) {
            EXPECT_EQ(held, QStringList());
        }
        pair.SetUplinkFreq(c.UplinkIn + 10);
        EXPECT_NE(sent(), radio ? QStringList() : held);
        // Back out of range after a frequency it took: raised as before.
        EXPECT_THROW(pair.SetUplinkFreq(c.UplinkOut), RadioNotice);
        pair.Close();
    }
}

TEST(FreqText, MegahertzWithAtLeastThreeDecimals) {
    EXPECT_EQ(FreqText(1267350000), QStringLiteral("1267.350 MHz"));
    EXPECT_EQ(FreqText(145952189), QStringLiteral("145.952189 MHz"));
    EXPECT_EQ(FreqText(2400050000u), QStringLiteral("2400.050 MHz"));
    EXPECT_EQ(FreqText(0), QStringLiteral("0.000 MHz"));
}

} // namespace
