#include "DopplerShift.h"

#include <cmath>
#include <cstdlib>
#include <limits>

int32_t CalcDoppler(int64_t f, double rangeRate) {
    // The product and quotient are formed in x87 extended precision (long double on x86-64
    // g++/clang) and only the quotient is rounded to double before truncation, so a shift
    // that lies a hair below a whole hertz truncates the same way on every run. A platform
    // whose long double is plain double would differ here and nowhere else. A 64-bit
    // frequency converts to the 64-bit mantissa exactly, so QO-100's 10 GHz keeps every hertz.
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

int64_t TxCorrection(int64_t uplinkHz, double rangeRate) {
    return CalcDoppler(uplinkHz, rangeRate);
}

int64_t RxCorrection(int64_t downlinkHz, double rangeRate) {
    // 64 bits: the negation of the lowest clamped shift still fits.
    return -static_cast<int64_t>(CalcDoppler(downlinkHz, rangeRate));
}

QString CorrectionKhzText(int64_t hz, QChar minus) {
    const uint64_t magnitude = hz < 0 ? 0 - static_cast<uint64_t>(hz) : static_cast<uint64_t>(hz);
    QString text = hz < 0 ? QString(minus) : hz > 0 ? QStringLiteral("+") : QString();
    text += QStringLiteral("%1.%2 kHz")
                .arg(magnitude / 1000)
                .arg(static_cast<qulonglong>(magnitude % 1000), 3, 10, QLatin1Char('0'));
    return text;
}
