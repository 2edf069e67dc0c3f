// THamlib with Hamlib's own IC-9700 backend (model 3081) against the simulated IC-9700, with the
// radio's echo back and transceive settings each way: CAT On puts the radio in satellite mode,
// each side tunes its own band and never the other, modes and tones land on the uplink band,
// PTT keys, and an operator's dial change on the tuned band is followed and not pulled back.
// Where Hamlib 4.5's backend sends what the radio refuses in satellite mode, the test shows it.

#include "QtPrinters.h"

#include "Errors.h"
#include "HamlibNumber.h"
#include "Hamlib.h"
#include "IcomMenuSettings.h"
#include "MessageRecorder.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

using radiosim::Model;
using radiosim::Vfo;

namespace {

const char kCatalogue[] = R"xml(<Transceivers><Maker Id="Hamlib">
  <Model Id="IC-9700 (Hamlib)"><Hamlib>3081</Hamlib><Address>A2</Address></Model>
</Maker></Transceivers>)xml";

TEST(HamlibIcom9700, TunesEachBandAsThePairsRolesSay) {
    for (const IcomMenuSettings& s : EveryIcomMenuSetting) {
        SCOPED_TRACE(s.Name);
        TempFolder folder;
        folder.Write(QStringLiteral("Transceiver.xml"), kCatalogue);
        MessageRecorder messages;
        SimulatedRadio radio(Model::Ic9700);
        radio->SetEchoBack(s.EchoBack);
        radio->SetTransceive(s.Transceive);
        TSatTransceiver pair(nullptr);
        TSatTransceiverSub* holder = pair.MainTransceiver();
        holder->Model = QStringLiteral("IC-9700 (Hamlib)");
        holder->Port = radio.Path();
        holder->BaudRate = QStringLiteral("19200");
        holder->DataBit = QStringLiteral("8");
        holder->StopBit = QStringLiteral("1");
        holder->Parity = QStringLiteral("None");
        holder->FlowControl = QStringLiteral("None");
        holder->Address = QStringLiteral("A2");
        LookUpHamlibModel(holder);
        const auto attempt = [&](const char* what, const std::function<void()>& step) {
            try {
                step();
            } catch (const Error& e) {
                ADD_FAILURE() << what << ": " << e.Message().toStdString();
            }
        };
        try {
            pair.Open();
        } catch (const SilentAbort&) {
            FAIL() << messages.Texts().join('\n').toStdString();
        }
        ASSERT_NE(qobject_cast<THamlib*>(pair.MainTrcv()), nullptr);
        EXPECT_TRUE(radio->State().SatelliteMode);

        const uint32_t mainBefore = radio->State().Main.Freq;
        attempt("uplink", [&] { pair.SetUplinkFreq(145950000); });
        EXPECT_EQ(radio->State().Sub.Freq, 145950000u);
        EXPECT_EQ(radio->State().Main.Freq, mainBefore);
        attempt("downlink", [&] { pair.SetDownlinkFreq(435854350); });
        EXPECT_EQ(radio->State().Main.Freq, 435854350u);
        EXPECT_EQ(radio->State().Sub.Freq, 145950000u);

        radio->SetPanelMode(Vfo::Main, QStringLiteral("FM"));
        radio->SetPanelMode(Vfo::Sub, QStringLiteral("FM"));
        radio.TakeCommands();
        attempt("uplink mode", [&] { pair.SetUplinkMode(QStringLiteral("LSB")); });
        attempt("downlink mode", [&] { pair.SetDownlinkMode(QStringLiteral("USB")); });
        EXPECT_EQ(radio->State().Sub.Mode, QStringLiteral("LSB"));
        EXPECT_EQ(radio->State().Main.Mode, QStringLiteral("USB"));
        // Hamlib 4.5 first tries the mode commands of the unselected VFO (26), which the radio
        // refuses in satellite mode, and falls back to selecting the band (07 D0/D1, 06).
        const QStringList modeFrames = radio.TakeCommands(4);
        EXPECT_TRUE(std::any_of(modeFrames.begin(), modeFrames.end(), [](const QString& f) {
            return f.startsWith(QStringLiteral("FE FE A2 E0 26"));
        })) << modeFrames.join(QStringLiteral(" / ")).toStdString();
        attempt("uplink tone", [&] { pair.SetUplinkTone(67.0); });
        EXPECT_TRUE(radio->State().Sub.ToneOn);
        EXPECT_EQ(radio->State().Sub.Tone, QStringLiteral("67.0"));
        EXPECT_FALSE(radio->State().Main.ToneOn);

        attempt("PTT on", [&] { pair.SetPtt(ttPttOn); });
        EXPECT_TRUE(radio->State().Ptt);
        attempt("PTT off", [&] { pair.SetPtt(ttPttOff); });
        EXPECT_FALSE(radio->State().Ptt);

        // The operator turns the uplink dial; the tick reads it and sets the downlink only.
        radio->SetDial(Vfo::Sub, 145960000);
        int64_t uplink = 0;
        QString mode;
        attempt("uplink read", [&] { pair.GetUpLinkInfo(uplink, mode); });
        EXPECT_EQ(uplink, 145960000u);
        radio.TakeCommands();
        attempt("downlink", [&] { pair.SetDownlinkFreq(435844350); });
        for (const QString& frame : radio.TakeCommands(2))
            EXPECT_FALSE(frame.startsWith(QStringLiteral("FE FE A2 E0 07 D1"))) << "SUB touched";
        EXPECT_EQ(radio->State().Sub.Freq, 145960000u);
        EXPECT_EQ(radio->State().Main.Freq, 435844350u);
        // The downlink stage: the operator turns MAIN, the tick sets SUB only.
        radio->SetDial(Vfo::Main, 435840000);
        int64_t downlink = 0;
        attempt("downlink read", [&] { pair.GetDownLinkInfo(downlink, mode); });
        EXPECT_EQ(downlink, 435840000u);
        attempt("uplink", [&] { pair.SetUplinkFreq(145970000); });
        EXPECT_EQ(radio->State().Main.Freq, 435840000u);
        EXPECT_EQ(radio->State().Sub.Freq, 145970000u);
        pair.Close();
        EXPECT_FALSE(radio->State().SatelliteMode);
    }
}

} // namespace
