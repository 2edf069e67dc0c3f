// A radio's converter: the frequency the radio tunes for the satellite's and back, on both sides
// of the LO, the limits of what a driver can be sent, the sideband turned over, and the LO as
// Option and the settings write it.

#include "FrequencyConverter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Tables of inputs and expected results drive the converter through its three jobs: frequency
// arithmetic, mode names, and the text of the LO. Each frequency row goes from the satellite to
// the radio and back. The range check is separate from that arithmetic, so a result the radio
// cannot tune is still computed exactly and then refused by FitsRadio. Modes also go both ways,
// and the LO's text is parsed, written and parsed again.
constexpr ConverterSide Below = ConverterSide::SatelliteMinusLo;
// Here the radio's frequency is the LO minus the satellite's, so one rises as the other falls;
// that reversal is why this side also swaps sidebands.
constexpr ConverterSide Above = ConverterSide::LoMinusSatellite;

// With the LO 12.34 kHz high, 10,489,750,000 - 9,750,012,340 gives 739,737,660 Hz, and adding the
// LO gives the satellite's frequency back to the hertz.
TEST(FrequencyConverter, TunesTheRadioOnEitherSideOfTheLoAndReadsItBack) {
    const struct {
        const char* what;
        FrequencyConverter converter;
        int64_t satellite, radio;
        // Judged on the radio's frequency, not the satellite's: 0 to 4,294,967,295 Hz, both ends
        // included. 5,294,967,295 less an LO of 1,000,000,000 is just inside, and one hertz more
        // is out.
        bool fits;
    } cases[] = {
        {"no converter", {}, 435850000, 435850000, true},
        {"no converter, QO-100's downlink beyond 32 bits", {}, 10489750000, 10489750000, false},
        {"LNB 9,750 MHz: QO-100's downlink centre",
         {9750000000, Below},
         10489750000,
         739750000,
         true},
        {"upconverter 2,256 MHz: QO-100's uplink centre",
         {2256000000, Below},
         2400250000,
         144250000,
         true},
        {"LNB with its LO drifted 12.34 kHz high",
         {9750012340, Below},
         10489750000,
         739737660,
         true},
        {"transverter mixing from above: LO 2,545 MHz",
         {2545000000, Above},
         2400250000,
         144750000,
         true},
        {"LO above the satellite's, upper edge",
         {10489500000 + 432000000, Above},
         10490000000,
         431500000,
         true},
        {"satellite below the LO: negative on the radio",
         {9750000000, Below},
         435850000,
         435850000 - 9750000000,
         false},
        {"LO below the satellite, mixing from above: negative",
         {2256000000, Above},
         2400250000,
         -144250000,
         false},
        {"still above 32 bits after the LO", {1000000000, Below}, 10489750000, 9489750000, false},
        {"the highest a driver takes", {1000000000, Below}, 5294967295, 4294967295, true},
        {"one hertz more", {1000000000, Below}, 5294967296, 4294967296, false},
        {"exactly on the LO", {9750000000, Below}, 9750000000, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.converter.RadioOf(c.satellite), c.radio);
        // The way back must hold for rows that do not fit as well: -9,314,150,000 plus the LO of
        // 9,750,000,000 is 435,850,000 again.
        EXPECT_EQ(c.converter.SatelliteOf(c.radio), c.satellite);
        EXPECT_EQ(FrequencyConverter::FitsRadio(c.radio), c.fits);
    }
    // Nonsense far beyond any frequency stays untunable, without overflowing.
    for (const int64_t wild :
         {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()})
        for (const FrequencyConverter& converter :
             {FrequencyConverter(9750000000, Below), FrequencyConverter(9750000000, Above)}) {
            // Plain 64-bit arithmetic would overflow here, as in the lowest value minus the LO,
            // and signed overflow is undefined in C++. A result wrapped into the 32-bit range
            // would pass for a tunable frequency.
            EXPECT_FALSE(FrequencyConverter::FitsRadio(converter.RadioOf(wild)));
            EXPECT_FALSE(FrequencyConverter::FitsRadio(converter.SatelliteOf(wild)));
        }
    // An LO outside 0..40 GHz is no converter at all.
    EXPECT_TRUE(FrequencyConverter(-1, Below).None());
    // The upper limit belongs to the range: MaxLoHz itself makes a converter, one hertz more makes
    // none.
    EXPECT_TRUE(FrequencyConverter(FrequencyConverter::MaxLoHz + 1, Above).None());
    EXPECT_FALSE(FrequencyConverter(FrequencyConverter::MaxLoHz, Above).None());
}

