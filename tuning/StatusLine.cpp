/*
 * Words the three status lines from a snapshot of facts and keeps no state between calls.
 * ComposeStatus joins the satellite's parts, adds the corrections to the range rate and takes the
 * CAT line from CatLine. The radios' names arrive ready-made in the facts, in the form CatRadios
 * gives them.
 */
#include "StatusLine.h"

#include "DopplerShift.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>

namespace {

const QChar Minus(0x2212);
const QString Separator = QStringLiteral(" · ");

QString SignedDegrees(long degrees) {
    // The number is negated before formatting, so the typographic minus is the only sign: -2 gives
    // −2.
    return degrees < 0 ? Minus + QString::number(-degrees) : QString::number(degrees);
}

QString Corrections(const StatusFacts& facts) {
    // With any of these missing the result is empty, and the tuning line shows the range rate
    // alone.
    if (facts.Cat != CatState::On || !facts.HasPlan || !facts.RxCorrectionHz)
        return QString();
    const QString rx = QStringLiteral("RX ") + CorrectionKhzText(*facts.RxCorrectionHz, Minus);
    // The beacon stage hides a transmit correction even if the facts hold one, and a missing one
    // gives the same text.
    if (facts.Stage == TStage::tsBeacon || !facts.TxCorrectionHz)
        return rx + QStringLiteral(" (beacon)");
    return QStringLiteral("TX ") + CorrectionKhzText(*facts.TxCorrectionHz, Minus) +
           QStringLiteral(" / ") + rx;
}

QString CatLine(const StatusFacts& facts) {
    const QString radios =
        facts.Radios.isEmpty() ? QCoreApplication::translate("StatusLine", "no transceiver set up in Option") : facts.Radios;
    switch (facts.Cat) {
    case CatState::Off:
        return QCoreApplication::translate("StatusLine", "CAT off: ") + radios;
    case CatState::Opening:
        return QCoreApplication::translate("StatusLine", "CAT switching on: ") + radios;
    case CatState::Closing:
        return QCoreApplication::translate("StatusLine", "CAT switching off: ") + radios;
    case CatState::PausedOptions:
        return QCoreApplication::translate("StatusLine", "CAT paused while Option is open: ") + radios;
    case CatState::On:
        return QCoreApplication::translate("StatusLine", "CAT on: ") + radios;
    case CatState::NotTuning:
        return QCoreApplication::translate("StatusLine", "CAT on, not tuning: %1 did not open").arg(radios);
    }
    // Reached only by a value outside the enumerators; without a default label a compiler can warn
    // about an unhandled state.
    return QString();
}

} // namespace

QString AzimuthElevationText(double azimuthDeg, double elevationDeg) {
    // Rounding comes before the remainder, so 359.6 becomes 360 and then 0; -10 stays negative
    // here and becomes 350 below.
    long azimuth = std::lround(azimuthDeg) % 360;
    if (azimuth < 0)
        azimuth += 360;
    return QStringLiteral("Az %1° El %2°")
        .arg(azimuth)
        .arg(SignedDegrees(std::lround(elevationDeg)));
}

QString RangeRateStatusText(double metresPerSecond) {
    // The sign is chosen after rounding, so -0.04 reads "0.0 m/s" and not a negative zero.
    const QString magnitude = QString::number(std::fabs(metresPerSecond), 'f', 1);
    if (magnitude == QLatin1String("0.0"))
        return QStringLiteral("0.0 m/s");
    return (metresPerSecond < 0 ? QString(Minus) : QStringLiteral("+")) + magnitude +
           QStringLiteral(" m/s");
}

QString CatRadios(const CatRadio& first, const std::optional<CatRadio>& second) {
    if (first.Model.isEmpty())
        return QString();
    const auto named = [](const CatRadio& radio) {
        return radio.Port.isEmpty() ? radio.Model
                                    : radio.Model + QStringLiteral(" on ") + radio.Port;
    };
    // Satellite mode is mentioned only for a single radio; with two, the flag of either is
    // ignored.
    if (!second)
        return named(first) +
               (first.SatelliteMode ? QStringLiteral(", satellite mode") : QString());
    return QStringLiteral("RX ") + named(first) + QStringLiteral(", TX ") + named(*second);
}

StatusLines ComposeStatus(const StatusFacts& facts) {
    StatusLines lines;
    // Before any values are read the tuning line stays empty, but the CAT line is still filled in.
    if (!facts.ValuesRead) {
        lines.Satellite = facts.Age;
    } else {
        // Satellite and publisher always take a place, with a substitute text when empty; position
        // and age are left out when unknown.
        QStringList parts{
            facts.Satellite.isEmpty() ? QCoreApplication::translate("StatusLine", "No satellite published") : facts.Satellite,
            facts.Publisher.isEmpty() ? QCoreApplication::translate("StatusLine", "another program") : facts.Publisher};
        if (facts.AzimuthDeg && facts.ElevationDeg)
            parts << AzimuthElevationText(*facts.AzimuthDeg, *facts.ElevationDeg);
        if (!facts.Age.isEmpty())
            parts << facts.Age;
        lines.Satellite = parts.join(Separator);

        lines.Tuning = QCoreApplication::translate("StatusLine", "Range rate ") + RangeRateStatusText(facts.RangeRate);
        const QString corrections = Corrections(facts);
        if (!corrections.isEmpty())
            lines.Tuning += Separator + corrections;
    }
    lines.Cat = CatLine(facts);
    return lines;
}
