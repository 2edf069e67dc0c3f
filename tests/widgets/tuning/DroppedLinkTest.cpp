// A radio shared by rigctld over a network link that drops: the window stays in the operator's
// hands, and opening or closing the connection waits for the exchanges that matter, bounded by
// Hamlib's time-out, not for everything the clock has queued.
#include "TuningFixture.h"

#include "Hamlib.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "TcpProxy.h"

namespace {

class DroppedLinkTest : public TuningTest {
protected:
    // rigctld with --vfo (one radio working both sides) behind a link that can drop.
    Rigctld Server{1, {QStringLiteral("--vfo")}};
    std::unique_ptr<TcpProxy> Link;

    void SetUp() override {
        ASSERT_TRUE(Server.Running());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                                Folder.File(QStringLiteral("Transceiver.xml"))));
        Link = std::make_unique<TcpProxy>(Server.Port());
        UsePort(QStringLiteral("1"), Link->Address(), QStringLiteral("NET rigctl"));
    }

    // Types letters into the contact box over `ms` milliseconds; the slowest answer.
    static qint64 TypeFor(TMain& main, int ms) {
        QElapsedTimer clock;
        clock.start();
        qint64 slowest = 0;
        for (int i = 0; clock.elapsed() < ms; ++i) {
            const qint64 answer = KeyToLetterMs(main, QLatin1Char('A' + i % 26));
            if (answer < 0)
                return answer;
            slowest = std::max(slowest, answer);
            WaitUntil([] { return false; }, 400);
        }
        return slowest;
    }
};

TEST_F(DroppedLinkTest, CatOffAfterThirtySecondsOfADroppedLinkWaitsOnlyForItsOwnExchanges) {
    // The stages that read no radio: each tick only sets.
    const struct {
        const char* satellite;
        TStage stage;
    } cases[] = {{"FO-29", TStage::tsBeacon}, {"SO-50", TStage::tsSatellite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.satellite);
        auto main = MakeMain();
        Track(*main, QString::fromLatin1(c.satellite), QStringLiteral("-4500"));
        main->SetStage(c.stage);
        ClickCat(*main);
        ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
        ASSERT_EQ(main->Stage(), c.stage);
        // One exchange may take Hamlib's time-out for each of its tries.
        const auto* radio = qobject_cast<const THamlib*>(main->Transceivers()->MainTrcv());
        ASSERT_NE(radio, nullptr);
        const hamlib_port_t& port = radio->HamlibRig()->state.rigport;
        const qint64 exchangeMs = qint64(port.timeout) * (1 + std::max(0, int(port.retry)));

        QTimer* clock = Timer(*main, "tmrClock");
        clock->setInterval(500);
        clock->start();
        WaitUntil([] { return false; }, 1200);
        Link->SetForwarding(false);
        const qint64 slowest = TypeFor(*main, 30000);
        EXPECT_GE(slowest, 0) << "a letter never showed";
        EXPECT_LT(slowest, 300) << "ms from a key to its letter in the box";

        // The exchange in progress, then satellite mode off and Hamlib's close.
        QElapsedTimer off;
        off.start();
        Button(*main, "btnCatOn")->click();
        EXPECT_FALSE(main->Running());
        EXPECT_FALSE(clock->isActive());
        EXPECT_FALSE(Button(*main, "btnCatOn")->isEnabled()) << "CAT On while the pair closes";
        const qint64 typing = KeyToLetterMs(*main, QLatin1Char('Z'));
        EXPECT_GE(typing, 0);
        EXPECT_LT(typing, 300) << "ms from a key to its letter while the pair closes";
        ASSERT_TRUE(WaitUntil([&] { return !main->CatBusy(); }, int(3 * exchangeMs + 30000)));
        EXPECT_LE(off.elapsed(), 3 * exchangeMs + 1000)
            << "ms for CAT off; one exchange takes up to " << exchangeMs << " ms";
        EXPECT_TRUE(Button(*main, "btnCatOn")->isEnabled());
        main->WaitForRadios();
        EXPECT_FALSE(main->Transceivers()->Active());

        Link->SetForwarding(true);
        Messages.Clear();
    }
}

TEST_F(DroppedLinkTest, CatOnOverADroppedLinkOpensOnTheRadioThreadAndReportsTheFailure) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    Link->SetForwarding(false);

    QElapsedTimer click;
    click.start();
    Button(*main, "btnCatOn")->click();
    EXPECT_LT(click.elapsed(), 1000) << "ms for the click to return";
    EXPECT_TRUE(main->CatBusy());
    EXPECT_FALSE(Button(*main, "btnCatOn")->isEnabled()) << "CAT On while the pair opens";
    for (const QChar letter : QStringLiteral("JA1")) {
        const qint64 ms = KeyToLetterMs(*main, letter);
        EXPECT_GE(ms, 0);
        EXPECT_LT(ms, 300) << "ms from a key to its letter while the pair opens";
    }

    // Hamlib gives up; the failure is reported as any open failure is, and CAT stays on with
    // the clock stopped until the next click.
    ASSERT_TRUE(WaitUntil([&] { return !main->CatBusy(); }, 120000));
    EXPECT_TRUE(Button(*main, "btnCatOn")->isEnabled());
    ASSERT_EQ(ErrorTexts().size(), 1);
    EXPECT_TRUE(ErrorTexts().first().startsWith(QLatin1String("Comm Port ---- Open ERROR ")))
        << ErrorTexts().first();
    EXPECT_TRUE(ErrorTexts().first().contains(Link->Address())) << ErrorTexts().first();
    EXPECT_TRUE(main->Running());
    EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());

    ClickCat(*main);
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(main->Transceivers()->Active());
}

} // namespace
