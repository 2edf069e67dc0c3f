// The FT-847 driver against a simulated FT-847 on a pseudo-terminal: the frames each
// operation puts on the wire, and how status answers (good, short, silent, late, malformed)
// are decoded.

#include "Ft847.h"
#include "Errors.h"
#include "Guarded.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "SimulatedRadio.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using radiosim::ReplyBehaviour;
using radiosim::Vfo;

namespace {

// Drives a real driver object over a pseudo-terminal and judges it from the radio's side: a test
// calls an operation on the driver, takes the frames that arrived at the simulator, and often
// looks at the state the simulator decoded from them. Frames once taken do not come back, so a
// test has to take what its preparation sent before it compares its own. Status tests go the other
// way: they set the simulator's dial and mode as an operator would, then read through the driver.
// Fixture tests start with the port open and satellite mode off; the failed open stands outside
// the fixture, because the fixture's set-up needs an open that works.
class Ft847Test : public ::testing::Test {
protected:
    void SetUp() override {
        trx.SetPort(radio.Path());
        trx.Open();
        // Takes the one frame that opening sends, so that the lists expected later begin with the
        // test's own frames. A failed ASSERT here keeps the test body from running on a radio that
        // is not connected.
        ASSERT_EQ(radio.TakeCommands(1), QStringList{"00 00 00 00 00"});
    }

    // The mode frame is taken and dropped unchecked; the satellite cases of
    // EachOperationSendsItsFrames check its bytes.
    void SetSatellite(bool on) {
        trx.SetSatelliteMode(on ? tsSatellite : tsOff);
        radio.TakeCommands(1);
    }

    // Members are destroyed in reverse order, so the driver goes while the simulator's terminal
    // still exists, and the recorder outlives both.
    MessageRecorder messages;
    SimulatedRadio radio{radiosim::Model::Ft847};
    TFt847 trx{nullptr};
};

TEST_F(Ft847Test, SatelliteModeRoutesSubToTheTransmitVfoAndTheRadioFollowsTheDial) {
    SetSatellite(true);
    // The frame holds eight BCD digits in units of 10 Hz: 435795009 becomes 43579500, sent as 43
    // 57 95 00, and the radio ends up at 435795000.
    trx.SetSubFreq(435795009);
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"43 57 95 00 21"});
    EXPECT_EQ(radio->State().SatTx.Freq, 435795000u);

    // The dial moves on the radio without the driver being told, so 145950000 can only come from
    // asking the radio. The start values 1 and "x" differ from the expected ones, so outputs left
    // untouched would fail.
    radio->SetDial(Vfo::SatRx, 145950000);
    radio->SetPanelMode(Vfo::SatRx, QStringLiteral("CW(N)"));
    uint32_t freq = 1;
    QString mode = QStringLiteral("x");
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 145950000u);
    EXPECT_EQ(mode, QStringLiteral("CW(N)"));
    // Opcode 13 reads the satellite receive VFO; outside satellite mode the same call sends 03.
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"00 00 00 00 13"});
}

// An empty Frames means that the operation must send nothing. Satellite is the mode set
// beforehand, whose own frame is not part of Frames.
struct FrameCase {
    const char* Name;
    bool Satellite;
    std::function<void(TFt847&)> Operation;
    QStringList Frames;
};

