// The transceiver pair through each radio's converters, against a simulated FT-847 in satellite
// mode: what reaches the radio on the wire for QO-100's frequencies, what a reading gives back,
// the sideband turned over, and frequencies that do not fit the radio after conversion.

#include "QtPrinters.h"

#include "Errors.h"
#include "MessageRecorder.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using radiosim::Model;
using radiosim::Vfo;

namespace {

constexpr ConverterSide Below = ConverterSide::SatelliteMinusLo;
constexpr ConverterSide Above = ConverterSide::LoMinusSatellite;

class ConverterPairTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(QStringLiteral("Transceiver.xml"), "<Transceivers/>");
        TSatTransceiverSub* holder = pair.MainTransceiver();
        holder->Model = QStringLiteral("FT-847");
        holder->Port = radio.Path();
        holder->BaudRate = QStringLiteral("9600");
        holder->StopBit = QStringLiteral("2");
        holder->DataBit = QStringLiteral("8");
        holder->Parity = QStringLiteral("None");
        holder->FlowControl = QStringLiteral("None");
        pair.Open();
        radio.TakeCommands(2); // CAT on, satellite mode on
    }
    void TearDown() override { pair.Close(); }

    // The notice the operation raises, or "" when it raises none.
    template <class Operation> QString Notice(Operation operation) {
        try {
            operation();
        } catch (const RadioNotice& notice) {
            return notice.Message();
        }
        return QString();
    }

    TempFolder folder;
    MessageRecorder messages;
    SimulatedRadio radio{Model::Ft847};
    TSatTransceiver pair{nullptr};
};

TEST_F(ConverterPairTest, Qo100ThroughAnLnbAndAnUpconverterReachesTheRadioInItsOwnBands) {
    // An LNB whose LO puts the downlink on 70 cm, an upconverter from 2 m.
    pair.MainTransceiver()->RxConverter = FrequencyConverter(10057000000, Below);
    pair.MainTransceiver()->TxConverter = FrequencyConverter(2256000000, Below);
    EXPECT_EQ(Notice([&] { pair.SetDownlinkFreq(10489750000); }), QString());
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"43 27 50 00 11"}); // 432.75 MHz, SAT RX
    EXPECT_EQ(Notice([&] { pair.SetUplinkFreq(2400250000); }), QString());
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"14 42 50 00 21"}); // 144.25 MHz, SAT TX
    pair.SetUplinkMode(QStringLiteral("USB"));
    pair.SetDownlinkMode(QStringLiteral("USB"));
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{"01 00 00 00 27", "01 00 00 00 17"}));

    // The operator turns the dials: the readings come back as the satellite's frequencies.
    radio->SetDial(Vfo::SatRx, 432750120);
    radio->SetDial(Vfo::SatTx, 144249880);
    int64_t freq = 0;
    QString mode;
    pair.GetDownLinkInfo(freq, mode);
    EXPECT_EQ(freq, 10489750120);
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 2400249880);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(ConverterPairTest, MixingFromAboveTurnsTheDialAndTheSidebandOver) {
    // A transverter whose LO lies above: radio = 2,545 MHz - satellite.
    pair.MainTransceiver()->TxConverter = FrequencyConverter(2545000000, Above);
    pair.SetUplinkFreq(2400250000);
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"14 47 50 00 21"}); // 144.75 MHz
    pair.SetUplinkMode(QStringLiteral("USB"));
    pair.SetUplinkMode(QStringLiteral("CW"));
    pair.SetUplinkMode(QStringLiteral("FM"));
    EXPECT_EQ(radio.TakeCommands(3),
              (QStringList{"00 00 00 00 27", "03 00 00 00 27", "08 00 00 00 27"}));
    // Up on the dial is down at the satellite.
    radio->SetDial(Vfo::SatTx, 144750100);
    int64_t freq = 0;
    QString mode;
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 2400249900);
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"00 00 00 00 23"});
    // The receive side has no converter: its sideband stays.
    pair.SetDownlinkMode(QStringLiteral("USB"));
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"01 00 00 00 17"});
}

TEST_F(ConverterPairTest, AFrequencyThatDoesNotFitAfterConversionIsNotSentAndSaidOnce) {
    pair.MainTransceiver()->TxConverter = FrequencyConverter(2256000000, Below);
    const struct {
        const char* what;
        FrequencyConverter rx;
        int64_t satellite;
        const char* said; // the start of the notice after the radio's name
    } cases[] = {
        {"an LNB's 739.75 MHz, outside the FT-847's receiver",
         {9750000000, Below},
         10489750000,
         "cannot receive 10489.750 MHz (739.750 MHz through its receive converter, LO "
         "9,750.00000 MHz, the radio tuning satellite − LO), so Velmora does not send it that "
         "downlink; the uplink goes on being tuned."},
        {"negative after the LO",
         {9750000000, Below},
         435850000,
         "cannot receive 435.850 MHz (-9314.150 MHz through its receive converter"},
        {"no converter, beyond 32 bits",
         {},
         10489750000,
         "cannot receive 10489.750 MHz, so Velmora does not send it that downlink; the uplink "
         "goes on being tuned. Set the LNB or downconverter it receives through as its receive "
         "converter in Option."},
        {"mixing from above, beyond 32 bits",
         {FrequencyConverter::MaxLoHz, Above},
         10489750000,
         "cannot receive 10489.750 MHz (29510.250 MHz through its receive converter, LO "
         "40,000.00000 MHz, the radio tuning LO − satellite)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pair.MainTransceiver()->RxConverter = c.rx;
        const QString said = Notice([&] { pair.SetDownlinkFreq(c.satellite); });
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_TRUE(said.startsWith(QLatin1String("Transceiver 1 (FT-847 on ")))
            << said.toStdString();
        // Said once; the other side goes on being tuned meanwhile.
        EXPECT_EQ(Notice([&] { pair.SetDownlinkFreq(c.satellite); }), QString());
        EXPECT_EQ(Notice([&] { pair.SetUplinkFreq(2400250000); }), QString());
        EXPECT_EQ(radio.TakeCommands(1), QStringList{"14 42 50 00 21"});
        // A frequency that fits again is sent, and the next misfit is said again.
        pair.MainTransceiver()->RxConverter = FrequencyConverter();
        pair.SetDownlinkFreq(435850000);
        EXPECT_EQ(radio.TakeCommands(1), QStringList{"43 58 50 00 11"});
    }
    // The transmit side is judged by its own converter and the radio's transmitter.
    pair.MainTransceiver()->TxConverter = FrequencyConverter(2000000000, Below);
    const QString said = Notice([&] { pair.SetUplinkFreq(2400250000); });
    EXPECT_TRUE(said.contains(QStringLiteral(
        "cannot transmit on 2400.250 MHz (400.250 MHz through its transmit converter, LO "
        "2,000.00000 MHz, the radio tuning satellite − LO), so Velmora does not send it that "
        "uplink; the downlink goes on being tuned.")))
        << said.toStdString();
    EXPECT_EQ(radio.TakeCommands(), QStringList());
}

} // namespace
