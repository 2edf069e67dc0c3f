/*
 * Converts frequencies and modes between the satellite's side and the radio's, and turns an LO in
 * megahertz text into hertz and back. Arithmetic is signed 64-bit, so a radio frequency below zero
 * or past 32 bits is returned rather than wrapped, and FitsRadio tells whether it can be sent.
 * With an LO of 0, frequencies and modes pass through untouched. Text from the settings runs
 * through ParseMegahertz, whose empty result FromSettings turns into a ConvertError.
 */
#include "FrequencyConverter.h"

#include "Errors.h"

#include <QLatin1String>
#include <algorithm>
#include <limits>

// The side is kept even when the LO is replaced by 0, so two converters that do nothing still
// compare unequal if their sides differ.
FrequencyConverter::FrequencyConverter(int64_t loHz, ConverterSide side)
    : FLoHz(loHz >= 0 && loHz <= MaxLoHz ? loHz : 0), FSide(side) {}

namespace {

// Far beyond any radio's or satellite's frequency, and far from overflowing once the LO is
// added or taken away: what lies outside is as untunable when held here.
constexpr int64_t Widest = int64_t(1) << 62;

int64_t Bounded(int64_t hz) {
    return std::clamp(hz, -Widest, Widest);
}

} // namespace

int64_t FrequencyConverter::RadioOf(int64_t satelliteHz) const {
    if (None())
        return satelliteHz;
    const int64_t satellite = Bounded(satelliteHz);
    return FSide == ConverterSide::SatelliteMinusLo ? satellite - FLoHz : FLoHz - satellite;
}

// LO − x undoes itself, hence the same formula as in RadioOf: with an LO of 10,000 MHz, 2,400 MHz
// becomes 7,600 MHz and 7,600 MHz becomes 2,400 MHz again.
int64_t FrequencyConverter::SatelliteOf(int64_t radioHz) const {
    if (None())
        return radioHz;
    const int64_t radio = Bounded(radioHz);
    return FSide == ConverterSide::SatelliteMinusLo ? radio + FLoHz : FLoHz - radio;
}

bool FrequencyConverter::FitsRadio(int64_t radioHz) {
    return radioHz >= 0 && radioHz <= int64_t(std::numeric_limits<uint32_t>::max());
}

namespace {

// The mode with its sideband turned over: "USB" <-> "LSB", "CW" <-> "CW-R", "CW(N)" <->
// "CW(N)-R"; anything else as it is. Upper or lower case as the radios' tables write them.
QString TurnedOver(const QString& mode, bool reverseCw) {
    const QString upper = mode.trimmed().toUpper();
    if (upper == QLatin1String("USB"))
        return QStringLiteral("LSB");
    if (upper == QLatin1String("LSB"))
        return QStringLiteral("USB");
    // The sidebands above swap regardless; without CW-R on the radio, CW stays as it came.
    if (!reverseCw)
        return mode;
    if (upper == QLatin1String("CW") || upper == QLatin1String("CW(N)"))
        return upper + QStringLiteral("-R");
    if (upper == QLatin1String("CW-R") || upper == QLatin1String("CW(N)-R"))
        return upper.left(upper.size() - 2);
    return mode;
}

} // namespace

QString FrequencyConverter::RadioMode(const QString& satelliteMode, bool radioHasReverseCw) const {
    return Inverts() ? TurnedOver(satelliteMode, radioHasReverseCw) : satelliteMode;
}

// Reverse CW is assumed here, so a radio's "CW" behind an inverting LO reads as the satellite's
// "CW-R".
QString FrequencyConverter::SatelliteMode(const QString& radioMode) const {
    return Inverts() ? TurnedOver(radioMode, true) : radioMode;
}

QString FrequencyConverter::Text() const {
    if (None())
        return QStringLiteral("no converter");
    // Whole megahertz with thousands grouped, five decimals: the Option field's resolution.
    const int64_t mhz = FLoHz / 1000000, rest = (FLoHz % 1000000) / 10;
    // Commas go in from the right, so earlier positions stay valid: "40000" becomes "40,000",
    // while "750" gets none.
    QString whole = QString::number(mhz);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return QStringLiteral("LO %1.%2 MHz, the radio tuning %3")
        .arg(whole)
        .arg(rest, 5, 10, QLatin1Char('0'))
        .arg(FSide == ConverterSide::SatelliteMinusLo ? QStringLiteral("satellite − LO")
                                                      : QStringLiteral("LO − satellite"));
}

std::optional<int64_t> FrequencyConverter::ParseMegahertz(const QString& text, QChar decimal) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return int64_t(0);
    int point = -1;
    for (int i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // Both separators count towards the one allowed, so "9,750.5" is refused even where
        // `decimal` is ",".
        if (c == QLatin1Char('.') || c == decimal) {
            if (point >= 0)
                return std::nullopt;
            point = i;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const QString whole = point < 0 ? trimmed : trimmed.left(point);
    const QString decimals = point < 0 ? QString() : trimmed.mid(point + 1);
    // Five decimals are 10 Hz, as fine as tuning rounds; the digits before them fit easily.
    if (decimals.size() > 5 || whole.size() > 5 || (whole.isEmpty() && decimals.isEmpty()))
        return std::nullopt;
    int64_t hz = 0;
    for (const QChar c : whole)
        hz = hz * 10 + (c.unicode() - '0');
    hz *= 1000000;
    // The first decimal is worth 100 kHz and the fifth 10 Hz: "10057.12345" gives 10,057,000,000 +
    // 123,450 Hz.
    int64_t scale = 100000;
    for (const QChar c : decimals) {
        hz += (c.unicode() - '0') * scale;
        scale /= 10;
    }
    // Five whole digits reach 99999 MHz, so the length check alone does not keep the LO in range.
    if (hz > MaxLoHz)
        return std::nullopt;
    return hz;
}

QString FrequencyConverter::MegahertzText(int64_t loHz) {
    if (loHz <= 0)
        return QStringLiteral("0");
    QString text = QString::number(loHz / 1000000);
    int64_t rest = loHz % 1000000;
    if (rest == 0)
        return text;
    // Padding to six digits keeps leading zeros: a rest of 50,000 Hz becomes "050000", then "05".
    // The rest is not 0 here, so trimming always leaves a digit. Only multiples of 10 Hz yield
    // text that ParseMegahertz takes back.
    QString decimals = QStringLiteral("%1").arg(rest, 6, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return text + QLatin1Char('.') + decimals;
}

FrequencyConverter FrequencyConverter::FromSettings(const QString& owner, const QString& key,
                                                    const QString& megahertz, int side) {
    const std::optional<int64_t> lo = ParseMegahertz(megahertz, QLatin1Char('.'));
    if (!lo)
        throw ConvertError(QStringLiteral("%1: %2 holds \"%3\", not a local oscillator in MHz "
                                          "with up to five decimals from 0 to 40000; set the "
                                          "converter again in Option.")
                               .arg(owner, key, megahertz));
    // Compared as int before the cast: ConverterSide is one byte wide, so 256 would otherwise turn
    // into 0 and pass. A bad side throws even when the LO is 0.
    if (side != int(ConverterSide::SatelliteMinusLo) &&
        side != int(ConverterSide::LoMinusSatellite))
        throw ConvertError(QStringLiteral("%1: %2Side holds %3, neither 0 (the radio tunes "
                                          "satellite − LO) nor 1 (LO − satellite); set the "
                                          "converter again in Option.")
                               .arg(owner, key)
                               .arg(side));
    return FrequencyConverter(*lo, ConverterSide(side));
}