TEST_F(Ft847Test, EachOperationSendsItsFrames) {
    // The opcode's high digit picks the VFO: 0 for main, 1 for main in satellite mode, 2 for sub,
    // as in 01, 11 and 21 for a frequency or 07, 17 and 27 for a mode. 7074000 Hz is 707400 tens
    // of hertz, padded to 00707400 and sent as 00 70 74 00. 1296123450 Hz would need nine digits
    // where four bytes hold eight, hence the refusal.
    const FrameCase cases[] = {
        {"main freq, normal",
         false,
         [](TFt847& t) { t.SetMainFreq(145800000); },
         {"14 58 00 00 01"}},
        {"main freq, satellite",
         true,
         [](TFt847& t) { t.SetMainFreq(145800000); },
         {"14 58 00 00 11"}},
        {"1 Hz digit dropped, not rounded",
         true,
         [](TFt847& t) { t.SetSubFreq(435795009); },
         {"43 57 95 00 21"}},
        {"small frequency padded",
         false,
         [](TFt847& t) { t.SetMainFreq(7074000); },
         {"00 70 74 00 01"}},
        {"zero", false, [](TFt847& t) { t.SetMainFreq(0); }, {"00 00 00 00 01"}},
        {"1 GHz and more is refused, not cut to 296.12345 MHz",
         false,
         [](TFt847& t) { EXPECT_THROW(t.SetMainFreq(1296123450), RadioNotice); },
         {}},
        {"sub freq outside satellite mode", false, [](TFt847& t) { t.SetSubFreq(435795000); }, {}},
        {"main mode, normal", false, [](TFt847& t) { t.SetMainMode("USB"); }, {"01 00 00 00 07"}},
        {"main mode, satellite", true, [](TFt847& t) { t.SetMainMode("FM"); }, {"08 00 00 00 17"}},
        {"sub mode, satellite", true, [](TFt847& t) { t.SetSubMode("CW(N)"); }, {"82 00 00 00 27"}},
        {"mode name in lower case",
         false,
         [](TFt847& t) { t.SetMainMode("cw(n)-r"); },
         {"83 00 00 00 07"}},
        {"mode not in the table", false, [](TFt847& t) { t.SetMainMode("WFM"); }, {}},
        {"sub mode outside satellite mode", false, [](TFt847& t) { t.SetSubMode("USB"); }, {}},
        {"main tone, normal",
         false,
         [](TFt847& t) { t.SetMainTone(67.0); },
         {"4A 00 00 00 0A", "3F 00 00 00 0B"}},
        {"main tone, satellite",
         true,
         [](TFt847& t) { t.SetMainTone(88.5); },
         {"4A 00 00 00 1A", "0E 00 00 00 1B"}},
        {"sub tone, satellite",
         true,
         [](TFt847& t) { t.SetSubTone(91.5); },
         {"4A 00 00 00 2A", "3B 00 00 00 2B"}},
        {"tone rounded to its table entry",
         false,
         [](TFt847& t) { t.SetMainTone(67.04); },
         {"4A 00 00 00 0A", "3F 00 00 00 0B"}},
        {"tone off", false, [](TFt847& t) { t.SetMainTone(0); }, {"8A 00 00 00 0A"}},
        {"tone the radio does not have: the encoder off",
         false,
         [](TFt847& t) { EXPECT_THROW(t.SetMainTone(206.5), RadioNotice); },
         {"8A 00 00 00 0A"}},
        {"sub tone of three digits, satellite",
         true,
         [](TFt847& t) { t.SetSubTone(141.3); },
         {"4A 00 00 00 2A", "08 00 00 00 2B"}},
        {"sub tone outside satellite mode", false, [](TFt847& t) { t.SetSubTone(67.0); }, {}},
        {"PTT on", false, [](TFt847& t) { t.SetPtt(ttPttOn); }, {"00 00 00 00 08"}},
        {"PTT off", true, [](TFt847& t) { t.SetPtt(ttPttOff); }, {"00 00 00 00 88"}},
        {"satellite on",
         false,
         [](TFt847& t) { t.SetSatelliteMode(tsSatellite); },
         {"00 00 00 00 4E"}},
        {"satellite off", true, [](TFt847& t) { t.SetSatelliteMode(tsOff); }, {"00 00 00 00 8E"}},
        {"sprit goes out as satellite off",
         true,
         [](TFt847& t) { t.SetSatelliteMode(tsSprit); },
         {"00 00 00 00 8E"}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one driver and one radio, so the mode is set anew here whatever the last
        // case left behind.
        SetSatellite(c.Satellite);
        c.Operation(trx);
        EXPECT_EQ(radio.TakeCommands(c.Frames.size()), c.Frames);
    }
}

// Tone is what the caller asks for; RadioTone is the text the simulator must hold after decoding
// the frame, so 141.26 is expected back as 141.3.
struct ToneCase {
    double Tone;
    const char* Frame; // the set-tone frame
    const char* RadioTone;
};

TEST_F(Ft847Test, EveryToneOfTheRadioReachesIt) {
    // Code 00 is a real tone, 250.3 Hz, and must not be treated as "no tone"; switching off has
    // its own opcode, 8A.
    const ToneCase cases[] = {
        {67.0, "3F 00 00 00 0B", "67.0"}, // lowest
        {91.5, "3B 00 00 00 0B", "91.5"}, // highest below 100 Hz
        {94.8, "1D 00 00 00 0B", "94.8"},
        {100.0, "0D 00 00 00 0B", "100.0"},  // first of three digits
        {141.3, "08 00 00 00 0B", "141.3"},  // PO-101
        {141.26, "08 00 00 00 0B", "141.3"}, // rounded to the radio's tone
        {192.8, "13 00 00 00 0B", "192.8"},
        {203.5, "03 00 00 00 0B", "203.5"}, // after the gap where 199.5 is not a tone
        {250.3, "00 00 00 00 0B", "250.3"}, // highest, code 00
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.Tone);
        trx.SetMainTone(c.Tone);
        // The encoder is switched on first and the tone number follows. The parentheses keep the
        // macro from splitting its argument at the comma inside the braces.
        EXPECT_EQ(radio.TakeCommands(2), (QStringList{"4A 00 00 00 0A", c.Frame}));
        EXPECT_TRUE(radio->State().Main.ToneOn);
        EXPECT_EQ(radio->State().Main.Tone, QString::fromLatin1(c.RadioTone));
    }
}

