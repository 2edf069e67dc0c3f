// The window stays in the operator's hands while a radio keeps it waiting: the exchanges run
// on the radio thread.
#include "TuningFixture.h"

#include "SatTransceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace {

using radiosim::Model;

TEST_F(TuningTest, SilentRadioDoesNotHoldUpTheWindow) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");

    // Every status read now waits out its time-out (about 550 ms); the clock ticks on.
    radio->SetReplyBehaviour(radiosim::ReplyBehaviour::Silent);
    const auto framesBefore = radio->CommandTexts().size();
    Timer(*main, "tmrClock")->setInterval(500);
    Timer(*main, "tmrClock")->start();
    // A status read has gone out and waits for its answer.
    ASSERT_TRUE(WaitUntil([&] { return radio->CommandTexts().size() > framesBefore; }));

    // Keys typed into the contact box show at once, tick after tick. A window that waited
    // for the radio would take up to a whole time-out for some of them.
    QLineEdit* qso = Edit(*main, "edtQso");
    const QString typed = QStringLiteral("JA1ABC");
    qint64 slowest = 0;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar letter = typed.at(i);
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::postEvent(
            qso, new QKeyEvent(QEvent::KeyPress, letter.unicode(), Qt::NoModifier, letter));
        ASSERT_TRUE(WaitUntil([&] { return qso->text() == typed.left(i + 1); })) << qso->text();
        slowest = std::max(slowest, clock.elapsed());
        // Spread the keys over the ticks.
        WaitUntil([&] { return clock.elapsed() > 120 + slowest; }, 1000);
    }
    // The goal is 100 ms; the bound is generous for a loaded machine and still well under the
    // read time-out.
    EXPECT_LT(slowest, 300) << "ms from a key to its letter in the box";
    // And the operator hears about the silent radio, once.
    EXPECT_TRUE(WaitUntil([&] { return !Messages.Texts().isEmpty(); }));
    EXPECT_EQ(Messages.Texts(),
              QStringList{
                  QStringLiteral("The uplink radio does not answer. Check that it is switched on, "
                                 "its cable and its CAT settings; Velmora keeps trying.")});
}

TEST_F(TuningTest, CatOffWhileARadioIsBeingReadClosesAfterTheRead) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
    radio.TakeCommands(8);

    radio->SetReplyBehaviour(radiosim::ReplyBehaviour::Silent);
    Timer(*main, "tmrClock")->setInterval(500);
    Timer(*main, "tmrClock")->start();
    ASSERT_TRUE(WaitUntil([&] { return !radio->CommandTexts().isEmpty(); }));

    // The read in progress runs out first; then satellite mode off and CAT off, and nothing
    // of the old connection after them, however late its answer.
    ClickCat(*main);
    EXPECT_FALSE(main->Running());
    EXPECT_FALSE(main->Transceivers()->Active());
    WaitUntil([] { return false; }, 800);
    const QStringList frames = radio.TakeCommands();
    ASSERT_GE(frames.size(), 3);
    EXPECT_EQ(frames.first(), QStringLiteral("00 00 00 00 23"));
    EXPECT_EQ(frames.mid(frames.size() - 2),
              (QStringList{QStringLiteral("00 00 00 00 8E"), QStringLiteral("00 00 00 00 80")}));
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
}

} // namespace
