// The status line's words for what the window knows: the satellite and its publisher, the
// tuning figures, the CAT switch.
#include "StatusLine.h"

#include <gtest/gtest.h>

namespace {

// The facts most rows start from, so each row shows only what it changes. Publisher and Cat are
// left at their defaults, which read as "another program" and CAT off.
StatusFacts Tracked() {
    StatusFacts facts;
    facts.ValuesRead = true;
    facts.Satellite = QStringLiteral("FO-29");
    facts.Age = QStringLiteral("published 1 s ago");
    facts.RangeRate = -6733;
    facts.HasPlan = true;
    facts.Radios = QStringLiteral("IC-9700 on /dev/ttyUSB0, satellite mode");
    return facts;
}

// Each row gives a set of facts and the three lines expected from it. The lambdas are called on
// the spot, only to change a few fields of a copy.
TEST(StatusLineTest, SaysWhoPublishesWhatAndWhatCatDoes) {
    const struct {
        const char* what;
        StatusFacts facts;
        const char* satellite;
        const char* tuning;
        const char* cat;
    } cases[] = {
        {"nothing read yet",
         [] {
             // With no values read, the age text alone makes up the satellite line and the tuning
             // line stays empty. Radios is empty as well, which the CAT line reports as no
             // transceiver set up.
             StatusFacts f;
             f.Age = QStringLiteral("No tracking values read yet");
             return f;
         }(),
         "No tracking values read yet", "", "CAT off: no transceiver set up in Option"},
        {"another program, CAT off: no correction is applied", Tracked(),
         "FO-29 · another program · published 1 s ago", "Range rate −6733.0 m/s",
         "CAT off: IC-9700 on /dev/ttyUSB0, satellite mode"},
        {"Follow with its look angles, CAT on",
         [] {
             StatusFacts f = Tracked();
             f.Publisher = QStringLiteral("Follow");
             // Angles are rounded to whole degrees: 359.6 would give 360, which is written as 0,
             // and -2.4 gives −2.
             f.AzimuthDeg = 359.6;
             f.ElevationDeg = -2.4;
             f.Cat = CatState::On;
             // Corrections are given in hertz and shown in kilohertz with three decimals and a
             // sign: -3278 becomes −3.278 and 9790 becomes +9.790.
             f.TxCorrectionHz = -3278;
             f.RxCorrectionHz = 9790;
             return f;
         }(),
         "FO-29 · Follow · Az 0° El −2° · published 1 s ago",
         "Range rate −6733.0 m/s · TX −3.278 kHz / RX +9.790 kHz",
         "CAT on: IC-9700 on /dev/ttyUSB0, satellite mode"},
        {"the tracker, beacon stage: the downlink alone",
         [] {
             StatusFacts f = Tracked();
             f.Publisher = QStringLiteral("velmora-tracker track");
             f.RangeRate = 12.04;
             f.Cat = CatState::On;
             // In the beacon stage the TX part is left out and the line says so. The -17 Hz shows
             // that small values keep their zeros, as −0.017 kHz.
             f.Stage = TStage::tsBeacon;
             f.RxCorrectionHz = -17;
             return f;
         }(),
         "FO-29 · velmora-tracker track · published 1 s ago",
         "Range rate +12.0 m/s · RX −0.017 kHz (beacon)",
         "CAT on: IC-9700 on /dev/ttyUSB0, satellite mode"},
        {"on before the first tick: no figures yet",
         [] {
             StatusFacts f = Tracked();
             f.Cat = CatState::Opening;
             // Corrections are present but must not be shown: while CAT is still switching on,
             // they have not been applied to a radio.
             f.TxCorrectionHz = 1;
             f.RxCorrectionHz = 1;
             return f;
         }(),
         "FO-29 · another program · published 1 s ago", "Range rate −6733.0 m/s",
         "CAT switching on: IC-9700 on /dev/ttyUSB0, satellite mode"},
        {"Option open",
         [] {
             // Pausing changes the CAT line alone and takes the corrections off the tuning line;
             // the range rate stays.
             StatusFacts f = Tracked();
             f.Cat = CatState::PausedOptions;
             return f;
         }(),
         "FO-29 · another program · published 1 s ago", "Range rate −6733.0 m/s",
         "CAT paused while Option is open: IC-9700 on /dev/ttyUSB0, satellite mode"},
        {"radios that did not open",
         [] {
             StatusFacts f = Tracked();
             // An empty name is put into words, while the publisher and the age still follow it. A
             // range rate of zero is written without a sign.
             f.Satellite.clear();
             f.RangeRate = 0;
             f.Cat = CatState::NotTuning;
             return f;
         }(),
         "No satellite published · another program · published 1 s ago", "Range rate 0.0 m/s",
         "CAT on, not tuning: IC-9700 on /dev/ttyUSB0, satellite mode did not open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StatusLines lines = ComposeStatus(c.facts);
        // Compared as UTF-8 text, so the minus in the expected lines has to be the real minus sign
        // "−" and not a hyphen.
        EXPECT_EQ(lines.Satellite.toStdString(), c.satellite);
        EXPECT_EQ(lines.Tuning.toStdString(), c.tuning);
        EXPECT_EQ(lines.Cat.toStdString(), c.cat);
    }
}

// The first argument is the receiving side, the second the optional transmitting side. Satellite
// mode is mentioned only for a radio working alone: beside the FT-2000 the IC-9700 loses the
// words, though its flag is still true.
TEST(StatusLineTest, NamesOneRadioOrTheTwoSides) {
    const CatRadio ic9700{QStringLiteral("IC-9700"), QStringLiteral("/dev/ttyUSB0"), true};
    const CatRadio ft2000{QStringLiteral("FT-2000"), QStringLiteral("/dev/ttyUSB1"), false};
    EXPECT_EQ(CatRadios(ic9700, std::nullopt),
              QStringLiteral("IC-9700 on /dev/ttyUSB0, satellite mode"));
    EXPECT_EQ(CatRadios(ft2000, std::nullopt), QStringLiteral("FT-2000 on /dev/ttyUSB1"));
    EXPECT_EQ(CatRadios(ic9700, ft2000),
              QStringLiteral("RX IC-9700 on /dev/ttyUSB0, TX FT-2000 on /dev/ttyUSB1"));
    // Without a first radio the text is empty even if a second is given, since the second works
    // only beside a first.
    EXPECT_EQ(CatRadios(CatRadio{}, ft2000), QString());
}

} // namespace