// A satellite whose tone the radio lacks (67.5 Hz is no FT-847 tone): the encoder goes off
// rather than sending the last satellite's tone, said once per tone; Activate does not key
// the transmitter without it, said once.
TEST_F(Ft847Test, AToneTheRadioLacksSwitchesTheEncoderOffAndIsSaidOncePerTone) {
    SetSatellite(true);
    // A valid tone comes first, so that there is an earlier tone that could wrongly stay on the
    // air; without it the later check that the encoder is off would prove nothing.
    trx.SetSubTone(88.5);
    radio.TakeCommands(2);
    ASSERT_TRUE(radio->State().SatTx.ToneOn);
    struct Case {
        double Tone;
        bool Said;
    };
    // The second 67.5 directly repeats the first and is silent. The last 67.5 is said again
    // because other missing tones came between, so a tone counts as said only while it is the
    // latest one refused.
    const Case cases[] = {{67.5, true},  {67.5, false},  {206.5, true},
                          {-67.0, true}, {1000.0, true}, {67.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tone);
        QString said;
        try {
            trx.SetSubTone(c.Tone);
        } catch (const RadioNotice& e) {
            said = e.Message();
        }
        EXPECT_EQ(said, c.Said ? QStringLiteral("FT-847 has no CTCSS tone of %1 Hz: it sends "
                                                "without a tone.")
                                     .arg(FormatTone(c.Tone))
                               : QString());
        // The off frame goes out whether or not the notice is thrown, so a caller that catches the
        // notice still has a radio with its encoder off.
        EXPECT_EQ(radio.TakeCommands(1), QStringList{"8A 00 00 00 2A"});
        EXPECT_FALSE(radio->State().SatTx.ToneOn);
    }
    // Only the encoder was switched off: no tone number was sent, so the radio still holds 88.5.
    EXPECT_EQ(radio->State().SatTx.Tone, QStringLiteral("88.5"));

    // Activate with the missing tone: not keyed, and said once.
    EXPECT_THROW(trx.SetPtt(ttPttOn), RadioNotice);
    // The second attempt is refused without an exception, so a normal return from SetPtt does not
    // mean that the radio is keyed. The empty frame list covers both attempts.
    EXPECT_NO_THROW(trx.SetPtt(ttPttOn));
    EXPECT_EQ(radio.TakeCommands(), QStringList());
    EXPECT_FALSE(radio->State().Ptt);
    // Once a tone the radio has is asked for, keying goes out again.
    trx.SetSubTone(67.0);
    trx.SetPtt(ttPttOn);
    EXPECT_EQ(radio.TakeCommands(3),
              (QStringList{"4A 00 00 00 2A", "3F 00 00 00 2B", "00 00 00 00 08"}));
    EXPECT_TRUE(radio->State().Ptt);
}

