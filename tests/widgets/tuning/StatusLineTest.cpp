// The main window says what it is doing: the status line under the notice line, the lamp
// beside the CAT switch, and Option while CAT is on bringing CAT back on by itself.
#include "TuningFixture.h"

#include "CatLamp.h"
#include "DopplerShift.h"
#include "NoticeLog.h"
#include "UOptions.h"
#include "uFrmTrcv.h"

#include <QApplication>
#include <QPushButton>

namespace {

using radiosim::Model;

// Frames are compared as the text TakeCommands returns. The Option test reads CatOn as the sign of
// a fresh open: it must be missing after Cancel and come first, followed by SatelliteOn, on a
// newly chosen radio.
const QString CatOn = QStringLiteral("00 00 00 00 00");
const QString SatelliteOn = QStringLiteral("00 00 00 00 4E");

class StatusLineTest : public TuningTest {
protected:
    // The values as a publisher writes them, with its "Publisher" when it names one.
    void PublishBy(const QString& publisher, const QString& satellite, const QString& rate) {
        // The text holds the whole key, so a value left out here is gone for the next poll. Both
        // placeholders are filled by one arg call, which does not look for markers inside the
        // inserted texts.
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
                                      "\"Satellite\"=\"%1\"\r\n\"RangeRate\"=\"%2\"\r\n")
                           .arg(satellite, rate);
        // An empty name leaves the value out altogether instead of writing an empty string; this
        // is how the publisher table gets its "another program" row.
        if (!publisher.isEmpty())
            text += QStringLiteral("\"Publisher\"=\"%1\"\r\n").arg(publisher);
        Folder.Write(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"), text.toUtf8());
    }
    static CatLamp* Lamp(const TMain& main) { return Control<CatLamp>(main, "shpCatLamp"); }
    // Option as the operator uses it: `choose` runs in the open dialog, then OK or 取消し.
    template <class Choose> void InOptions(TMain& main, bool ok, Choose choose) {
        bool seen = false;
        // Queued before the action is triggered, because a modal dialog runs its own event loop
        // and code after the trigger would come too late to reach it. The lambda refers to the
        // locals and parameters of this call, so it has to run before InOptions returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            // Runs with the dialog still open, so `choose` can look at the paused main window as
            // well as change settings; the click afterwards closes the dialog.
            choose(*dialog);
            dialog
                ->findChild<QPushButton*>(ok ? QStringLiteral("btnOk")
                                             : QStringLiteral("btnCancel"))
                ->click();
        });
        main.findChild<QAction*>(QStringLiteral("mnuOption"))->trigger();
        Settle(main);
        // A failed assertion in the lambda leaves only the lambda, so this flag is what shows that
        // the dialog was reached and `choose` was called.
        EXPECT_TRUE(seen);
    }
};

