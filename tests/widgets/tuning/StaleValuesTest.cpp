// Values nothing publishes any more: the window says so on the notice line while CAT is on, shows
// their age on the status line, says when fresh ones come, and tunes on with the last range rate.
#include "TuningFixture.h"

#include "NoticeLine.h"
#include "NoticeLog.h"

#include <QLabel>

namespace {

using radiosim::Model;

class StaleValuesTest : public TuningTest {
protected:
    QString RegistryFile() const {
        return Folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"));
    }
    // The key as a tracking program left it `ago` milliseconds ago.
    void LastWritten(qint64 ago) {
        QFile file(RegistryFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addMSecs(-ago),
                                     QFileDevice::FileModificationTime));
    }
    static QString Age(const TMain& main) {
        const auto* line = main.findChild<QLabel*>(QStringLiteral("lblStatusSatellite"));
        return line ? line->toolTip() : QString();
    }
    QStringList Said() const { return Messages.NoticeTexts(); }
    // Frames a tick sends: the stage reads the uplink and tunes the downlink from it.
    static int TickFrames(TMain& main, SimulatedRadio& radio) {
        radio.TakeCommands();
        main.ClockTick();
        return int(radio.TakeCommands().size());
    }
};

TEST_F(StaleValuesTest, ValuesAnEarlierRunLeftAreShownAsSuchAndSaidOnceAtCatOn) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    Publish(QStringLiteral("FO-29"), QStringLiteral("-4500"));
    LastWritten(3 * 3600 * 1000 + 60 * 1000);
    // To the minute, and with the date when that was yesterday.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3 * 3600 - 60);
    const QString published =
        (written.date() == QDate::currentDate() ? QString()
                                                : written.toString(QStringLiteral("yyyy/MM/dd "))) +
        written.toString(QStringLiteral("HH:mm"));
    auto main = MakeMain();
    Poll(*main);
    ASSERT_EQ(main->Satellite(), QStringLiteral("FO-29"));
    EXPECT_TRUE(Age(*main).endsWith(
        QStringLiteral("published %1, 3 h ago: nothing publishes now").arg(published)))
        << Age(*main);
    EXPECT_TRUE(Messages.Texts().isEmpty()) << Messages.Texts().join("\n");

    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    ASSERT_EQ(Said().size(), 1) << Said().join("\n");
    EXPECT_TRUE(Said().first().contains(
        QStringLiteral("published %1, 3 h ago, before Velmora started").arg(published)))
        << Said().first();
    // Tuning goes on with the range rate left there: the operator decides.
    EXPECT_GE(TickFrames(*main, radio), 2);
    EXPECT_EQ(EngineOf(*main).RangeRate(), -4500);

    // Once: neither the next polls nor CAT off and on again say it again.
    Poll(*main);
    ClickCat(*main);
    ClickCat(*main);
    Poll(*main);
    EXPECT_EQ(Said().size(), 1) << Said().join("\n");

    // A tracking program starts: fresh values are said, and followed.
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4000"));
    ASSERT_EQ(Said().size(), 2) << Said().join("\n");
    EXPECT_TRUE(Said().last().startsWith(QLatin1String("Fresh tracking values again")));
    EXPECT_FALSE(Age(*main).contains(QLatin1String("nothing publishes"))) << Age(*main);
    EXPECT_TRUE(Messages.BoxTexts().isEmpty()) << Messages.BoxTexts().join("\n");
}

TEST_F(StaleValuesTest, ValuesThatStopComingWhileCatIsOnAreSaidAndSoAreFreshOnes) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running());
    EXPECT_TRUE(Said().isEmpty()) << Said().join("\n");

    const struct {
        const char* what;
        qint64 writtenAgo; // the key's last write, before the next poll
        bool stale;        // the status line says nothing publishes
        const char* said;  // the notice that poll adds, or none
    } steps[] = {
        {"rewritten a moment ago, the same values", 0, false, nullptr},
        {"last written 4 s ago: within the bound", 4000, false, nullptr},
        {"last written 10 s ago: stale", 10000, true, "No new tracking values since"},
        {"still not rewritten: said once", 12000, true, nullptr},
        {"rewritten again", 0, false, "Fresh tracking values again"},
        {"and again", 0, false, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype before = Said().size();
        LastWritten(step.writtenAgo);
        Poll(*main);
        EXPECT_EQ(Age(*main).endsWith(QLatin1String(": nothing publishes now")), step.stale)
            << Age(*main);
        if (step.said) {
            ASSERT_EQ(Said().size(), before + 1) << Said().join("\n");
            EXPECT_TRUE(Said().last().startsWith(QLatin1String(step.said))) << Said().last();
            // On the notice line, with its time.
            ASSERT_TRUE(main->Notices().Current().has_value());
            EXPECT_EQ(main->Notices().Current()->Text, Said().last());
        } else {
            EXPECT_EQ(Said().size(), before) << Said().join("\n");
        }
        // Tuning goes on whatever the values' age.
        EXPECT_GE(TickFrames(*main, radio), 2);
        EXPECT_TRUE(main->Running());
    }
    EXPECT_TRUE(Messages.BoxTexts().isEmpty()) << Messages.BoxTexts().join("\n");

    // With CAT off the status line still tells; the notice line waits for CAT on.
    ClickCat(*main);
    const qsizetype before = Said().size();
    LastWritten(60 * 1000);
    Poll(*main);
    EXPECT_TRUE(Age(*main).contains(QLatin1String("1 min ago: nothing publishes now")))
        << Age(*main);
    EXPECT_EQ(Said().size(), before);
    ClickCat(*main);
    ASSERT_EQ(Said().size(), before + 1) << Said().join("\n");
    EXPECT_TRUE(Said().last().startsWith(QLatin1String("No new tracking values since")));
}

} // namespace
