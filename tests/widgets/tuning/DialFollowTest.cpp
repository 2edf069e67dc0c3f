// The other radio follows the operator's dial between the clock's ticks: the tuned radio is read
// by a cycle of its own ("tmrFollow", 100 ms), read again only once its last exchange is over,
// and the followed radio is set when what it should be tuned to changes. An ICOM radio with CI-V
// Transceive on tells of a turned dial by itself, and that starts the arithmetic at once.
#include "TuningFixture.h"

#include "Hamlib.h"
#include "RadioControl.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "TcpProxy.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using radiosim::Model;
using radiosim::Vfo;

// A set frame's frequency: FT-847 eight BCD digits of 10 Hz first, CI-V 05 ten BCD digits of
// 1 Hz, least significant byte first.
uint32_t SetFrequency(Model model, const QByteArray& bytes) {
    uint64_t value = 0;
    if (model == Model::Ft847) {
        for (int i = 0; i < 4; ++i)
            value = value * 100 + (uchar(bytes[i]) >> 4) * 10 + (uchar(bytes[i]) & 0x0F);
        return uint32_t(value * 10);
    }
    for (int i = int(bytes.size()) - 2; i >= 5; --i)
        value = value * 100 + (uchar(bytes[i]) >> 4) * 10 + (uchar(bytes[i]) & 0x0F);
    return uint32_t(value);
}

// What one radio in satellite mode received, read as sets and reads of each side.
struct Received {
    QDateTime Time;
    bool UplinkSet = false, DownlinkSet = false, Read = false;
    uint32_t Freq = 0;
};

QList<Received> Sorted(Model model, const QList<radiosim::LoggedCommand>& commands) {
    QList<Received> frames;
    bool subSelected = false;
    for (const radiosim::LoggedCommand& command : commands) {
        const QByteArray& b = command.Bytes;
        Received frame{command.Time};
        if (model == Model::Ft847 && b.size() == 5) {
            const uchar op = uchar(b[4]);
            frame.DownlinkSet = op == 0x11; // satellite RX VFO
            frame.UplinkSet = op == 0x21;   // satellite TX VFO
            frame.Read = op == 0x13 || op == 0x23;
        } else if (model != Model::Ft847 && b.size() >= 6) {
            const uchar code = uchar(b[4]);
            if (code == 0x07 && b.size() == 7)
                subSelected = uchar(b[5]) == 0xD1;
            // MAIN is the downlink, SUB the uplink.
            frame.DownlinkSet = code == 0x05 && !subSelected;
            frame.UplinkSet = code == 0x05 && subSelected;
            frame.Read = code == 0x03;
        }
        if (frame.UplinkSet || frame.DownlinkSet)
            frame.Freq = SetFrequency(model, b);
        frames << frame;
    }
    return frames;
}

QList<uint32_t> Sets(const QList<Received>& frames, bool downlink) {
    QList<uint32_t> freqs;
    for (const Received& frame : frames)
        if (downlink ? frame.DownlinkSet : frame.UplinkSet)
            freqs << frame.Freq;
    return freqs;
}

class DialFollowTest : public TuningTest {
protected:
    static QTimer* FollowCycle(const TMain& main) {
        return main.findChild<QTimer*>(QStringLiteral("tmrFollow"));
    }
    static void StopFollowing(const TMain& main) {
        if (QTimer* cycle = FollowCycle(main))
            cycle->stop();
    }

    // CAT on for the satellite in the stage, the clock stopped, the follow cycle at its pace.
    std::unique_ptr<TMain> Following(const QString& satellite, TStage stage) {
        auto main = MakeMain();
        Track(*main, satellite, QStringLiteral("-4500"));
        main->SetStage(stage);
        ClickCat(*main);
        EXPECT_TRUE(main->Running()) << ErrorTexts().join("\n");
        if (QTimer* cycle = FollowCycle(*main)) {
            cycle->setInterval(100);
            cycle->start();
        }
        return main;
    }

