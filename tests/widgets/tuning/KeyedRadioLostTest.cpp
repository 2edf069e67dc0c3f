// An FT-847 whose USB cable is pulled during an activation burst, with the window driving it:
// the burst's end cannot unkey the transmitter (CAT PTT latches), the loss says it may still be
// keyed, and when the radio answers again under its device name it is unkeyed right after CAT
// on, before satellite mode, its modes, the PL tone it is owed and the tick's frequencies. CAT Off,
// or closing Velmora, while it is still lost says the operator must unkey it by hand.

#include "Guarded.h"
#include "TuningFixture.h"

#include <QFile>
#include <optional>

namespace {

using radiosim::Model;

class KeyedRadioLostTest : public TuningTest {
protected:
    // The device name udev keeps for the radio's USB socket.
    QString Device = Folder.File(QStringLiteral("ttyUSB-FT847"));
    std::unique_ptr<SimulatedRadio> Radio;
    std::optional<radiosim::RadioState> Kept;
    std::unique_ptr<TMain> Main;

    // Plugged in again, the radio is still keyed, and its CAT is off: a frame before CAT on
    // would be ignored, as the radio ignores it.
    void Plug() {
        Radio = std::make_unique<SimulatedRadio>(Model::Ft847);
        if (Kept) {
            radiosim::RadioState state = *Kept;
            state.CatOn = false;
            Radio->Radio().SetState(state);
        }
        ASSERT_TRUE(QFile::link(Radio->Path(), Device));
    }
    void Unplug() {
        Kept = Radio->Radio().State();
        Radio.reset();
        QFile::remove(Device);
    }
    int Said(const QString& part) const {
        int count = 0;
        for (const QString& text : Messages.Texts())
            count += text.contains(part) ? 1 : 0;
        return count;
    }

    // SO-50 (FM, activation tone 74.4) with CAT on; Activate keys the uplink, the cable is
    // pulled, a tick finds the radio lost, and then the burst ends.
    void KeyAndPullTheCable() {
        Plug();
        UsePort(QStringLiteral("1"), Device);
        Main = MakeMain();
        Timer(*Main, "tmrActivate")->setInterval(60000);
        Track(*Main, QStringLiteral("SO-50"), QStringLiteral("-4500"));
        ClickCat(*Main);
        ASSERT_TRUE(Main->Running()) << ErrorTexts().join("\n");
        Button(*Main, "btnActivate")->click();
        ASSERT_TRUE(WaitUntil([&] { return Radio->Radio().State().Ptt; }));
        Unplug();
        for (int tick = 0; tick < 5 && Said(QStringLiteral("does not answer")) == 0; ++tick) {
            Track(*Main, QStringLiteral("SO-50"), QString::number(-4400 + 10 * tick));
            Guarded([&] { Main->ClockTick(); });
        }
        ASSERT_EQ(Said(QStringLiteral("does not answer")), 1) << Messages.Texts().join("\n");
        EXPECT_EQ(Said(QStringLiteral("Its transmitter may still be keyed: unkey it at the radio "
                                      "if it is; Velmora unkeys it first when it answers again.")),
                  1)
            << Messages.Texts().join("\n");
        // The burst ends; its PTT off cannot go out, and the connection stays on.
        Timer(*Main, "tmrActivate")->setInterval(1);
        ASSERT_TRUE(WaitUntil([&] { return !Timer(*Main, "tmrActivate")->isActive(); }));
        Main->WaitForRadios();
        EXPECT_TRUE(Main->Running());
    }
};

TEST_F(KeyedRadioLostTest, TheRadioIsUnkeyedRightAfterCatOnWhenItAnswersAgain) {
    KeyAndPullTheCable();
    Plug();
    const QString back = QStringLiteral("Transceiver 1 (FT-847 on %1) answers again and its "
                                        "transmitter is unkeyed: tuning goes on.")
                             .arg(Device);
    QElapsedTimer clock;
    clock.start();
    for (int tick = 0; Said(back) == 0 && clock.elapsed() < 20000; ++tick) {
        Track(*Main, QStringLiteral("SO-50"), QString::number(-4000 + 10 * tick));
        Guarded([&] { Main->ClockTick(); });
        QThread::msleep(200);
    }
    EXPECT_EQ(Said(back), 1) << Messages.Texts().join("\n");
    EXPECT_FALSE(Radio->Radio().State().Ptt);
    const QStringList frames = Radio->TakeCommands();
    ASSERT_GE(frames.size(), 4) << frames.join("\n");
    EXPECT_EQ(frames.mid(0, 3), (QStringList{"00 00 00 00 00", "00 00 00 00 88", "00 00 00 00 4E"}))
        << frames.join("\n");
    EXPECT_FALSE(frames.contains(QStringLiteral("00 00 00 00 08")));
    // The last modes it was told (FM received, FM transmitted), which a radio switched off and on
    // has forgotten; then the PL tone the burst's end restored while the radio was out, in
    // place of the activation tone it was left with.
    EXPECT_EQ(frames.mid(3, 4),
              (QStringList{"08 00 00 00 17", "08 00 00 00 27", "4A 00 00 00 2A", "3F 00 00 00 2B"}))
        << frames.join("\n");
    EXPECT_EQ(Radio->Radio().State().SatTx.Tone, QStringLiteral("67.0"));
    ClickCat(*Main);
}

TEST_F(KeyedRadioLostTest, CatOffOrClosingWhileItIsLostSaysToUnkeyItByHand) {
    const struct {
        const char* Name;
        std::function<void(TMain&)> Stop;
    } cases[] = {
        {"CAT Off", [](TMain& main) { ClickCat(main); }},
        {"closing Velmora", [](TMain& main) { main.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.Clear();
        Kept.reset();
        KeyAndPullTheCable();
        c.Stop(*Main);
        EXPECT_FALSE(Main->Running());
        EXPECT_EQ(Said(QStringLiteral("CAT is off while Transceiver 1 (FT-847 on %1) does not "
                                      "answer: its transmitter may still be keyed, and Velmora "
                                      "can no longer unkey it. Unkey it at the radio.")
                           .arg(Device)),
                  1)
            << Messages.Texts().join("\n");
        Main.reset();
    }
}

} // namespace
