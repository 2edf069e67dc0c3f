// Nothing the window says holds up tuning. A real message box runs its own event loop until the
// operator closes it; the recorder here holds each box for three seconds the same way, and the
// simulated radio counts the frames it receives meanwhile. What a radio says while CAT is on
// goes to the notice line instead of a box; the boxes that remain (an address the radio cannot
// take, a tracking value of the wrong type) come with tuning going on behind them.
#include "TuningFixture.h"

#include "NoticeLog.h"
#include "RadioControl.h"

#include <QMenu>
#include <QSaveFile>
#include <QTime>
#include <QToolButton>
#include <functional>

namespace {

using radiosim::Model;

constexpr int HoldMs = 3000;

TEST_F(TuningTest, NoBoxOrNoticeHoldsUpTheRadios) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    const QString registry = Folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"));
    const auto publishWrongType = [&] {
        QSaveFile file(registry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
                   "\"Satellite\"=\"FO-29\"\r\n\"RangeRate\"=dword:00000001\r\n");
        ASSERT_TRUE(file.commit());
    };
    const struct {
        const char* what;
        Model model;           // transceiver 1, the downlink radio, which counts the frames
        const char* address;   // its CI-V address as the settings give it, or none
        bool dummyUplink;      // Hamlib's dummy as transceiver 2, the uplink radio
        const char* satellite; // tuned in the Downlink stage: each tick reads transceiver 1
        const char* control;   // what the radio does once tuning runs, or none
        bool wrongType;        // the tracking program's range rate becomes a DWORD
        const char* said;      // in the one message
        bool box;              // a box (held) rather than a notice
        int frames; // at least, meanwhile: ticks every 200 ms read the radio (a silent one in
                    // 550 ms), and an ICOM is sent two frames a reading
    } cases[] = {
        {"a radio that stops answering", Model::Ft847, nullptr, false, "FO-29", "silent", false,
         "The downlink radio does not answer", false, 3},
        {"a radio that answers garbage", Model::Ft847, nullptr, false, "FO-29", "malformed", false,
         "Malformed frequency from the transceiver", false, 8},
        {"a CTCSS tone the uplink radio does not have", Model::Ft847, nullptr, true, "LINTONE",
         nullptr, false, "no CTCSS tone of 60.0 Hz", false, 8},
        {"an ICOM address of three digits", Model::Ic9700, "123", false, "FO-29", nullptr, false,
         "Addressは、2桁以内で指定してください", true, 15},
        {"a range rate that is not a string", Model::Ft847, nullptr, false, "FO-29", nullptr, true,
         "is not a string", true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Messages.Clear();
        Messages.HoldFor(0);
        SimulatedRadio radio(c.model);
        UseRadio(QStringLiteral("1"), radio,
                 c.model == Model::Ic9700 ? QStringLiteral("IC-9700") : QStringLiteral("FT-847"));
        WriteSettings(
            QStringLiteral("/Transceiver/Transceiver1"),
            {{QStringLiteral("Address"), c.address ? QString::fromUtf8(c.address) : QString()}});
        if (c.dummyUplink)
            UsePort(QStringLiteral("2"), QString(), QStringLiteral("Dummy"));
        else
            WriteSettings(QStringLiteral("/Transceiver/Transceiver2"),
                          {{QStringLiteral("Enable"), QStringLiteral("0")}});
        auto main = MakeMain();
        Track(*main, QString::fromLatin1(c.satellite), QStringLiteral("-4500"));
        main->SetStage(TStage::tsDownlink);
        // The tracking program goes on rewriting its key, as one does once a second: the values
        // stay fresh however long the row takes.
        QTimer publishing;
        QObject::connect(&publishing, &QTimer::timeout, [&] {
            QFile file(registry);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        });
        publishing.start(500);
        Timer(*main, "tmrClock")->setInterval(200);

        // Frames since the box opened, or since the notice was said.
        qsizetype framesAtMessage = -1;
        Messages.HoldFor(HoldMs);
        Messages.WhileShown = [&](const MessageRequest&) {
            framesAtMessage = radio->CommandTexts().size();
        };
        Button(*main, "btnCatOn")->click();
        ASSERT_TRUE(WaitUntil([&] { return main->Running() && !main->CatBusy(); }, 20000));
        if (c.control) {
            radiosim::RadioControl control(radio.Radio());
            ASSERT_EQ(control.Apply(QString::fromLatin1(c.control)), QString());
        }
        if (c.wrongType)
            publishWrongType();
        const auto said = [&] {
            for (const MessageRequest& m : Messages.Messages())
                if (m.Text.contains(QString::fromUtf8(c.said)))
                    return true;
            return false;
        };
        ASSERT_TRUE(WaitUntil(said, 20000)) << Messages.Texts().join("\n");
        // A notice holds nothing: the frames of the next three seconds, as a box is held.
        if (Messages.BoxesClosed() == 0) {
            framesAtMessage = radio->CommandTexts().size();
            WaitUntil([] { return false; }, HoldMs);
        }
        const qsizetype meanwhile = radio->CommandTexts().size() - framesAtMessage;
        Messages.HoldFor(0);

        EXPECT_GE(meanwhile, c.frames) << "frames the radio received in " << HoldMs << " ms";
        EXPECT_EQ(Messages.Messages().size(), 1) << Messages.Texts().join("\n");
        EXPECT_EQ(Messages.Messages().first().OnNoticeLine, !c.box);
        if (!c.box) {
            const std::optional<NoticeItem>& shown = main->Notices().Current();
            EXPECT_TRUE(shown && shown->Text.contains(QString::fromUtf8(c.said)));
            // The line shows it with the time it was said.
            const QString line = Control<QToolButton>(*main, "btnNotice")->toolTip();
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.said))) << line;
            EXPECT_TRUE(QTime::fromString(line.left(8), QStringLiteral("HH:mm:ss")).isValid())
                << line;
        }
        EXPECT_TRUE(main->Running());

        Messages.WhileShown = nullptr;
        Publish(QStringLiteral("FO-29"), QStringLiteral("-4500"));
        ClickCat(*main);
        EXPECT_FALSE(main->Running());
    }
}

} // namespace