    static void Quiet(SimulatedRadio& radio) {
        radio->WaitUntilIdle(5000);
        QThread::msleep(20);
        radio->WaitUntilIdle(5000);
    }
};

TEST_F(DialFollowTest, WithTheClockStoppedATurnOfTheDialAloneBringsTheFollowedFrame) {
    const struct {
        const char* what;
        Model model;
        TStage stage;
        Vfo tuned;
        uint32_t from, to;
        bool followedIsDownlink;
    } cases[] = {
        {"FT-847, uplink stage", Model::Ft847, TStage::tsUplink, Vfo::SatTx, 145950000, 145953000,
         true},
        {"FT-847, downlink stage", Model::Ft847, TStage::tsDownlink, Vfo::SatRx, 435850000,
         435847000, false},
        {"IC-9700, uplink stage", Model::Ic9700, TStage::tsUplink, Vfo::Sub, 145950000, 145953000,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedRadio radio(c.model);
        UseRadio(QStringLiteral("1"), radio,
                 c.model == Model::Ft847 ? QStringLiteral("FT-847") : QStringLiteral("IC-9700"));
        radio->SetDial(c.tuned, c.from);
        auto main = Following(QStringLiteral("FO-29"), c.stage);
        ASSERT_FALSE(Timer(*main, "tmrClock")->isActive() &&
                     Timer(*main, "tmrClock")->interval() < 3600 * 1000);
        // The followed side as the first readings put it.
        ASSERT_TRUE(WaitUntil([&] {
            return Text(*main, "edtFreq2") != QString() &&
                   !Sets(Sorted(c.model, radio->Commands()), c.followedIsDownlink).isEmpty();
        }));
        Quiet(radio);
        radio->ClearCommands();
        // The dial still: read at every cycle, set again only once a second.
        WaitUntil([] { return false; }, 2200);
        Quiet(radio);
        const QList<Received> still = Sorted(c.model, radio->Commands());
        EXPECT_GE(
            std::count_if(still.begin(), still.end(), [](const Received& f) { return f.Read; }), 8)
            << "reads in 2.2 s";
        const QList<uint32_t> refreshed = Sets(still, c.followedIsDownlink);
        EXPECT_GE(refreshed.size(), 2) << "the followed side is set at least once a second";
        EXPECT_LE(refreshed.size(), 3) << "the followed side is set again only when it changes";
        ASSERT_FALSE(refreshed.isEmpty());
        const uint32_t before = refreshed.last();
        radio->ClearCommands();

        radio->SetDial(c.tuned, c.to);
        // The turn moves the followed side by 3 kHz (the Doppler stands still: the range rate
        // is not published again).
        ASSERT_TRUE(WaitUntil([&] {
            const QList<uint32_t> sets =
                Sets(Sorted(c.model, radio->Commands()), c.followedIsDownlink);
            return !sets.isEmpty() && std::abs(int64_t(sets.last()) - int64_t(before)) > 2500;
        })) << "no frame of the followed side after the turn";
        StopFollowing(*main);
        main->WaitForRadios();
        Quiet(radio);
        EXPECT_EQ(Text(*main, "edtFreq1").remove(QLatin1Char(',')).toUInt(), c.to);
        const QList<Received> frames = Sorted(c.model, radio->Commands());
        EXPECT_EQ(Sets(frames, c.followedIsDownlink).last(),
                  Text(*main, "edtFreq2").remove(QLatin1Char(',')).toUInt());
        EXPECT_EQ(Sets(frames, !c.followedIsDownlink), QList<uint32_t>())
            << "the tuned side is never sent what was read from it";
    }
}

TEST_F(DialFollowTest, ASlowRadioIsReadBackToBackNeverTwiceAtOnce) {
    // Each answer takes longer than the cycle: the next read goes out when the last exchange is
    // over, and none waits behind it.
    constexpr int AnswerMs = 150;
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    radio->SetDial(Vfo::SatTx, 145950000);
    auto main = Following(QStringLiteral("FO-29"), TStage::tsUplink);
    main->WaitForRadios();
    Quiet(radio);
    radio->ClearCommands();
    radio->SetReplyDelay(AnswerMs);

    WaitUntil([] { return false; }, 2000);
    StopFollowing(*main);
    const int readsWhenStopped = int(Sorted(Model::Ft847, radio->Commands()).size());
    main->WaitForRadios();
    Quiet(radio);
    QList<QDateTime> reads;
    for (const Received& frame : Sorted(Model::Ft847, radio->Commands()))
        if (frame.Read)
            reads << frame.Time;
    // The 500 ms clock read 4 times in 2 s; back to back it is about 12.
    EXPECT_GE(reads.size(), 7) << "reads in 2 s of a radio answering in " << AnswerMs << " ms";
    for (int i = 1; i < reads.size(); ++i)
        EXPECT_GE(reads[i - 1].msecsTo(reads[i]), AnswerMs - 5)
            << "read " << i << " went out before the answer to the one before it";
    // Once the cycle stops, the exchange in progress ends and nothing was queued behind it.
    EXPECT_LE(int(Sorted(Model::Ft847, radio->Commands()).size()) - readsWhenStopped, 2)
        << "frames queued when the cycle stopped";
}

TEST_F(DialFollowTest, ADroppedLinkHoldsNoCyclesBehindTheExchangeInProgress) {
    // A radio shared by rigctld over a link that drops while the follow cycle and the clock
    // both ask for ticks: every read waits out Hamlib's time-out, and CAT off waits only for the
    // exchange in progress and its own closing, not for the cycles asked for meanwhile.
    Rigctld server(1, {QStringLiteral("--vfo")});
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    TcpProxy link(server.Port());
    UsePort(QStringLiteral("1"), link.Address(), QStringLiteral("NET rigctl"));
    auto main = Following(QStringLiteral("FO-29"), TStage::tsUplink);
    ASSERT_TRUE(main->Running());
    const auto* radio = qobject_cast<const THamlib*>(main->Transceivers()->MainTrcv());
    ASSERT_NE(radio, nullptr);
    const hamlib_port_t& port = radio->HamlibRig()->state.rigport;
    const qint64 exchangeMs = qint64(port.timeout) * (1 + std::max(0, int(port.retry)));
    QTimer* clock = Timer(*main, "tmrClock");
    clock->setInterval(500);
    clock->start();
    WaitUntil([] { return false; }, 1000);

    link.SetForwarding(false);
    // Long enough for the cycles to have asked for many more ticks than went out.
    WaitUntil([] { return false; }, int(2 * exchangeMs + 500));
    const qint64 typing = KeyToLetterMs(*main, QLatin1Char('Z'));
    EXPECT_GE(typing, 0);
    EXPECT_LT(typing, 300) << "ms from a key to its letter while the link is down";
    QElapsedTimer off;
    off.start();
    Button(*main, "btnCatOn")->click();
    EXPECT_FALSE(FollowCycle(*main)->isActive());
    ASSERT_TRUE(WaitUntil([&] { return !main->CatBusy(); }, int(3 * exchangeMs + 30000)));
    EXPECT_LE(off.elapsed(), 3 * exchangeMs + 1000)
        << "ms for CAT off; one exchange takes up to " << exchangeMs << " ms";
    main->WaitForRadios();
    EXPECT_FALSE(main->Transceivers()->Active());
    link.SetForwarding(true);
}

TEST_F(DialFollowTest, AFastTurnedDialMovesTheFollowedSideOneWayOnly) {
    // The dial goes up by 50 Hz every 20 ms for 2 s at a fixed range rate: the followed side goes
    // up through a non-inverting transponder and down through an inverting one, never back.
    const struct {
        const char* what;
        Model model;
        bool transceive;
        const char* satellite;
        uint32_t from;
        bool up;
    } cases[] = {
        {"FT-847, FO-29 (inverting)", Model::Ft847, false, "FO-29", 145920000, false},
        {"FT-847, NONINV", Model::Ft847, false, "NONINV", 435120000, true},
        {"IC-9700 with Transceive on, FO-29", Model::Ic9700, true, "FO-29", 145920000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedRadio radio(c.model);
        radio->SetTransceive(c.transceive);
        UseRadio(QStringLiteral("1"), radio,
                 c.model == Model::Ft847 ? QStringLiteral("FT-847") : QStringLiteral("IC-9700"));
        const Vfo tuned = c.model == Model::Ft847 ? Vfo::SatTx : Vfo::Sub;
        radio->SetDial(tuned, c.from);
        auto main = Following(QString::fromLatin1(c.satellite), TStage::tsUplink);
        // The clock ticks as it does in the field.
        QTimer* clock = Timer(*main, "tmrClock");
        clock->setInterval(500);
        clock->start();
        main->WaitForRadios();
        Quiet(radio);
        radio->ClearCommands();

        std::atomic<bool> turning{true};
        std::thread hand([&] {
            for (uint32_t freq = c.from + 50; turning; freq += 50) {
                radio->SetDial(tuned, freq);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        WaitUntil([] { return false; }, 2000);
        turning = false;
        hand.join();
        StopFollowing(*main);
        clock->stop();
        main->WaitForRadios();
        Quiet(radio);

        const QList<uint32_t> followed = Sets(Sorted(c.model, radio->Commands()), true);
        EXPECT_GE(followed.size(), 8) << "the followed side followed the dial between the ticks";
        QStringList back;
        for (int i = 1; i < followed.size(); ++i)
            if (c.up ? followed[i] < followed[i - 1] : followed[i] > followed[i - 1])
                back << QStringLiteral("%1 after %2").arg(followed[i]).arg(followed[i - 1]);
        EXPECT_EQ(back, QStringList()) << "frames that went back";
    }
}

TEST_F(DialFollowTest, AnIcomDialFrameStartsTheArithmeticAtOnce) {
    // CI-V Transceive on: the radio sends the turned band's frequency by itself, for the band it
    // has selected; the follow cycle leaves the tuned band selected. With the clock and the
    // follow cycle stopped, that frame alone brings the followed band's set, computed from it
    // without reading the radio again.
    SimulatedRadio radio(Model::Ic9700);
    radio->SetTransceive(true);
    UseRadio(QStringLiteral("1"), radio, QStringLiteral("IC-9700"));
    radio->SetDial(Vfo::Sub, 145950000);
    auto main = Following(QStringLiteral("FO-29"), TStage::tsUplink);
    WaitUntil([] { return false; }, 300);
    StopFollowing(*main);
    main->WaitForRadios();
    Quiet(radio);
    EXPECT_TRUE(radio->State().SubSelected) << "the tuned band is the selected one";
    const QList<uint32_t> sets = Sets(Sorted(Model::Ic9700, radio->Commands()), true);
    ASSERT_FALSE(sets.isEmpty());
    const uint32_t before = sets.last();
    radio->ClearCommands();

    radio->SetDial(Vfo::Sub, 145953000);
    ASSERT_TRUE(WaitUntil([&] {
        const QList<uint32_t> sets = Sets(Sorted(Model::Ic9700, radio->Commands()), true);
        return !sets.isEmpty() && std::abs(int64_t(sets.last()) - int64_t(before)) > 2500;
    })) << "no set of the downlink after the dial frame";
    main->WaitForRadios();
    Quiet(radio);
    QStringList reads;
    for (const radiosim::LoggedCommand& command : radio->Commands())
        if (command.Bytes.size() >= 6 && uchar(command.Bytes[4]) == 0x03)
            reads << command.Text;
    EXPECT_EQ(reads, QStringList()) << "the dial frame told the frequency: nothing to read";
    EXPECT_EQ(Text(*main, "edtFreq1"), QStringLiteral("145,953,000"));
    EXPECT_EQ(Sets(Sorted(Model::Ic9700, radio->Commands()), true).last(),
              Text(*main, "edtFreq2").remove(QLatin1Char(',')).toUInt());
}

} // namespace
