// A notice from a radio (an uplink that a rigctld without --vfo cannot reach, a CTCSS tone the
// radio lacks) is said once, and tuning goes on: the frames queued after the one that failed
// still go out, and the clock keeps ticking.
#include "TuningFixture.h"

#include "Rigctld.h"
#include "SatTransceiver.h"

#include <optional>

namespace {

// What the downlink side of the radio is tuned to, read through the pair while no exchange
// is queued.
QPair<uint32_t, QString> DownlinkOnTheRadio(const TMain& main) {
    int64_t freq = 0;
    QString mode;
    main.Transceivers()->GetDownLinkInfo(freq, mode);
    return {freq, mode};
}

uint32_t ShownDownlink(const TMain& main) {
    return main.findChild<QLineEdit*>(QStringLiteral("edtFreq2"))
        ->text()
        .remove(QLatin1Char(','))
        .toUInt();
}

TEST_F(TuningTest, ARadioNoticeIsSaidOnceAndTuningGoesOn) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    const struct {
        const char* what;
        const char* model;
        bool rigctld; // Hamlib's dummy behind a rigctld started without --vfo, else in process
        const char* satellite;
        TStage stage;
        const char* mode;   // the downlink mode set at CAT on
        const char* notice; // in the one message
    } cases[] = {
        {"rigctld without --vfo, satellite stage: the downlink after the uplink", "NET rigctl",
         true, "FO-29", TStage::tsSatellite, "USB", "the uplink cannot be set"},
        {"rigctld without --vfo, beacon stage: the downlink mode after the uplink mode",
         "NET rigctl", true, "FO-29", TStage::tsBeacon, "USB", "the uplink cannot be set"},
        {"a CTCSS tone the radio does not have", "Dummy", false, "TONE60", TStage::tsSatellite,
         "FM", "no CTCSS tone of 60.0 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Rigctld> server;
        if (c.rigctld) {
            server.emplace(1);
            ASSERT_TRUE(server->Running());
        }
        UsePort(QStringLiteral("1"), server ? server->Address() : QString(),
                QString::fromLatin1(c.model));
        auto main = MakeMain();
        Track(*main, QString::fromLatin1(c.satellite), QStringLiteral("-4500"));
        main->SetStage(c.stage);
        Messages.Clear();

        ClickCat(*main);
        main->ClockTick();
        main->ClockTick();
        ASSERT_EQ(ErrorTexts().size(), 1) << ErrorTexts().join("\n");
        EXPECT_TRUE(ErrorTexts().first().contains(QLatin1String(c.notice))) << ErrorTexts().first();
        EXPECT_TRUE(main->Running());
        EXPECT_TRUE(Button(*main, "btnCatOn")->isChecked());
        EXPECT_TRUE(Timer(*main, "tmrClock")->isActive());
        const uint32_t approaching = ShownDownlink(*main);
        EXPECT_EQ(DownlinkOnTheRadio(*main), qMakePair(approaching, QString::fromLatin1(c.mode)));

        // The satellite turns away; the downlink follows, and nothing is said again.
        Track(*main, QString::fromLatin1(c.satellite), QStringLiteral("4500"));
        main->ClockTick();
        const uint32_t receding = ShownDownlink(*main);
        EXPECT_NE(receding, approaching);
        EXPECT_EQ(DownlinkOnTheRadio(*main).first, receding);
        EXPECT_EQ(ErrorTexts().size(), 1) << ErrorTexts().join("\n");

        ClickCat(*main);
        EXPECT_FALSE(main->Running());
        Messages.Clear();
    }
}

} // namespace

namespace {

// rigctld without --vfo reaches only the radio's current VFO. In a stage that reads or tunes the
// uplink, that is one cause: said once, with the remedy, and not as a radio that does not answer.
TEST_F(TuningTest, AnUplinkRigctldCannotReachIsOneMessageWithTheRemedy) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    const struct {
        const char* what;
        TStage atCatOn;
        TStage stage; // switched to after a tick
    } cases[] = {
        {"Uplink stage: the uplink is read", TStage::tsUplink, TStage::tsUplink},
        {"Downlink stage: the uplink is tuned", TStage::tsDownlink, TStage::tsDownlink},
        {"Uplink stage after the Satellite stage", TStage::tsSatellite, TStage::tsUplink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rigctld server(1);
        ASSERT_TRUE(server.Running());
        UsePort(QStringLiteral("1"), server.Address(), QStringLiteral("NET rigctl"));
        auto main = MakeMain();
        Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
        main->SetStage(c.atCatOn);
        Messages.Clear();

        ClickCat(*main);
        main->ClockTick();
        main->SetStage(c.stage);
        for (int tick = 0; tick < 3; ++tick)
            main->ClockTick();
        EXPECT_EQ(Messages.Texts().size(), 1) << Messages.Texts().join("\n");
        const QString said = Messages.Texts().value(0);
        EXPECT_TRUE(said.contains(QLatin1String("serves the current VFO only"))) << said;
        EXPECT_TRUE(said.contains(QLatin1String("--vfo"))) << said;
        EXPECT_TRUE(said.contains(QLatin1String("Satellite stage"))) << said;
        EXPECT_TRUE(Messages.Messages().value(0).OnNoticeLine);
        EXPECT_TRUE(main->Running());

        ClickCat(*main);
        EXPECT_FALSE(main->Running());
        Messages.Clear();
    }
}

} // namespace
