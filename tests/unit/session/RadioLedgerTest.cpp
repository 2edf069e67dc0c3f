// What the ledger lets through to the operator, step by step.
#include "RadioLedger.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int Up = RadioLedger::Uplink;
constexpr int Down = RadioLedger::Downlink;
// Goes with a failure that belongs to neither side, such as a failed close, and fills the side of
// Heard rows, whose call takes none.
constexpr int None = RadioLedger::NoSide;

// One event: a failure of `side` with `text`, a side silent, a side answering, or a tick's
// reads answered (Heard).
struct Event {
    // Answer and Heard stay separate because a silence once said is news again only after both:
    // the side has answered and the radio was heard.
    enum Kind { Fail, Silent, Answer, Heard } What;
    int Side;
    // Read for Fail alone; the other kinds carry nullptr.
    const char* Text;
    bool News; // what the ledger is to answer (Answer: ignored)
};

// Name becomes part of the gtest name, so it has to be unique in the table and hold no spaces or
// punctuation.
struct Case {
    const char* Name;
    std::vector<Event> Events;
};

class RadioLedgerTable : public ::testing::TestWithParam<Case> {};

// One ledger lives through a whole case, so each expected value depends on all the rows before it;
// a row inserted or moved can change the answers due after it.
TEST_P(RadioLedgerTable, SaysEachFailureOncePerSide) {
    RadioLedger ledger;
    // Counts every row from 1, Answer and Heard included, so the number in a failure message is
    // the row's place in its case.
    int step = 0;
    for (const Event& event : GetParam().Events) {
        ++step;
        switch (event.What) {
        case Event::Fail:
            // The call changes the ledger even when it returns false. In SameTextOtherSideNotAgain
            // the refused failures of Down still mark it as failing, so "cable" on Up stays old
            // news after Up alone has answered.
            EXPECT_EQ(ledger.Failed(event.Side, QString::fromLatin1(event.Text)), event.News)
                << "step " << step;
            break;
        case Event::Silent:
            EXPECT_EQ(ledger.Silent(event.Side), event.News) << "step " << step;
            break;
        case Event::Answer:
            ledger.Answered(event.Side);
            break;
        case Event::Heard:
            ledger.Heard();
            break;
        }
    }
}

// In OneSilenceOnceWhicheverSideIsRead, step 6 is refused because nothing was heard since step 1,
// and it marks Up silent again. Heard at step 7 is therefore not enough for step 8; the answer and
// Heard of steps 9 and 10 make step 11 news.
const Case Cases[] = {
    {"RepeatedFailureOfASideOnce",
     {{Event::Fail, Up, "gone", true},
      {Event::Fail, Up, "gone", false},
      {Event::Fail, Up, "other", false}}},
    {"SideAnswersThenFailsAgain",
     {{Event::Fail, Up, "gone", true},
      {Event::Answer, Up, nullptr, false},
      {Event::Fail, Up, "gone", true}}},
    {"SameTextOtherSideNotAgain",
     {{Event::Fail, Up, "cable", true},
      {Event::Fail, Down, "cable", false},
      {Event::Fail, Down, "other", false},
      {Event::Answer, Up, nullptr, false},
      {Event::Fail, Up, "cable", false},
      {Event::Answer, Down, nullptr, false},
      {Event::Answer, Up, nullptr, false},
      {Event::Fail, Up, "cable", true}}},
    {"OtherSideIsNews",
     {{Event::Fail, Up, "up gone", true}, {Event::Fail, Down, "down gone", true}}},
    {"SilentAfterFailureIsTheSameNews",
     {{Event::Fail, Down, "garbled", true},
      {Event::Silent, Down, nullptr, false},
      {Event::Answer, Down, nullptr, false},
      {Event::Heard, None, nullptr, false},
      {Event::Silent, Down, nullptr, true},
      {Event::Silent, Down, nullptr, false}}},
    // One radio read for either side: its silence is one piece of news until it is heard.
    {"OneSilenceOnceWhicheverSideIsRead",
     {{Event::Silent, Up, nullptr, true},
      {Event::Silent, Up, nullptr, false},
      {Event::Silent, Down, nullptr, false},
      {Event::Answer, Up, nullptr, false},
      {Event::Answer, Down, nullptr, false},
      {Event::Silent, Up, nullptr, false},
      {Event::Heard, None, nullptr, false},
      {Event::Silent, Up, nullptr, false},
      {Event::Answer, Up, nullptr, false},
      {Event::Heard, None, nullptr, false},
      {Event::Silent, Up, nullptr, true}}},
    {"ASilenceSaidHoldsBackAClosingFailure",
     {{Event::Silent, Up, nullptr, true},
      {Event::Answer, Up, nullptr, false},
      {Event::Fail, None, "close failed", false},
      {Event::Heard, None, nullptr, false},
      {Event::Fail, None, "other close failure", true}}},
    {"NoSideNewsOnlyWhileBothAnswer",
     {{Event::Fail, None, "close failed", true},
      {Event::Fail, None, "close failed", false},
      {Event::Fail, Up, "close failed", false},
      {Event::Fail, Up, "gone", false},
      {Event::Fail, None, "other", false},
      {Event::Answer, Up, nullptr, false},
      {Event::Answer, Down, nullptr, false},
      {Event::Fail, None, "other", true}}},
    {"AnswerOfNoSideClearsNothing",
     {{Event::Fail, Up, "gone", true},
      {Event::Answer, None, nullptr, false},
      {Event::Fail, Up, "gone", false}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RadioLedgerTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The failure and the silence are put on different sides, so that both are news before Clear.
TEST(RadioLedgerTest, ClearForgetsEverythingSaid) {
    RadioLedger ledger;
    ASSERT_TRUE(ledger.Failed(RadioLedger::Uplink, QStringLiteral("gone")));
    ASSERT_TRUE(ledger.Silent(RadioLedger::Downlink));
    ledger.Clear();
    // Has to come before the next Failed, which would mark the side as failing again.
    EXPECT_FALSE(ledger.Failing(RadioLedger::Uplink));
    EXPECT_TRUE(ledger.Failed(RadioLedger::Uplink, QStringLiteral("gone")));
    // No answer and no Heard came in between, so only Clear can have made this silence news again.
    EXPECT_TRUE(ledger.Silent(RadioLedger::Downlink));
}

} // namespace