TEST_F(TuningTest, TheNoticeLineKeepsANoticeUntilTheNextOrDismissedAndListsTheLastTen) {
    auto main = MakeMain();
    main->show();
    auto* line = Control<QToolButton>(*main, "btnNotice");
    auto* dismiss = Control<QToolButton>(*main, "btnDismissNotice");
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_FALSE(dismiss->isVisible());

    for (int i = 1; i <= 12; ++i)
        main->SayNotice(QStringLiteral("notice %1").arg(i), MsgIcon::Warning);
    EXPECT_TRUE(line->toolTip().endsWith(QLatin1String(" notice 12"))) << line->toolTip();
    EXPECT_TRUE(dismiss->isVisible());
    // Said on the line, and heard by the message service as notices, not boxes.
    EXPECT_EQ(Messages.NoticeTexts().size(), 12);
    EXPECT_TRUE(Messages.BoxTexts().isEmpty());

    // A click lists the last ten, newest first, each with its time.
    line->click();
    auto* list = Control<QMenu>(*main, "mnuNotices");
    ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));
    const QList<QAction*> items = list->actions();
    ASSERT_EQ(items.size(), 10);
    EXPECT_TRUE(items.first()->toolTip().endsWith(QLatin1String(" notice 12")));
    EXPECT_TRUE(items.last()->toolTip().endsWith(QLatin1String(" notice 3")));
    list->hide();

    dismiss->click();
    EXPECT_FALSE(main->Notices().Current().has_value());
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_FALSE(dismiss->isVisible());
    // The list still holds them.
    EXPECT_EQ(main->Notices().Recent().size(), 10);
    EXPECT_TRUE(line->isEnabled());
}
