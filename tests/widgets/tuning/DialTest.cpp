// The operator turns the dial while Velmora tunes. A tick never sends the side it has just read
// (the set would carry nothing new, and it would pull the dial back under the operator's hand
// when it moved in between); the side Velmora follows is tuned as before.
#include "TuningFixture.h"

#include "RadioControl.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using radiosim::Vfo;

// The frequency an FT-847 set frame carries: "43 58 54 35 11" is eight BCD digits of 10 Hz.
uint32_t FrameFreq(const QString& frame) {
    return frame.left(11).remove(QLatin1Char(' ')).toUInt() * 10;
}

// The satellite VFO's frequency on the radio.
uint32_t FreqOf(const radiosim::RadioState& state, Vfo vfo) {
    return (vfo == Vfo::SatTx ? state.SatTx : state.SatRx).Freq;
}

struct Turn {
    qint64 AtMs; // since the epoch
    uint32_t Freq;
};

TEST_F(TuningTest, TicksNeverPullTheTunedDialBack) {
    const struct {
        const char* what;
        TStage stage;
        bool loopTest;
        const char* dial; // the VFO the operator turns, as the dial file names it
        Vfo tuned;
        uint32_t from;
        const char* tunedSet; // opcode of a set of that VFO
        std::optional<Vfo> followed;
    } cases[] = {
        {"uplink stage", TStage::tsUplink, false, "sattx", Vfo::SatTx, 145950000, " 21",
         Vfo::SatRx},
        {"downlink stage", TStage::tsDownlink, false, "satrx", Vfo::SatRx, 435850000, " 11",
         Vfo::SatTx},
        {"loop test", TStage::tsUplink, true, "satrx", Vfo::SatRx, 435850000, " 11", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedRadio radio(radiosim::Model::Ft847);
        UseRadio(QStringLiteral("1"), radio);
        auto main = MakeMain();
        Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
        main->SetStage(c.stage);
        ClickCat(*main);
        ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
        if (c.loopTest)
            Button(*main, "btnLoopTest")->click();
        radio->SetDial(c.tuned, c.from);
        main->ClockTick();
        radio.TakeCommands();

        // 20 Hz every 20 ms, through the simulator's dial lines, while the clock ticks.
        std::mutex lock;
        std::vector<Turn> turns;
        std::atomic<bool> turning{true};
        std::thread hand([&] {
            radiosim::RadioControl control(radio.Radio());
            for (uint32_t freq = c.from + 20; turning; freq += 20) {
                control.Apply(QStringLiteral("%1 %2").arg(QLatin1String(c.dial)).arg(freq));
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    turns.push_back({QDateTime::currentMSecsSinceEpoch(), freq});
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QTimer* clock = Timer(*main, "tmrClock");
        clock->setInterval(500);
        clock->start();
        WaitUntil([] { return false; }, 3000);
        turning = false;
        hand.join();
        clock->stop();
        main->WaitForRadios();
        // Every frame written has reached the simulator's log.
        radio->WaitUntilIdle(5000);
        QThread::msleep(20);
        radio->WaitUntilIdle(5000);

        // Where the dial stood when each set of its VFO arrived: none may be behind it.
        const auto dialAt = [&](qint64 ms) {
            uint32_t freq = c.from;
            for (const Turn& turn : turns)
                if (turn.AtMs <= ms)
                    freq = turn.Freq;
            return freq;
        };
        QStringList tunedSets;
        QStringList behind;
        int reads = 0;
        for (const radiosim::LoggedCommand& command : radio->Commands()) {
            if (command.Text.endsWith(QLatin1String(" 13")) ||
                command.Text.endsWith(QLatin1String(" 23")))
                ++reads;
            if (!command.Text.endsWith(QLatin1String(c.tunedSet)))
                continue;
            tunedSets << command.Text;
            if (FrameFreq(command.Text) < dialAt(command.Time.toMSecsSinceEpoch()))
                behind << command.Text;
        }
        EXPECT_GE(reads, 4) << "the clock ticked while the dial turned";
        EXPECT_EQ(behind, QStringList()) << "sets that pulled the dial back";
        EXPECT_EQ(tunedSets, QStringList()) << "the tuned side is never set by a tick";
        EXPECT_EQ(FreqOf(radio->State(), c.tuned), turns.back().Freq);

        // The followed side is where the last dial setting puts it.
        if (c.followed) {
            main->ClockTick();
            radio.TakeCommands();
            EXPECT_EQ(FreqOf(radio->State(), *c.followed),
                      Text(*main, "edtFreq2").remove(QLatin1Char(',')).toUInt());
        }
    }
}

} // namespace
