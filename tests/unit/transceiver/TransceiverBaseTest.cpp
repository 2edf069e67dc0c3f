// The transceiver base: code tables, the address, line settings passed through, and what a
// failed open does to its caller.

#include "CPortX.h"
#include "CommaText.h"
#include "Errors.h"
#include "Guarded.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "ShownTexts.h"
#include "SimulatedRadio.h"
#include "uTransceiver.h"

#include <gtest/gtest.h>

namespace {

// The base with every radio operation empty: what is tested here is the base itself.
class TBareTransceiver : public TTransceiver {
public:
    using TTransceiver::TTransceiver;
    void GetMainInfo(uint32_t&, QString&) override {}
    void GetSubInfo(uint32_t&, QString&) override {}
    void SetMainFreq(uint32_t) override {}
    void SetMainMode(const QString&) override {}
    void SetMainTone(double) override {}
    void SetSubFreq(uint32_t) override {}
    void SetSubMode(const QString&) override {}
    void SetSubTone(double) override {}
    void SetPtt(TPtt) override {}
    // The one operation that keeps something: the test of reopening sets satellite mode and then
    // needs to see Open() reset it.
    void SetSatelliteMode(TSatelliteMode mode) override { FSatelliteMode = mode; }
};

// The state before any setting: closed, out of satellite mode, address "00" and no mode codes. The
// port object is a child of the transceiver and goes with it.
TEST(TransceiverBaseTest, ANewTransceiver) {
    TBareTransceiver trx(nullptr);
    EXPECT_FALSE(trx.Active());
    EXPECT_EQ(trx.SatelliteMode(), tsOff);
    EXPECT_EQ(trx.Address(), QStringLiteral("00"));
    EXPECT_EQ(trx.ComPort()->parent(), &trx);
    EXPECT_EQ(trx.TypicalModeList(), (QStringList{"LSB=SSB", "USB=SSB", "CW-R=CW", "CW(N)=CW",
                                                  "CW(N)-R", "AM(N)=AM", "FM(N)=FM", "WFM=FM"}));
    EXPECT_TRUE(trx.Mode_CodeList().isEmpty());
    EXPECT_FALSE(trx.Information().isValid);
}

// One text of name=code items fills two lists, one to look up the code of a mode and one, with the
// sides swapped, to look up the mode of a code.
TEST(TransceiverBaseTest, ModeTextFillsBothListsAndIsReplacedWhole) {
    TBareTransceiver trx(nullptr);
    trx.SetModeText(QStringLiteral("LSB=00,USB=01"));
    EXPECT_EQ(trx.Mode_CodeList(), (QStringList{"LSB=00", "USB=01"}));
    EXPECT_EQ(trx.Code_ModeList(), (QStringList{"00=LSB", "01=USB"}));
    // Names are found without regard to case: "usb" finds USB=01.
    EXPECT_EQ(ValueByName(trx.Mode_CodeList(), QStringLiteral("usb")), QStringLiteral("01"));

    // The second text replaces the first, so LSB and USB must be gone from both lists. The quotes
    // keep "AM(N)=84" as one item and are dropped from the lists, while ModeText() gives the text
    // back as written.
    trx.SetModeText(QStringLiteral("FM=08, \"AM(N)=84\""));
    EXPECT_EQ(trx.ModeText(), QStringLiteral("FM=08, \"AM(N)=84\""));
    EXPECT_EQ(trx.Mode_CodeList(), (QStringList{"FM=08", "AM(N)=84"}));
    EXPECT_EQ(trx.Code_ModeList(), (QStringList{"08=FM", "84=AM(N)"}));

    trx.SetToneText(QStringLiteral("67.0=3F,69.3=39"));
    EXPECT_EQ(trx.ToneList(), (QStringList{"67.0=3F", "69.3=39"}));
}

// The language holds for the life of the object, so it must be made before the address is set.
// AddressRules below expects the same refusal in Japanese.
TEST(TransceiverBaseTest, AnAddressTooLongIsRefusedInEnglishWhenEnglishIsChosen) {
    EnglishChosen english;
    TBareTransceiver trx(nullptr);
    try {
        trx.SetAddress(QStringLiteral("123"));
        // Reached only if nothing was thrown; without it a transceiver that took the address would
        // pass.
        ADD_FAILURE() << "taken";
    } catch (const AddressTooLong& e) {
        EXPECT_EQ(e.Message(), "Enter the address in two digits at most.");
    }
}

// An address is one or two hexadecimal digits, kept as two in upper case: "A" becomes "0A" and
// "ff" becomes "FF". A refused one leaves the previous address in place.
TEST(TransceiverBaseTest, AddressRules) {
    MessageRecorder messages;
    TBareTransceiver trx(nullptr);
    const std::pair<const char*, const char*> good[] = {
        {"5C", "5C"}, {"A", "0A"}, {"ff", "FF"}, {"0", "00"}};
    for (const auto& [written, readBack] : good) {
        SCOPED_TRACE(written);
        trx.SetAddress(QString::fromLatin1(written));
        EXPECT_EQ(trx.Address(), QString::fromLatin1(readBack));
    }
    EXPECT_TRUE(messages.Messages().isEmpty());

    // Too long: raised for whoever sets it up to say (the window shows it in a box), never
    // shown by the driver; the address is kept.
    trx.SetAddress(QStringLiteral("5C"));
    try {
        trx.SetAddress(QStringLiteral("123"));
        ADD_FAILURE() << "taken";
    } catch (const AddressTooLong& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Addressは、2桁以内で指定してください"));
    }
    EXPECT_EQ(trx.Address(), QStringLiteral("5C"));
    EXPECT_TRUE(messages.Messages().isEmpty());

    // All of these fit the two places, so they are refused as numbers with ConvertError and not as
    // too long. The space in "1 " and the sign in "-1" count as bad digits.
    for (const char* bad : {"", "G", "1 ", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(trx.SetAddress(QString::fromLatin1(bad)), ConvertError);
        EXPECT_EQ(trx.Address(), QStringLiteral("5C"));
    }
}

// The values reach the port, but words come back in its own spelling: "custom" as "Custom", "odd"
// as "Odd" and "HARDWARE" as "Hardware". Numbers and the device name come back as given.
TEST(TransceiverBaseTest, LineSettingsPassThroughUnchanged) {
    TBareTransceiver trx(nullptr);
    trx.SetPort(QStringLiteral("/dev/ttyUSB3"));
    trx.SetBaudRate(QStringLiteral("custom"));
    trx.SetStopBit(QStringLiteral("2"));
    trx.SetDataBit(QStringLiteral("7"));
    trx.SetParity(QStringLiteral("odd"));
    trx.SetFlowControl(QStringLiteral("HARDWARE"));
    trx.SetDelimite(QStringLiteral(";"));
    EXPECT_EQ(trx.Port(), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(trx.BaudRate(), QStringLiteral("Custom"));
    EXPECT_EQ(trx.StopBit(), QStringLiteral("2"));
    EXPECT_EQ(trx.DataBit(), QStringLiteral("7"));
    EXPECT_EQ(trx.Parity(), QStringLiteral("Odd"));
    EXPECT_EQ(trx.FlowControl(), QStringLiteral("Hardware"));
    EXPECT_EQ(trx.ComPort()->Delimiter(), QStringLiteral(";"));
}

// Open() shows the error itself and then abandons its caller, so code after it may count on an
// open port. Guarded() ends the abandoned work and returns false.
TEST(TransceiverBaseTest, AFailedOpenShowsItsMessageAndAbandonsTheCaller) {
    MessageRecorder messages;
    TBareTransceiver trx(nullptr);
    trx.SetPort(QStringLiteral("/dev/velmora-no-such-port"));
    bool reachedAfterOpen = false;
    const bool completed = Guarded([&] {
        trx.Open();
        reachedAfterOpen = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedAfterOpen);
    EXPECT_FALSE(trx.Active());
    ASSERT_EQ(messages.Messages().size(), 1); // the guard adds no report of its own
    EXPECT_EQ(messages.Messages()[0].Text, QStringLiteral("Comm Port ---- Open ERROR "));
    EXPECT_EQ(messages.Messages()[0].Icon, MsgIcon::Error);
    EXPECT_EQ(messages.Messages()[0].Button, MsgButton::Yes);
}

// The simulator serves only as a port that can be opened; the bare transceiver sends it nothing.
TEST(TransceiverBaseTest, OpenStartsOutOfSatelliteModeAndCloseReleasesThePort) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    TBareTransceiver trx(nullptr);
    trx.SetPort(radio.Path());
    trx.Open();
    // Set so that the last check means something: the mode has to go back to tsOff through closing
    // and opening, not by never having been changed.
    trx.SetSatelliteMode(tsSatellite);
    trx.Close();
    EXPECT_FALSE(trx.Active());
    EXPECT_FALSE(trx.ComPort()->Connected());
    trx.Close(); // again: nothing to do
    // Opening the same device again also shows that the first close let go of it.
    trx.Open();
    EXPECT_TRUE(trx.Active());
    EXPECT_EQ(trx.SatelliteMode(), tsOff);
}

} // namespace