TEST_F(StatusLineTest, SaysWhoPublishesTheSatelliteAndWhatCatDrives) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    EXPECT_EQ(main->Status().Satellite, QStringLiteral("No tracking values read yet"));
    // Kept for the whole test: the same text must stand before the first poll, after each
    // publisher and again once CAT has been switched on and off.
    const QString off = QStringLiteral("CAT off: FT-847 on ") + radio.Path();
    EXPECT_EQ(main->Status().Cat, off);

    const struct {
        const char* publisher; // as the key holds it
        const char* shown;
    } publishers[] = {{"Follow", "Follow"},
                      {"velmora-tracker track", "velmora-tracker track"},
                      {"", "another program"}};
    for (const auto& p : publishers) {
        SCOPED_TRACE(p.shown);
        PublishBy(QString::fromLatin1(p.publisher), QStringLiteral("FO-29"),
                  QStringLiteral("-4500"));
        Poll(*main);
        // One copy for the checks below, so they judge the same moment.
        const StatusLines lines = main->Status();
        // Only the start is compared, since the time of publishing that follows differs from run
        // to run.
        EXPECT_TRUE(lines.Satellite.startsWith(
            QStringLiteral("FO-29 · %1 · published ").arg(QLatin1String(p.shown))))
            << lines.Satellite;
        // CAT off: no correction is applied, none is shown.
        EXPECT_EQ(lines.Tuning, QStringLiteral("Range rate −4500.0 m/s"));
        EXPECT_EQ(lines.Cat, off);
        EXPECT_EQ(main->CatShown(), CatState::Off);
        EXPECT_FALSE(Lamp(*main)->Lit());
    }
    // No look angles: only Velmora's own Follow knows them.
    EXPECT_FALSE(main->Status().Satellite.contains(QLatin1String("Az ")));
    // A "Publisher" that is not a string is ignored, never a fault of the poll.
    Folder.Write(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"),
                 "Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Satellite\"=\"FO-29\"\r\n"
                 "\"RangeRate\"=\"-4400\"\r\n\"Publisher\"=dword:00000001\r\n");
    Poll(*main);
    EXPECT_TRUE(main->Status().Satellite.startsWith(QStringLiteral("FO-29 · another program")))
        << main->Status().Satellite;
    // The new rate proves that the poll took the other values although the publisher was unusable:
    // "-4400" is shown with one decimal and a typographic minus.
    EXPECT_EQ(main->Status().Tuning, QStringLiteral("Range rate −4400.0 m/s"));
    EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join("\n");

    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    main->ClockTick();
    EXPECT_EQ(main->Status().Cat,
              QStringLiteral("CAT on: FT-847 on %1, satellite mode").arg(radio.Path()));
    EXPECT_EQ(main->CatShown(), CatState::On);
    EXPECT_TRUE(Lamp(*main)->Lit());
    EXPECT_EQ(Lamp(*main)->Colour(), QColor(0x1E, 0xB4, 0x3C));

    ClickCat(*main);
    EXPECT_EQ(main->Status().Cat, off);
    EXPECT_EQ(main->CatShown(), CatState::Off);
}

TEST_F(StatusLineTest, DopplerFiguresAreTheEnginesOwnOnEachSide) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-6733"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    // Before the first tick of this connection there is nothing applied to show.
    for (TStage stage : {TStage::tsUplink, TStage::tsSatellite, TStage::tsBeacon}) {
        SCOPED_TRACE(int(stage));
        // CAT stays on while the stage changes, so each pass needs its own tick before the figures
        // are read.
        Button(*main, stage == TStage::tsBeacon      ? "btnBeacon"
                      : stage == TStage::tsSatellite ? "btnSatellite"
                                                     : "btnUplink")
            ->click();
        Settle(*main);
        main->ClockTick();
        const TuningEngine& engine = EngineOf(*main);
        // With a zero shift the sign checks below would mean nothing.
        ASSERT_NE(engine.DownlinkDoppler(), 0);
        // U+2212, the minus sign the window's texts use, not the ASCII hyphen of the published
        // rate.
        const QChar minus(0x2212);
        // The downlink figure is shown with its sign turned, the uplink figure as the engine holds
        // it. Here both are negative: a downlink value of -9000 goes in as 9000 and reads as RX
        // plus, while the uplink reads as TX minus.
        const QString rx =
            QStringLiteral("RX ") + CorrectionKhzText(-int64_t(engine.DownlinkDoppler()), minus);
        const QString tuning = main->Status().Tuning;
        // The beacon stage shows no uplink, so its line has no TX part and the TX checks below are
        // skipped.
        if (stage == TStage::tsBeacon) {
            EXPECT_EQ(tuning, QStringLiteral("Range rate −6733.0 m/s · ") + rx +
                                  QStringLiteral(" (beacon)"));
            continue;
        }
        EXPECT_EQ(tuning, QStringLiteral("Range rate −6733.0 m/s · TX ") +
                              CorrectionKhzText(engine.UplinkDoppler(), minus) +
                              QStringLiteral(" / ") + rx);
        // Approaching: the uplink is sent lower, the downlink heard higher.
        EXPECT_TRUE(tuning.contains(QStringLiteral("TX −"))) << tuning;
        EXPECT_TRUE(tuning.contains(QStringLiteral("RX +"))) << tuning;
    }
}

