// The FT-2000 driver against a simulated FT-2000 on a pseudo-terminal: the texts each
// operation sends and how the "IF"/"OI" answers are decoded.

#include "Ft2000.h"
#include "Errors.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "SimulatedRadio.h"

#include <functional>
#include <gtest/gtest.h>

using radiosim::ReplyBehaviour;
using radiosim::Vfo;

namespace {

// Drives the real driver over a simulated line and compares the texts that arrive with those
// expected, then sets the simulated dials and answers to see what the driver reads back. Opening
// sends one text, which the set-up takes off the record so that later comparisons start empty. The
// driver is declared after the radio and is therefore destroyed before the line it has open. A
// test's operations share one driver, so what it remembers, such as a tone it could not set,
// carries from one to the next.
class Ft2000Test : public ::testing::Test {
protected:
    void SetUp() override {
        trx.SetPort(radio.Path());
        trx.Open();
        ASSERT_EQ(radio.TakeCommands(1), QStringList{"AI0;"});
    }

    MessageRecorder messages;
    SimulatedRadio radio{radiosim::Model::Ft2000};
    TFt2000 trx{nullptr};
};

struct TextCase {
    const char* Name;
    std::function<void(TFt2000&)> Operation;
    // The texts in the order they must arrive; an empty list means the operation sends nothing.
    QStringList Texts;
};

// The order of the rows matters, because the refused-tone rows build on each other. In the texts,
// the digit after MD, CT or CN picks the receiver, 0 for main and 1 for sub. CN then carries a
// two-digit place in the tone table: 67.0 is 00, 88.54 is taken as 88.5 and gives 08, 100.0 gives
// 12 and 254.1 gives 49.
TEST_F(Ft2000Test, EachOperationSendsItsText) {
    const TextCase cases[] = {
        {"main freq", [](TFt2000& t) { t.SetMainFreq(14200000); }, {"FA14200000;"}},
        {"padded to eight digits", [](TFt2000& t) { t.SetMainFreq(7074000); }, {"FA07074000;"}},
        {"more than eight digits", [](TFt2000& t) { t.SetMainFreq(144300000); }, {"FA144300000;"}},
        {"sub freq", [](TFt2000& t) { t.SetSubFreq(14200000); }, {"FB14200000;"}},
        {"main mode", [](TFt2000& t) { t.SetMainMode("USB"); }, {"MD02;"}},
        {"sub mode", [](TFt2000& t) { t.SetSubMode("LSB"); }, {"MD11;"}},
        {"narrow FM, lower case", [](TFt2000& t) { t.SetMainMode("fm(n)"); }, {"MD0B;"}},
        {"reverse CW", [](TFt2000& t) { t.SetSubMode("CW-R"); }, {"MD17;"}},
        {"mode the radio lacks", [](TFt2000& t) { t.SetMainMode("CW(N)"); }, {}},
        {"main tone off", [](TFt2000& t) { t.SetMainTone(0); }, {"CT00;"}},
        {"sub tone off", [](TFt2000& t) { t.SetSubTone(0); }, {"CT10;"}},
        {"first tone", [](TFt2000& t) { t.SetMainTone(67.0); }, {"CT02;", "CN000;"}},
        {"a tone of five characters", [](TFt2000& t) { t.SetSubTone(100.0); }, {"CT12;", "CN112;"}},
        {"last tone", [](TFt2000& t) { t.SetMainTone(254.1); }, {"CT02;", "CN049;"}},
        {"tone rounded to its table entry",
         [](TFt2000& t) { t.SetMainTone(88.54); },
         {"CT02;", "CN008;"}},
        // Rather no tone than the last satellite's; said once per tone.
        {"tone the radio lacks, main",
         [](TFt2000& t) { EXPECT_THROW(t.SetMainTone(70.0), RadioNotice); },
         {"CT00;"}},
        {"the same tone again",
         [](TFt2000& t) { EXPECT_NO_THROW(t.SetMainTone(70.0)); },
         {"CT00;"}},
        {"keying without it",
         [](TFt2000& t) {
             // The main tone was refused in the rows before, so keying is refused too. The second
             // call raises no notice but still sends no MX1; the PTT row further down gets through
             // after a tone the radio has is set.
             EXPECT_THROW(t.SetPtt(ttPttOn), RadioNotice);
             EXPECT_NO_THROW(t.SetPtt(ttPttOn));
         },
         {}},
        {"tone the radio lacks, sub",
         [](TFt2000& t) { EXPECT_THROW(t.SetSubTone(300.0), RadioNotice); },
         {"CT10;"}},
        {"a tone it has again", [](TFt2000& t) { t.SetSubTone(67.0); }, {"CT12;", "CN100;"}},
        {"PTT on", [](TFt2000& t) { t.SetPtt(ttPttOn); }, {"MX1;"}},
        {"PTT off", [](TFt2000& t) { t.SetPtt(ttPttOff); }, {"MX0;"}},
        {"satellite mode", [](TFt2000& t) { t.SetSatelliteMode(tsSatellite); }, {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Operation(trx);
        // Taking the texts after each operation keeps them out of the next row's comparison.
        EXPECT_EQ(radio.TakeCommands(c.Texts.size()), c.Texts);
    }
    // The request for satellite mode sent nothing, and the driver must not report a mode the radio
    // never entered.
    EXPECT_EQ(trx.SatelliteMode(), tsOff);
}

TEST_F(Ft2000Test, TheRadioTakesTheTonesAndModes) {
    trx.SetSubTone(100.0);
    trx.SetMainMode("AM");
    radio.TakeCommands(2);
    const radiosim::RadioState state = radio->State();
    EXPECT_TRUE(state.Sub.ToneOn);
    // The simulated radio keeps the tone as its table number, the last two digits of CN112;, not
    // as 100.0 Hz.
    EXPECT_EQ(state.Sub.Tone, QStringLiteral("12"));
    EXPECT_EQ(state.Main.Mode, QStringLiteral("AM"));
}

TEST_F(Ft2000Test, InformationAnswersGiveTheFrequencyAndLeaveTheMode) {
    radio->SetDial(Vfo::Main, 14200000);
    radio->SetDial(Vfo::Sub, 145950000); // nine digits: the answer holds the lowest eight
    // Starting values that differ from the answers show what a reading writes: the frequency is
    // replaced, while FM must survive both readings.
    uint32_t freq = 1;
    QString mode = QStringLiteral("FM");
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 14200000u);
    EXPECT_EQ(mode, QStringLiteral("FM"));
    trx.GetSubInfo(freq, mode);
    // 145,950,000 loses its leading digit in an eight-digit field and is read as 45,950,000.
    EXPECT_EQ(freq, 45950000u);
    EXPECT_EQ(radio.TakeCommands(2), (QStringList{"IF;", "OI;"}));
}

TEST_F(Ft2000Test, AnAnswerWithoutAWholeFrequencyLeavesItUnchanged) {
    // Silent; cut before the digits; cut within the digits.
    const std::pair<ReplyBehaviour, int> cases[] = {
        {ReplyBehaviour::Silent, 0}, {ReplyBehaviour::Short, 2}, {ReplyBehaviour::Short, 9}};
    // The length is how many characters of the answer arrive: 2 leaves just its name, 9 breaks off
    // inside the frequency. Neither may raise an error or store a partial number, so the caller
    // keeps the 7,000,000 it passed in.
    for (const auto& [behaviour, length] : cases) {
        SCOPED_TRACE(length);
        radio->SetReplyBehaviour(behaviour, length);
        uint32_t freq = 7000000;
        QString mode = QStringLiteral("CW");
        trx.GetMainInfo(freq, mode);
        EXPECT_EQ(freq, 7000000u);
        EXPECT_EQ(mode, QStringLiteral("CW"));
    }
}

TEST_F(Ft2000Test, AnAnswerThatStopsAfterTheFrequencyIsEnough) {
    radio->SetDial(Vfo::Main, 21300000);
    // Thirteen characters reach exactly to the last digit of the frequency; the driver must not
    // insist on the rest of the answer.
    radio->SetReplyBehaviour(ReplyBehaviour::Short, 13);
    uint32_t freq = 0;
    QString mode;
    trx.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 21300000u);
}

TEST_F(Ft2000Test, LettersAmongTheDigitsAreAConversionError) {
    radio->SetReplyBehaviour(ReplyBehaviour::Malformed);
    uint32_t freq = 0;
    QString mode;
    // Unlike a missing or shortened answer, which is passed over quietly, digits that cannot be
    // converted are reported to the caller.
    EXPECT_THROW(trx.GetSubInfo(freq, mode), ConvertError);
}

TEST_F(Ft2000Test, CloseSendsNothing) {
    trx.Close();
    EXPECT_FALSE(trx.Active());
    // The text sent on opening was already taken in the set-up, so anything found here would come
    // from closing.
    EXPECT_EQ(radio.TakeCommands(), QStringList());
}

} // namespace
