// THamlib against Hamlib's dummy radio (model 1), in process: what each operation leaves in
// the radio, read back through Hamlib itself; the line settings and the CI-V address as Hamlib
// receives them; and how failures reach the operator.

#include "QtPrinters.h"

#include "Errors.h"
#include "Guarded.h"
#include "Hamlib.h"
#include "MessageRecorder.h"
#include "SimulatedRadio.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Most checks here set something through THamlib and then ask Hamlib itself through the RIG handle
// from HamlibRig(), so a setter and a getter that are wrong in the same way cannot hide each
// other. The fixture opens a new dummy radio for each of its tests, while the line-setting and
// open tests build their own THamlib and configure it before Open(). Failures arrive by two
// routes: a RadioNotice the test catches itself, or an exception that leaves Open() and ends in
// Guarded, with its text collected by MessageRecorder. Tables run their rows in order, and where
// rows share one radio a row can depend on the one before.
constexpr int kDummy = 1;
constexpr int kIc9700 = 3081;
constexpr int kFt847 = 1001;
const QString kNoSuchPort = QStringLiteral("/dev/velmora-no-such-port");

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. After
// a failed read the caller gets the initial 0, which matches no frequency expected here.
freq_t FreqOf(RIG* rig, vfo_t vfo) {
    freq_t freq = 0;
    EXPECT_EQ(rig_get_freq(rig, vfo, &freq), RIG_OK);
    return freq;
}

// The -1 start value keeps a failed read apart from both real answers, 0 for off and 1 for on.
int FuncOf(RIG* rig, vfo_t vfo, setting_t func) {
    int status = -1;
    EXPECT_EQ(rig_get_func(rig, vfo, func, &status), RIG_OK);
    return status;
}

// Hamlib counts CTCSS tones in tenths of a hertz, so 67.0 Hz reads back as 670.
tone_t ToneOf(RIG* rig, vfo_t vfo) {
    tone_t tone = 0;
    EXPECT_EQ(rig_get_ctcss_tone(rig, vfo, &tone), RIG_OK);
    return tone;
}

// Hamlib addresses settings by token, so the name is looked up first. The value comes back as text
// whatever its kind, and the zeroed buffer makes a failed read an empty string.
QString ConfOf(RIG* rig, const char* name) {
    char value[128] = {};
    EXPECT_EQ(rig_get_conf(rig, rig_token_lookup(rig, name), value), RIG_OK) << name;
    return QString::fromLatin1(value);
}

class HamlibDummyTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests use rig without checking
    // it.
    void SetUp() override {
        radio.Open();
        ASSERT_TRUE(radio.Active());
        rig = radio.HamlibRig();
    }

    // Declared before radio, so it exists before the radio is constructed and outlives its
    // destruction.
    MessageRecorder messages;
    THamlib radio{kDummy, nullptr};
    // Borrowed from radio, which keeps ownership; tests must not close or free it.
    RIG* rig = nullptr;
};

// Both bands are set before either is read, so a write that lands on the wrong VFO overwrites the
// other value and shows.
TEST_F(HamlibDummyTest, FrequenciesGoToMainAndSubAndReadBack) {
    radio.SetMainFreq(435854350);
    radio.SetSubFreq(145952189);
    EXPECT_EQ(FreqOf(rig, RIG_VFO_MAIN), 435854350.0);
    EXPECT_EQ(FreqOf(rig, RIG_VFO_SUB), 145952189.0);

    // The same values once more through THamlib's own getters, which must fit them into 32 bits
    // without rounding.
    uint32_t freq = 0;
    QString mode;
    radio.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 435854350u);
    radio.GetSubInfo(freq, mode);
    EXPECT_EQ(freq, 145952189u);
    EXPECT_TRUE(radio.LastError().isEmpty());
}

