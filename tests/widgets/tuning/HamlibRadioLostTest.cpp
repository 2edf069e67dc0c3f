// A radio shared by rigctld that goes away mid-pass, as the operator sees it in the window.
#include "TuningFixture.h"

#include "Rigctld.h"
#include "SatTransceiver.h"

#include <QKeyEvent>
#include <QProcess>

namespace {

TEST_F(TuningTest, RigctldKilledMidPassIsReportedOnceAndLeavesTheWindowInHand) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    // --vfo: rigctld takes the VFO with each command, so one radio works both sides.
    Rigctld server(1, {QStringLiteral("--vfo")});
    ASSERT_TRUE(server.Running());
    UsePort(QStringLiteral("1"), server.Address(), QStringLiteral("NET rigctl"));
    WriteSettings(QStringLiteral("/Transceiver/Transceiver1"),
                  {{QStringLiteral("Maker"), QStringLiteral("Hamlib")}});

    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
    int ticks = 0;
    QTimer* clock = Timer(*main, "tmrClock");
    QObject::connect(clock, &QTimer::timeout, [&] { ++ticks; });
    clock->setInterval(300);
    clock->start();

    // The worked example reaches the dummy behind rigctld: the uplink centre on the sub VFO,
    // the downlink the window shows on the main one.
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 2; }));
    main->WaitForRadios();
    const QString shownDownlink = Text(*main, "edtFreq2").remove(QLatin1Char(','));
    EXPECT_EQ(AskRigctld(server, {"-o", "f", "Main", "f", "Sub", "u", "Main", "SATMODE"}),
              (QStringList{shownDownlink, QStringLiteral("145950000"), QStringLiteral("1")}));
    ASSERT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join("\n");

    // Gone between two ticks, the radio is first missed by a reading, which Velmora keeps
    // retrying. (Gone between a tick's reading and its tuning, a command fails instead: that is
    // reported once as Hamlib's error, and the clock goes on trying.)
    clock->stop();
    main->WaitForRadios();
    server.Kill();
    clock->start();
    ASSERT_TRUE(WaitUntil([&] { return !Messages.Messages().isEmpty(); }, 30000));
    const int ticksAtReport = ticks;

    // Keys typed into the contact box show at once while the ticks go on failing behind.
    qint64 slowest = 0;
    for (const QChar letter : QStringLiteral("JA1ABC")) {
        const qint64 ms = KeyToLetterMs(*main, letter);
        ASSERT_GE(ms, 0) << "the letter " << QString(letter) << " never showed";
        slowest = std::max(slowest, ms);
        WaitUntil([] { return false; }, 150); // spread the keys over the ticks
    }
    EXPECT_LT(slowest, 300) << "ms from a key to its letter in the box";
    ASSERT_TRUE(WaitUntil([&] { return ticks >= ticksAtReport + 4; }, 30000));
    main->WaitForRadios();
    const QStringList told{
        QStringLiteral("The uplink radio does not answer. Check that it is switched on, its "
                       "cable and its CAT settings; Velmora keeps trying.")};
    EXPECT_EQ(Messages.Texts(), told);

    // CAT off releases the switch and stops the clock, without a second report.
    QElapsedTimer off;
    off.start();
    ClickCat(*main);
    EXPECT_LT(off.elapsed(), 10000) << "ms for CAT off"; // generous: bounded, not fast
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_FALSE(clock->isActive());
    main->WaitForRadios();
    EXPECT_FALSE(main->Transceivers()->Active());
    EXPECT_EQ(Messages.Texts(), told);
}

} // namespace
