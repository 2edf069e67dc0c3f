#include "Doppler.h"

#include "RegionalSettings.h"

#include <limits>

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

int64_t Midpoint(int64_t a, int64_t b) {
    // Halves first, so that no sum can overflow; the arithmetic shifts round down, and the
    // two halves' lost bits count only when both were set.
    return (a >> 1) + (b >> 1) + (a & b & 1);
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
    return hz >= 0 && hz <= MaxPlanHz;
}