TEST_F(HamlibDummyTest, ModeNamesRoundTripThroughHamlibModes) {
    struct Case {
        const char* Name;
        rmode_t Mode;
        // True when the filter must be narrower than the radio's normal one for the mode.
        bool Narrow;
    };
    const Case cases[] = {
        {"LSB", RIG_MODE_LSB, false},  {"USB", RIG_MODE_USB, false}, {"CW", RIG_MODE_CW, false},
        {"CW-R", RIG_MODE_CWR, false}, {"AM", RIG_MODE_AM, false},   {"FM", RIG_MODE_FM, false},
        {"FM(N)", RIG_MODE_FM, true},  {"AM(N)", RIG_MODE_AM, true}, {"fm(n)", RIG_MODE_FM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        radio.SetSubMode(QString::fromLatin1(c.Name));
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        ASSERT_EQ(rig_get_mode(rig, RIG_VFO_SUB, &mode, &width), RIG_OK);
        EXPECT_EQ(mode, c.Mode);
        // Compares two truths, so it fails both when a narrow name leaves the normal width and
        // when a plain name leaves a narrow one.
        EXPECT_EQ(width < rig_passband_normal(rig, c.Mode), c.Narrow) << width;
        uint32_t freq = 0;
        QString name;
        radio.GetSubInfo(freq, name);
        // Names come back in capitals with the narrow mark kept: "fm(n)" reads as "FM(N)".
        EXPECT_EQ(name, QString::fromLatin1(c.Name).toUpper());
    }
    // A name Hamlib has no mode for changes nothing.
    radio.SetSubMode(QStringLiteral("DV"));
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    rig_get_mode(rig, RIG_VFO_SUB, &mode, &width);
    // FM is what the last row, "fm(n)", left on SUB; reordering the table would change this
    // expectation.
    EXPECT_EQ(mode, RIG_MODE_FM);
}

// The tone value and the encoder switch are separate in Hamlib, so both are read. Setting MAIN to
// 88.5 must leave SUB at 670, and a tone of 0 turns off SUB's encoder while MAIN keeps its tone.
TEST_F(HamlibDummyTest, TonesSwitchTheEncoderOfTheirChannel) {
    radio.SetSubTone(67.0);
    EXPECT_EQ(ToneOf(rig, RIG_VFO_SUB), 670u);
    EXPECT_EQ(FuncOf(rig, RIG_VFO_SUB, RIG_FUNC_TONE), 1);
    radio.SetMainTone(88.5);
    EXPECT_EQ(ToneOf(rig, RIG_VFO_MAIN), 885u);
    EXPECT_EQ(ToneOf(rig, RIG_VFO_SUB), 670u);
    radio.SetSubTone(0);
    EXPECT_EQ(FuncOf(rig, RIG_VFO_SUB, RIG_FUNC_TONE), 0);
    EXPECT_EQ(radio.SubTone(), 0.0);
    EXPECT_EQ(radio.MainTone(), 88.5);
}

// Starts with a working 67.0 Hz so that the encoder is on; the refused tone must switch it off, or
// the radio would go on sending the old tone.
TEST_F(HamlibDummyTest, AToneTheRadioLacksIsReportedOnceAndLeavesNoToneOn) {
    radio.SetSubTone(67.0);
    // 100.5 Hz is in no CTCSS list.
    try {
        radio.SetSubTone(100.5);
        ADD_FAILURE() << "not reported";
    } catch (const RadioNotice& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Hamlib Dummy has no CTCSS tone of 100.5 Hz: it "
                                              "sends without a tone."));
    }
    EXPECT_EQ(FuncOf(rig, RIG_VFO_SUB, RIG_FUNC_TONE), 0);
    // Sent again (the next satellite change, an activation burst ending): not again.
    EXPECT_NO_THROW(radio.SetSubTone(100.5));
    // A good tone in between does not make the radio forget that 100.5 was reported. The memory
    // goes by tone, so 1750.0, not yet seen, still throws.
    radio.SetSubTone(67.0);
    EXPECT_NO_THROW(radio.SetSubTone(100.5));
    EXPECT_THROW(radio.SetSubTone(1750.0), RadioNotice);
}