TEST_F(StatusLineTest, CatComesBackOnAfterOptionAndTheRadioGetsTheNewSettings) {
    // Put in place before the window is made. QFile::copy does not overwrite, so the assertion
    // also fails if a file of that name is already there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    SimulatedRadio first(Model::Ft847);
    SimulatedRadio second(Model::Ft847);
    UseRadio(QStringLiteral("1"), first);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    // Drops the frames of the first open; otherwise their CatOn would be taken for a new one after
    // Cancel.
    first.TakeCommands();

    // 取消し: tuning resumes on the radio as it is, without a new open.
    InOptions(*main, false, [&](TOptions&) {
        EXPECT_FALSE(Button(*main, "btnCatOn")->isChecked()) << "the switch shows off";
        EXPECT_EQ(main->CatShown(), CatState::PausedOptions);
        EXPECT_FALSE(Lamp(*main)->Lit());
        // With the clock stopped, no timed tick can tune the radio while its settings are being
        // edited.
        EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
    });
    EXPECT_TRUE(main->Running());
    EXPECT_TRUE(Button(*main, "btnCatOn")->isChecked());
    EXPECT_TRUE(Timer(*main, "tmrClock")->isActive());
    EXPECT_EQ(main->CatShown(), CatState::On);
    // Taking the frames also empties the list, so the check after the next tick sees what that
    // tick sent.
    EXPECT_FALSE(first.TakeCommands().contains(CatOn));
    // Checked first because the lines below dereference the optional.
    ASSERT_TRUE(main->Notices().Current().has_value());
    EXPECT_TRUE(main->Notices().Current()->Text.startsWith(
        QLatin1String("CAT is on again after Option: FT-847 on ")))
        << main->Notices().Current()->Text;
    main->ClockTick();
    EXPECT_FALSE(first.TakeCommands().isEmpty()) << "ticks go on";

    // OK with the other radio: the first is closed, the second opened, and tuned.
    InOptions(*main, true, [&](TOptions& dialog) {
        dialog.FrmTrcv1()->cmbPort()->setCurrentText(second.Path());
    });
    EXPECT_TRUE(main->Running());
    EXPECT_TRUE(Button(*main, "btnCatOn")->isChecked());
    // Only the first two frames and their order are fixed; what tuning sends after them is left
    // open. A shorter list simply compares unequal.
    EXPECT_EQ(second.TakeCommands(8).mid(0, 2), (QStringList{CatOn, SatelliteOn}));
    EXPECT_EQ(main->Status().Cat,
              QStringLiteral("CAT on: FT-847 on %1, satellite mode").arg(second.Path()));
    main->ClockTick();
    EXPECT_FALSE(second.TakeCommands().isEmpty());
    EXPECT_TRUE(main->Notices().Current()->Text.contains(second.Path()))
        << main->Notices().Current()->Text;
    // Notices are expected after Option, so only the message boxes have to stay empty.
    EXPECT_TRUE(Messages.BoxTexts().isEmpty()) << Messages.BoxTexts().join("\n");
}

TEST_F(StatusLineTest, CatOffStaysOffAfterOption) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    // OK without a change: accepting the dialog must not switch CAT on by itself.
    InOptions(*main, true, [](TOptions&) {});
    EXPECT_FALSE(main->Running());
    // Nothing was taken earlier in this test, so this covers the start of the window and the
    // tracking as well as Option.
    EXPECT_TRUE(radio.TakeCommands().isEmpty());
    // Off, not PausedOptions: the pause applies only when CAT was on as the dialog opened.
    EXPECT_EQ(main->CatShown(), CatState::Off);
}

} // namespace