TEST(FrequencyConverter, MixingFromAboveTurnsTheSidebandOver) {
    const FrequencyConverter below(9750000000, Below), above(2545000000, Above), none;
    const struct {
        const char* satellite;
        // Whether the radio has a reverse CW mode. Without one, mixing from above leaves CW as it
        // is instead of naming a mode the radio lacks.
        bool reverseCw;
        const char* radioBelow;
        const char* radioAbove;
    } cases[] = {
        {"USB", true, "USB", "LSB"},
        {"LSB", true, "LSB", "USB"},
        {"CW", true, "CW", "CW-R"},
        {"CW-R", true, "CW-R", "CW"},
        {"CW(N)", true, "CW(N)", "CW(N)-R"},
        {"CW", false, "CW", "CW"}, // a radio without CW-R keeps CW: the tone is the same
        {"FM", true, "FM", "FM"},
        {"AM", true, "AM", "AM"},
        {"", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.satellite);
        const QString satellite = QString::fromLatin1(c.satellite);
        // Without a converter the mode passes through unchanged, whatever the radio can do in CW.
        EXPECT_EQ(none.RadioMode(satellite, c.reverseCw), satellite);
        EXPECT_EQ(below.RadioMode(satellite, c.reverseCw), QString::fromLatin1(c.radioBelow));
        EXPECT_EQ(above.RadioMode(satellite, c.reverseCw), QString::fromLatin1(c.radioAbove));
        // SatelliteMode is not told whether the radio has CW-R, so it reads CW from above as CW-R.
        // For the row without reverse CW that would not give back the CW it began with.
        if (c.reverseCw) {
            EXPECT_EQ(above.SatelliteMode(QString::fromLatin1(c.radioAbove)), satellite);
        }
    }
}

TEST(FrequencyConverter, TheLoIsWrittenInMegahertzWithUpToFiveDecimals) {
    const struct {
        const char* text;
        char decimal;
        // No value means the text was refused, which differs from 0: an empty text is accepted and
        // gives 0.
        std::optional<int64_t> hz;
    } cases[] = {
        {"9750", '.', 9750000000},
        {" 2256 ", '.', 2256000000},
        {"9749.99950", '.', 9749999500},
        {"10057.12345", '.', 10057123450},
        {"9750,5", ',', 9750500000},
        {"9750.5", ',', 9750500000}, // "." is always the decimal point too
        {".5", '.', 500000},
        {"0", '.', 0},
        {"", '.', 0},
        {"40000", '.', 40000000000},
        {"40000.00001", '.', std::nullopt}, // beyond 40 GHz
        {"9750.123456", '.', std::nullopt}, // finer than 10 Hz
        {"9,750", '.', std::nullopt},       // a thousands separator is no decimal point
        {"9.750.000", '.', std::nullopt},
        {"-9750", '.', std::nullopt},
        {"9750 MHz", '.', std::nullopt},
        {"1e4", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"123456", '.', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            FrequencyConverter::ParseMegahertz(QString::fromLatin1(c.text), QLatin1Char(c.decimal)),
            c.hz)
            << c.text;

    // Both ends of the range are here, and 10,057,123,450 Hz, which needs all five decimals
    // (10057.12345). Steps finer than 10 Hz could not survive the trip through text.
    for (const int64_t hz : {int64_t(0), int64_t(9750000000), int64_t(9749999500),
                             int64_t(10057123450), int64_t(500000), int64_t(40000000000)}) {
        // The text is written with a point whatever the regional settings, so it is read back with
        // a point.
        const QString text = FrequencyConverter::MegahertzText(hz);
        EXPECT_EQ(FrequencyConverter::ParseMegahertz(text, QLatin1Char('.')), hz) << hz;
    }
    EXPECT_EQ(FrequencyConverter::MegahertzText(9750000000), QStringLiteral("9750"));
    // Trailing zeros are dropped: 9749.99950 becomes 9749.9995, and a whole number loses its point
    // as well.
    EXPECT_EQ(FrequencyConverter::MegahertzText(9749999500), QStringLiteral("9749.9995"));
    // This wording is for reading, not for parsing: it groups thousands with a comma, which
    // ParseMegahertz refuses when the decimal separator is a point, and it keeps all five
    // decimals.
    EXPECT_EQ(FrequencyConverter(9750000000, Below).Text(),
              QStringLiteral("LO 9,750.00000 MHz, the radio tuning satellite − LO"));
    EXPECT_EQ(FrequencyConverter(2545000010, Above).Text(),
              QStringLiteral("LO 2,545.00001 MHz, the radio tuning LO − satellite"));
}

} // namespace
