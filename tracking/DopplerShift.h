#pragma once
// The Doppler arithmetic of tuning, shared by the tuning engine and what shows its figures (the
// Tracking window, the terminal tracker): one formula, so that what the operator reads is what
// the radios are sent.

#include <QString>
#include <cstdint>

// Speed of light as the tracking program's range rate expects it, m/s.
constexpr double SpeedOfLight = 3.0e8;

// The highest frequency a satellite's plan may hold, Hz: 40 GHz, above the amateur 24 GHz band
// and below the 47 GHz one, where no amateur satellite has flown. Plans, the tuning engine and
// the pair's operations work in 64-bit hertz up to it; only a radio's own frequency, after its
// converter, must fit 32 bits.
constexpr int64_t MaxPlanHz = 40000000000;

// Doppler shift of f (Hz) at rangeRate (m/s, positive while the distance grows):
// f * rangeRate / 3e8 in extended precision, rounded to double, truncated toward zero.
int32_t CalcDoppler(int64_t f, double rangeRate);

// What tuning adds to a satellite's uplink (TX) and downlink (RX) centre, Hz: the uplink is sent
// at centre + CalcDoppler, the downlink heard at centre - CalcDoppler. An approaching satellite
// (negative range rate) gives a negative TX and a positive RX correction.
int64_t TxCorrection(int64_t uplinkHz, double rangeRate);
int64_t RxCorrection(int64_t downlinkHz, double rangeRate);

// "+9.790 kHz", "-3.278 kHz" (with `minus` as the sign), "0.000 kHz": to the hertz, exactly.
QString CorrectionKhzText(int64_t hz, QChar minus = QLatin1Char('-'));
