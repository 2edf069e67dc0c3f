// A message box shown while the pair opens runs the message loop, in which the tracking link
// may change or lose the satellite. CAT on must then end in one consistent state: the
// connection up and ticking, or off with the buttons saying so.
#include "TuningFixture.h"

#include "SatTransceiver.h"

namespace {

TEST_F(TuningTest, SatelliteEventDuringTheOpensBoxLeavesOneConsistentState) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SHIPPED_CATALOGUE),
                            Folder.File(QStringLiteral("Transceiver.xml"))));
    const QString addressNotice = QStringLiteral("Addressは、2桁以内で指定してください");
    const struct {
        const char* what;
        const char* arriving; // tracked while the notice is shown
        bool catAllowed;      // afterwards
        bool pairOpen;        // afterwards
    } cases[] = {
        // The new satellite closes the connection; CAT on is offered for it.
        {"a satellite change", "NONINV", true, false},
        // An unusable satellite stops the clock and locks CAT; the pair waits for the next one.
        {"a tracking error", "BROKEN", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hamlib's dummy, with an address of three digits: the driver says so while it opens.
        UsePort(QStringLiteral("1"), QString(), QStringLiteral("Dummy"));
        WriteSettings(QStringLiteral("/Transceiver/Transceiver1"),
                      {{QStringLiteral("Address"), QStringLiteral("ABC")}});
        auto main = MakeMain();
        Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
        bool tracked = false;
        Messages.WhileShown = [&](const MessageRequest& shown) {
            if (tracked || shown.Text != addressNotice)
                return;
            tracked = true;
            Track(*main, QString::fromLatin1(c.arriving), QStringLiteral("-4500"));
        };
        ClickCat(*main);
        Messages.WhileShown = nullptr;
        ASSERT_TRUE(tracked) << Messages.Texts().join("\n");

        EXPECT_FALSE(main->Running());
        EXPECT_FALSE(Button(*main, "btnCatOn")->isChecked());
        EXPECT_FALSE(Timer(*main, "tmrClock")->isActive());
        EXPECT_EQ(Button(*main, "btnCatOn")->isEnabled(), c.catAllowed);
        EXPECT_EQ(main->Transceivers()->Active(), c.pairOpen);
        Messages.Clear();
    }
}

} // namespace