// The rows share one radio and their order matters: the third expects silence only because the
// second has already reported 100.5 Hz. The refusal to key is still in force there, only the
// notice is dropped. A tone of 0 asks for nothing, so nothing is missing and the transmitter is
// keyed.
TEST_F(HamlibDummyTest, WithoutItsToneTheActivationBurstIsNotKeyedAndThatIsSaidOnce) {
    const auto keyed = [&] {
        ptt_t ptt = RIG_PTT_OFF;
        EXPECT_EQ(rig_get_ptt(rig, RIG_VFO_CURR, &ptt), RIG_OK);
        return ptt == RIG_PTT_ON;
    };
    struct Case {
        const char* Name;
        double Tone;
        bool Keyed;
        const char* Notice; // null: none
    };
    // In order: each row is an Activate click, its tone first, then the transmitter.
    const Case cases[] = {
        {"tone the radio has", 67.0, true, nullptr},
        {"tone it lacks", 100.5, false,
         "Hamlib Dummy cannot send the activation tone of 100.5 Hz, so the transmitter is not "
         "keyed."},
        {"the same again: said before", 100.5, false, nullptr},
        {"no tone asked for", 0, true, nullptr},
        {"another it lacks", 1750.0, false,
         "Hamlib Dummy cannot send the activation tone of 1750.0 Hz, so the transmitter is not "
         "keyed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // For a tone the radio lacks, SetSubTone may throw before SetPtt is reached. It is
        // swallowed here because SetPtt has a notice of its own, which is the one compared below.
        try {
            radio.SetSubTone(c.Tone);
        } catch (const RadioNotice&) {
            // the tone's own notice, said once per tone
        }
        QString notice;
        try {
            radio.SetPtt(ttPttOn);
        } catch (const RadioNotice& e) {
            notice = e.Message();
        }
        EXPECT_EQ(keyed(), c.Keyed);
        // Qt treats a null and an empty QString as equal, so a row without a notice demands that
        // none was caught.
        EXPECT_EQ(notice, c.Notice ? QString::fromLatin1(c.Notice) : QString());
        // Switching off must succeed even after a refused start, when the transmitter was never
        // keyed.
        EXPECT_NO_THROW(radio.SetPtt(ttPttOff));
        EXPECT_FALSE(keyed());
    }
}

TEST_F(HamlibDummyTest, AModeChangeKeepsTheFilterTheOperatorChose) {
    struct Case {
        const char* Name;
        rmode_t Before;
        pbwidth_t OperatorsWidth;
        const char* Mode;
        rmode_t After;
        pbwidth_t Width; // 0: the radio's narrow filter for the mode
    };
    const Case cases[] = {
        {"same mode", RIG_MODE_USB, 1800, "USB", RIG_MODE_USB, 1800},
        {"other sideband", RIG_MODE_USB, 2100, "LSB", RIG_MODE_LSB, 2100},
        {"narrow asks for the narrow filter", RIG_MODE_FM, 15000, "FM(N)", RIG_MODE_FM, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set directly in Hamlib, past THamlib, as if the operator had chosen the filter at the
        // radio.
        ASSERT_EQ(rig_set_mode(rig, RIG_VFO_SUB, c.Before, c.OperatorsWidth), RIG_OK);
        radio.SetSubMode(QString::fromLatin1(c.Mode));
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        ASSERT_EQ(rig_get_mode(rig, RIG_VFO_SUB, &mode, &width), RIG_OK);
        EXPECT_EQ(mode, c.After);
        // A kept width is compared as a number, for example 2100 Hz carried from USB to LSB. For 0
        // the expected width is looked up in Hamlib, so the 15000 Hz set for FM must give way to
        // the narrow filter.
        EXPECT_EQ(width, c.Width ? c.Width : rig_passband_narrow(rig, c.After));
    }
}

// Each state is switched on and then off again, so a radio that ignores the command cannot pass on
// its starting value.
TEST_F(HamlibDummyTest, PttAndSatelliteModeReachTheRadio) {
    radio.SetPtt(ttPttOn);
    ptt_t ptt = RIG_PTT_OFF;
    ASSERT_EQ(rig_get_ptt(rig, RIG_VFO_CURR, &ptt), RIG_OK);
    EXPECT_EQ(ptt, RIG_PTT_ON);
    radio.SetPtt(ttPttOff);
    ASSERT_EQ(rig_get_ptt(rig, RIG_VFO_CURR, &ptt), RIG_OK);
    EXPECT_EQ(ptt, RIG_PTT_OFF);

    radio.SetSatelliteMode(tsSatellite);
    EXPECT_EQ(FuncOf(rig, RIG_VFO_CURR, RIG_FUNC_SATMODE), 1);
    EXPECT_EQ(radio.SatelliteMode(), tsSatellite);
    radio.SetSatelliteMode(tsOff);
    EXPECT_EQ(FuncOf(rig, RIG_VFO_CURR, RIG_FUNC_SATMODE), 0);
    EXPECT_EQ(radio.SatelliteMode(), tsOff);
}

// Open() is called on a radio that is already open and in satellite mode; the second opening must
// not carry that mode over.
TEST_F(HamlibDummyTest, ReopeningStartsOutOfSatelliteModeAndClosingTwiceIsHarmless) {
    radio.SetSatelliteMode(tsSatellite);
    radio.Open();
    EXPECT_TRUE(radio.Active());
    EXPECT_EQ(radio.SatelliteMode(), tsOff);
    radio.Close();
    radio.Close();
    EXPECT_FALSE(radio.Active());
    // Operations on a closed radio send nothing and read nothing.
    radio.SetMainFreq(145800000);
    // The 7 and "CW" are there to be overwritten: a getter that returned early without clearing
    // its outputs would leave them standing.
    uint32_t freq = 7;
    QString mode = QStringLiteral("CW");
    radio.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 0u);
    EXPECT_EQ(mode, QString());
}

TEST(HamlibLineSettings, TheSerialLinksTextsReachHamlib) {
    struct Case {
        const char* Name;
        // The texts handed to the setters; the next row of fields holds what Hamlib must report
        // for them, such as "even" giving "Even" and "Software" giving "XONXOFF".
        QString BaudRate, DataBit, StopBit, Parity, FlowControl;
        QString Speed, Bits, Stops, ParityOut, Handshake;
    };
    const Case cases[] = {
        {"FT-847 defaults", "57600", "8", "2", "None", "None", "57600", "8", "2", "None", "None"},
        {"hardware handshake, even parity", "4800", "7", "1", "even", "hardware", "4800", "7", "1",
         "Even", "Hardware"},
        {"XON/XOFF, mark parity", "9600", "8", "1", "Mark", "Software", "9600", "8", "1", "Mark",
         "XONXOFF"},
        // Texts the serial link does not know select its fallbacks; 1.5 stop bits become 2.
        {"fallbacks", "Custom", "9", "1.5", "none at all", "", "9600", "8", "2", "None", "None"},
    };
    MessageRecorder messages;
    // One simulated radio serves all rows, so each row closes its THamlib before the next opens
    // the same path.
    SimulatedRadio ft847(radiosim::Model::Ft847);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        THamlib radio(kFt847, nullptr);
        radio.SetPort(ft847.Path());
        radio.SetBaudRate(c.BaudRate);
        radio.SetDataBit(c.DataBit);
        radio.SetStopBit(c.StopBit);
        radio.SetParity(c.Parity);
        radio.SetFlowControl(c.FlowControl);
        radio.Open();
        RIG* rig = radio.HamlibRig();
        EXPECT_EQ(ConfOf(rig, "rig_pathname"), ft847.Path());
        EXPECT_EQ(ConfOf(rig, "serial_speed"), c.Speed);
        EXPECT_EQ(ConfOf(rig, "data_bits"), c.Bits);
        EXPECT_EQ(ConfOf(rig, "stop_bits"), c.Stops);
        EXPECT_EQ(ConfOf(rig, "serial_parity"), c.ParityOut);
        EXPECT_EQ(ConfOf(rig, "serial_handshake"), c.Handshake);
        radio.Close();
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(HamlibLineSettings, AnIcomTakesTheCivAddressGiven) {
    struct Case {
        const char* Address;
        int Expected;
    };
    // 00 leaves the IC-9700's own address, A2.
    const Case cases[] = {{"5C", 0x5C}, {"a2", 0xA2}, {"00", 0xA2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        MessageRecorder messages;
        THamlib radio(kIc9700, nullptr);
        radio.SetPort(kNoSuchPort);
        radio.SetAddress(QString::fromLatin1(c.Address));
        // The port does not exist, so Open() fails and Guarded absorbs it. The address can still
        // be read from the handle afterwards, so no simulated ICOM is needed.
        Guarded([&] { radio.Open(); });
        bool ok = false;
        // Base 0 lets toInt accept hexadecimal with 0x as well as decimal; ok tells a real number
        // from text that did not convert.
        EXPECT_EQ(ConfOf(radio.HamlibRig(), "civaddr").toInt(&ok, 0), c.Expected);
        EXPECT_TRUE(ok);
    }
}

// The expected text for the missing port is built with rigerror2, so it follows the wording of the
// Hamlib in use. The unknown model has an empty port, which leaves "on :" with nothing between.
TEST(HamlibOpen, AFailureShowsTheOpenErrorWithHamlibsWordsAndAbandonsTheOperation) {
    struct Case {
        const char* Name;
        int Model;
        QString Port;
        QString Message;
    };
    const Case cases[] = {
        {"no such port", kFt847, kNoSuchPort,
         QStringLiteral("Comm Port ---- Open ERROR \nYaesu FT-847 on %1: %2")
             .arg(kNoSuchPort, QString::fromUtf8(rigerror2(-RIG_EIO)).trimmed())},
        {"no such model", 999999, QString(),
         QStringLiteral(
             "Comm Port ---- Open ERROR \nHamlib model 999999 on : Hamlib knows no radio "
             "numbered 999999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New for each row, so the count of one message below belongs to this row alone.
        MessageRecorder messages;
        THamlib radio(c.Model, nullptr);
        radio.SetPort(c.Port);
        // Stays false only if the failure leaves the lambda at Open(), which shows that the rest
        // of an operation is dropped.
        bool reachedAfterOpen = false;
        EXPECT_FALSE(Guarded([&] {
            radio.Open();
            reachedAfterOpen = true;
        }));
        EXPECT_FALSE(reachedAfterOpen);
        EXPECT_FALSE(radio.Active());
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].Text, c.Message);
        EXPECT_EQ(messages.Messages()[0].Icon, MsgIcon::Error);
        EXPECT_EQ(messages.Messages()[0].Button, MsgButton::Yes);
        // Nothing to release, nothing to fail.
        radio.Close();
        radio.SetMainFreq(145800000);
    }
}

} // namespace
