/*
 * Turns a frequency in hertz into the texts a log record needs. The band name and the satellite
 * letter both come from one table through BandOf, and a satellite mode is two such letters joined.
 * An empty text, not an error, means that nothing fits.
 */
#include "AdifBands.h"

namespace {

struct AdifBand {
    const char* Name;
    int64_t LowHz;
    int64_t HighHz;
    const char* SatelliteLetter; // "" where satellite modes name no band
};

// 64-bit, since the table's upper edges in hertz do not fit in 32 bits.
constexpr int64_t kHz = 1000;
constexpr int64_t MHz = 1000 * kHz;

// ADIF 3.1.4's band table.
constexpr AdifBand AdifBands[] = {
    {"2190m", 135700, 137800, ""},
    {"630m", 472 * kHz, 479 * kHz, ""},
    {"560m", 501 * kHz, 504 * kHz, ""},
    {"160m", 1800 * kHz, 2000 * kHz, ""},
    {"80m", 3500 * kHz, 4000 * kHz, ""},
    {"60m", 5060 * kHz, 5450 * kHz, ""},
    {"40m", 7000 * kHz, 7300 * kHz, ""},
    {"30m", 10100 * kHz, 10150 * kHz, ""},
    {"20m", 14000 * kHz, 14350 * kHz, ""},
    {"17m", 18068 * kHz, 18168 * kHz, ""},
    {"15m", 21000 * kHz, 21450 * kHz, "H"},
    {"12m", 24890 * kHz, 24990 * kHz, ""},
    {"10m", 28000 * kHz, 29700 * kHz, "A"},
    {"8m", 40 * MHz, 45 * MHz, ""},
    {"6m", 50 * MHz, 54 * MHz, ""},
    {"5m", 54 * MHz + 1, 69900 * kHz, ""},
    {"4m", 70 * MHz, 71 * MHz, ""},
    {"2m", 144 * MHz, 148 * MHz, "V"},
    {"1.25m", 222 * MHz, 225 * MHz, ""},
    {"70cm", 420 * MHz, 450 * MHz, "U"},
    {"33cm", 902 * MHz, 928 * MHz, ""},
    {"23cm", 1240 * MHz, 1300 * MHz, "L"},
    {"13cm", 2300 * MHz, 2450 * MHz, "S"},
    {"9cm", 3300 * MHz, 3500 * MHz, "S2"},
    {"6cm", 5650 * MHz, 5925 * MHz, "C"},
    {"3cm", 10000 * MHz, 10500 * MHz, "X"},
    {"1.25cm", 24000 * MHz, 24250 * MHz, "K"},
    {"6mm", 47000 * MHz, 47200 * MHz, "R"},
    {"4mm", 75500 * MHz, 81000 * MHz, ""},
    {"2.5mm", 119980 * MHz, 123000 * MHz, ""},
    {"2mm", 134000 * MHz, 149000 * MHz, ""},
    {"1mm", 241000 * MHz, 250000 * MHz, ""},
    {"submm", 300000 * MHz, 7500000 * MHz, ""},
};

// Both edges belong to a band: 148000000 is still 2m, 148000001 is in none. No two rows overlap
// (5m starts 1 Hz above 6m's end), so the order of the rows does not affect the result.
const AdifBand* BandOf(int64_t hz) {
    for (const AdifBand& band : AdifBands)
        if (hz >= band.LowHz && hz <= band.HighHz)
            return &band;
    return nullptr;
}

} // namespace

QString AdifBandOf(int64_t hz) {
    const AdifBand* band = BandOf(hz);
    return band ? QString::fromLatin1(band->Name) : QString();
}

// Empty in two cases: no band holds the frequency, or its band has no letter, such as 20m.
QString SatelliteBandLetter(int64_t hz) {
    const AdifBand* band = BandOf(hz);
    return band ? QString::fromLatin1(band->SatelliteLetter) : QString();
}

QString SatelliteModeOf(int64_t uplinkHz, int64_t downlinkHz) {
    const QString up = SatelliteBandLetter(uplinkHz);
    const QString down = SatelliteBandLetter(downlinkHz);
    if (up.isEmpty() || down.isEmpty())
        return QString();
    return up + QLatin1Char('/') + down;
}

QString MegahertzText(int64_t hz) {
    const bool negative = hz < 0;
    // Negated as unsigned, because the lowest int64_t has no positive counterpart. The remainder
    // is padded to six digits: 7005 gives 0 and "007005", so "0.007005".
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(hz) : uint64_t(hz);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 1000000)
        .arg(magnitude % 1000000, 6, 10, QLatin1Char('0'));
}
