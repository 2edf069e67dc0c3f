#include "Doppler.h"

#include "RegionalSettings.h"

#include <cmath>
#include <limits>

int32_t CalcDoppler(uint32_t f, double rangeRate) {
    // The product and quotient are formed in x87 extended precision (long double on x86-64
    // g++/clang) and only the quotient is rounded to double before truncation, so a shift
    // that lies a hair below a whole hertz truncates the same way on every run. A platform
    // whose long double is plain double would differ here and nowhere else.
    const long double product = static_cast<long double>(f) * static_cast<long double>(rangeRate);
    const double shift = static_cast<double>(product / static_cast<long double>(SpeedOfLight));
    if (std::isnan(shift))
        return 0;
    // Only a nonsense range rate gets here (a real pass stays below 150 kHz of shift); clamp
    // rather than let the conversion overflow.
    if (shift >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (shift <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(shift));
}

int64_t RoundFreq(int64_t x) {
    // floor((x + 5) / 10) * 10 without forming x + 5: split x into a floored tenth and a
    // remainder 0..9, then go up from 5.
    int64_t tens = x / 10;
    int64_t rest = x % 10;
    if (rest < 0) {
        rest += 10;
        --tens;
    }
    if (rest >= 5)
        ++tens;
    return tens * 10;
}

QString FormatFreq(int64_t value) {
    // Magnitude as unsigned so that the most negative value has one too.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const QString digits = QString::number(magnitude);
    const QChar separator = RegionalSettings::Current().ThousandSeparator;

    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0)
        text += QLatin1Char('-');
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && !separator.isNull())
            text += separator;
        text += digits.at(i);
    }
    return text;
}

int64_t Midpoint(uint32_t a, uint32_t b) {
    // Both edges fit in 32 bits unsigned, so their sum cannot overflow 64 bits and is never
    // negative: the division rounds down.
    return (static_cast<int64_t>(a) + static_cast<int64_t>(b)) / 2;
}

int ScalePosition(int64_t value, int64_t scaleMin, int64_t scaleUnit) {
    if (scaleUnit == 0)
        return 25;
    const int64_t position = (value - scaleMin) / scaleUnit;
    if (position < 0)
        return 0;
    if (position > 50)
        return 50;
    return static_cast<int>(position);
}

bool IsRadioFrequency(int64_t hz) {
    return hz >= 0 && hz <= static_cast<int64_t>(std::numeric_limits<uint32_t>::max());
}