// Only the number of frames is compared here. The code itself is checked through the simulator,
// which turns it back into a tone, so a wrong code would show up as another frequency.
TEST_F(Ft847Test, EachOfTheThirtyNineTonesSelectsItselfOnTheRadio) {
    const double tones[] = {67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,
                            94.8,  97.4,  100.0, 103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3,
                            131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 162.2, 167.9, 173.8, 179.9,
                            186.2, 192.8, 203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3};
    SetSatellite(true);
    for (const double tone : tones) {
        SCOPED_TRACE(tone);
        trx.SetSubTone(tone);
        EXPECT_EQ(radio.TakeCommands(2).size(), 2);
        EXPECT_EQ(radio->State().SatTx.Tone, FormatTone(tone));
    }
}

TEST_F(Ft847Test, ToneTableKeepsItsFirstTenEntriesAndHoldsAllThirtyNine) {
    // An entry is the tone, an equals sign and the code in hexadecimal: 88.5=0E is the 0E that
    // opens the set-tone frame for 88.5 Hz.
    const QStringList firstTen{"67.0=3F", "69.3=39", "71.9=1F", "74.4=3E", "77.0=0F",
                               "79.7=3D", "82.5=1E", "85.4=3C", "88.5=0E", "91.5=3B"};
    EXPECT_EQ(trx.ToneList().mid(0, 10), firstTen);
    EXPECT_EQ(trx.ToneList().size(), 39);
    EXPECT_EQ(trx.ToneList().last(), QStringLiteral("250.3=00"));
}

TEST_F(Ft847Test, TonesAreRecordedEvenWhenNothingIsSent) {
    trx.SetSubTone(77.0); // outside satellite mode: nothing on the wire
    trx.SetMainTone(0);
    EXPECT_EQ(trx.SubTone(), 77.0);
    EXPECT_EQ(trx.MainTone(), 0.0);
}

// The driver remembers tsSprit although the radio was told satellite off (8E). Later commands must
// follow the radio's real state, so the main frequency goes out with opcode 01 and not 11.
TEST_F(Ft847Test, SpritIsRecordedButMainUsesTheNormalVfo) {
    SetSatellite(true);
    trx.SetSatelliteMode(tsSprit);
    EXPECT_EQ(trx.SatelliteMode(), tsSprit);
    trx.SetMainFreq(145800000);
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{"00 00 00 00 8E", "14 58 00 00 01"}));
}

struct StatusCase {
    const char* Name;
    Vfo Where;
    uint32_t Dial;
    int ModeCode;
    uint32_t Freq;
    const char* Mode;
};

TEST_F(Ft847Test, StatusAnswersAreDecoded) {
    // Adding 80 to a mode byte gives the narrow form: 02 is CW and 82 is CW(N). A byte without a
    // name empties the mode but keeps the frequency. The zero case reads 0 with "LSB", which sets
    // it apart from a failed read, where the mode is empty.
    const StatusCase cases[] = {
        {"USB", Vfo::Main, 145800000, 0x01, 145800000, "USB"},
        {"narrow CW", Vfo::Main, 7030000, 0x82, 7030000, "CW(N)"},
        {"FM(N), highest BCD digits", Vfo::Main, 999999990, 0x88, 999999990, "FM(N)"},
        {"mode byte without a name", Vfo::Main, 50100000, 0x0A, 50100000, ""},
        {"zero", Vfo::Main, 0, 0x00, 0, "LSB"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.Name);
        radio->SetDial(c.Where, c.Dial);
        // The raw byte is set instead of a mode name, since 0x0A has no name to give.
        radio->SetPanelModeCode(c.Where, c.ModeCode);
        uint32_t freq = 12345;
        QString mode = QStringLiteral("previous");
        trx.GetMainInfo(freq, mode);
        EXPECT_EQ(freq, c.Freq);
        EXPECT_EQ(mode, QString::fromLatin1(c.Mode));
        EXPECT_EQ(radio.TakeCommands(1), QStringList{"00 00 00 00 03"});
    }
}

