// A radio that vanishes in the middle of a pass, or answers garbage: the window neither
// crashes nor hangs beyond the serial time-outs, the operator gets one message, not one per
// tick, the clock goes on trying, tuning resumes when the radio answers again, and CAT Off
// still stops everything.

#include "Guarded.h"
#include "RadioControl.h"
#include "SatTransceiver.h"
#include "TuningFixture.h"

#include <algorithm>

namespace {

using radiosim::Model;

struct RadioFault {
    const char* Name;
    const char* Control; // the simulator's control line; null: the radio vanishes
};

const RadioFault Faults[] = {
    {"malformed", "malformed"}, // a BCD half-byte above 9 in every status reply
    {"short", "short 3"},       // three of the five bytes
    {"silent", "silent"},       // no reply at all
    {"late", "delay 2000"},     // the reply after the read has given up
    {"noise", "noise"},         // random bytes
    {"vanished", nullptr},      // pseudo-terminal gone, simulator stopped
};

class RadioFaultTest : public TuningTest, public ::testing::WithParamInterface<RadioFault> {
protected:
    // One tick while the clock runs, waited for, its failure shown as the message loop shows
    // what a handler raises.
    static void Tick(TMain& main) {
        if (Timer(main, "tmrClock")->isActive())
            Guarded([&] { main.ClockTick(); });
    }
};

TEST_P(RadioFaultTest, OneMessageNoCrashAndCatOffWorks) {
    const RadioFault& fault = GetParam();
    for (const TStage stage : {TStage::tsSatellite, TStage::tsDownlink}) {
        SCOPED_TRACE(int(stage));
        auto radio = std::make_unique<SimulatedRadio>(Model::Ft847);
        UseRadio(QStringLiteral("1"), *radio);
        auto main = MakeMain();
        Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
        main->SetStage(stage);
        ClickCat(*main);
        ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
        Tick(*main);
        ASSERT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");

        if (fault.Control) {
            radiosim::RadioControl control(radio->Radio());
            ASSERT_EQ(control.Apply(QString::fromLatin1(fault.Control)), QString());
        } else {
            radio.reset();
        }
        for (int tick = 0; tick < 5; ++tick)
            Tick(*main);
        EXPECT_LE(ErrorTexts().size(), 1) << ErrorTexts().join("\n");
        if (!fault.Control) {
            EXPECT_EQ(ErrorTexts().size(), 1);
        }
        // Only CAT Off stops the clock.
        EXPECT_TRUE(main->Running());
        EXPECT_TRUE(Timer(*main, "tmrClock")->isActive());

        if (fault.Control) {
            // The radio answers again: the next tick tunes the uplink.
            radiosim::RadioControl control(radio->Radio());
            ASSERT_EQ(control.Apply(QStringLiteral("normal")), QString());
            ASSERT_EQ(control.Apply(QStringLiteral("delay 0")), QString());
            radio->Radio().WaitUntilIdle(3000);
            radio->TakeCommands();
            Tick(*main);
            const QStringList frames = radio->TakeCommands();
            EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const QString& f) {
                return f.endsWith(QLatin1String(" 21"));
            })) << frames.join(" | ");
        }
        Messages.Clear();

        // Closing a port whose radio is gone may say so once more; it still closes.
        ClickCat(*main);
        EXPECT_FALSE(main->Running());
        EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
        EXPECT_FALSE(main->Transceivers()->Active());
        EXPECT_LE(ErrorTexts().size(), fault.Control ? 0 : 1) << ErrorTexts().join("\n");
        Messages.Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Radio, RadioFaultTest, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
