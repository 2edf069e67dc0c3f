#pragma once
// The Doppler arithmetic of tuning, shared by the tuning engine and what shows its figures (the
// Tracking window, the terminal tracker): one formula, so that what the operator reads is what
// the radios are sent.

#include <QString>
#include <cstdint>

// Speed of light as the tracking program's range rate expects it, m/s.
constexpr double SpeedOfLight = 3.0e8;

// Doppler shift of f (Hz) at rangeRate (m/s, positive while the distance grows):
// f * rangeRate / 3e8 in extended precision, rounded to double, truncated toward zero.
int32_t CalcDoppler(uint32_t f, double rangeRate);

// What tuning adds to a satellite's uplink (TX) and downlink (RX) centre, Hz: the uplink is sent
// at centre + CalcDoppler, the downlink heard at centre - CalcDoppler. An approaching satellite
// (negative range rate) gives a negative TX and a positive RX correction.
int64_t TxCorrection(uint32_t uplinkHz, double rangeRate);
int64_t RxCorrection(uint32_t downlinkHz, double rangeRate);

// "+9.790 kHz", "-3.278 kHz" (with `minus` as the sign), "0.000 kHz": to the hertz, exactly.
QString CorrectionKhzText(int64_t hz, QChar minus = QLatin1Char('-'));