TEST_F(Ft847Test, SubStatusReadsTheTransmitVfoOnlyInSatelliteMode) {
    // The transmit VFO holds a frequency before the first read, so the 0 expected outside
    // satellite mode comes from the driver, which clears both outputs without asking the radio.
    radio->SetDial(Vfo::SatTx, 435795000);
    uint32_t freq = 12345;
    QString mode = QStringLiteral("previous");
    trx.GetSubInfo(freq, mode);
    EXPECT_EQ(freq, 0u);
    EXPECT_EQ(mode, QString());
    EXPECT_EQ(radio.TakeCommands(), QStringList());

    SetSatellite(true);
    trx.GetSubInfo(freq, mode);
    EXPECT_EQ(freq, 435795000u);
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"00 00 00 00 23"});
}

TEST_F(Ft847Test, ShortOrMissingAnswerGivesZeroAndNoMode) {
    // A status answer is five bytes, so 4 is one byte short. The incomplete answer must be dropped
    // whole, not decoded in part.
    for (int length : {0, 4}) {
        SCOPED_TRACE(length);
        radio->SetReplyBehaviour(length == 0 ? ReplyBehaviour::Silent : ReplyBehaviour::Short,
                                 length);
        uint32_t freq = 12345;
        QString mode = QStringLiteral("previous");
        QElapsedTimer clock;
        clock.start();
        trx.GetMainInfo(freq, mode);
        EXPECT_EQ(freq, 0u);
        EXPECT_EQ(mode, QString());
        // Bounded by the read time-outs: 10 ms per byte + 500 ms in all.
        EXPECT_GE(clock.elapsed(), 450);
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

TEST_F(Ft847Test, ALateAnswerIsNotTakenForTheNextOne) {
    radio->SetDial(Vfo::Main, 145800000);
    // The driver gives up after about 550 ms (five bytes at 10 ms plus 500 ms), so an answer
    // delayed by 800 ms arrives when nobody is reading.
    radio->SetReplyDelay(800); // after the driver has given up
    uint32_t freq = 1;
    QString mode;
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 0u);

    radio->SetReplyDelay(0);
    // The dial gets a new value before the second read, which must return 145900000 and not what
    // was left over from the first request.
    radio->SetDial(Vfo::Main, 145900000);
    radio.TakeCommands(1);
    radio->WaitUntilIdle(3000); // the late answer is now waiting in the port
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 145900000u);
}

TEST_F(Ft847Test, MalformedBcdIsAConversionError) {
    radio->SetReplyBehaviour(ReplyBehaviour::Malformed);
    uint32_t freq = 0;
    QString mode;
    // Bytes that arrive in full but are not decimal digits raise an exception, unlike a short or
    // missing answer, which reads as zero.
    EXPECT_THROW(trx.GetMainInfo(freq, mode), ConvertError);
}

TEST_F(Ft847Test, CloseSendsCatOffAndReleasesThePort) {
    trx.Close();
    EXPECT_FALSE(trx.Active());
    EXPECT_EQ(radio.TakeCommands(1), QStringList{"00 00 00 00 80"});
    EXPECT_FALSE(radio->State().CatOn);
    // Closing twice is allowed, and the second call puts no further CAT-off frame on the wire.
    // Tuning a closed driver does throw.
    trx.Close(); // nothing left to switch off
    EXPECT_EQ(radio.TakeCommands(), QStringList());
    EXPECT_THROW(trx.SetMainFreq(145800000), SerialPortError);
}

TEST_F(Ft847Test, ReopeningStartsOutOfSatelliteMode) {
    SetSatellite(true);
    trx.Close();
    trx.Open();
    EXPECT_EQ(trx.SatelliteMode(), tsOff);
    trx.SetMainFreq(145800000);
    // Close sends CAT off and reopening sends CAT on, to the port set at the start. Opcode 01 in
    // the last frame shows that the driver has really left satellite mode, not just reported it.
    EXPECT_EQ(radio.TakeCommands(3),
              (QStringList{"00 00 00 00 80", "00 00 00 00 00", "14 58 00 00 01"}));
}

TEST(Ft847OpenTest, AFailedOpenSendsNothingAndAbandonsTheCaller) {
    MessageRecorder messages;
    TFt847 trx(nullptr);
    trx.SetPort(QStringLiteral("/dev/velmora-no-such-port"));
    // Abandoned after the message that the caller (a guarded handler) shows.
    EXPECT_FALSE(Guarded([&] { trx.Open(); }));
    EXPECT_FALSE(trx.Active());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].Text, QStringLiteral("Comm Port ---- Open ERROR "));
}

} // namespace
