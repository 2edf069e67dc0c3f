/*
 * Formats the cells of one coming-passes row from a pass and the clock. The time now and the zone
 * come from the caller, so the functions read no clock of their own.
 */
#include "PassRowText.h"

#include "OrbitInput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cmath>

namespace {

QString MinutesSeconds(double seconds) {
    // Rounded before the split, so 59.6 s shows as 1:00 and not 0:60.
    const long long s = std::llround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString AosText(const ComingPass& pass, double nowUnix, const QTimeZone& zone) {
    if (pass.Presence == SkyPresence::AlwaysVisible)
        return QCoreApplication::translate("TTrackingWindow", "always in sight");
    const QDateTime aos =
        QDateTime::fromMSecsSinceEpoch(qint64(std::floor(pass.Pass.AosUnix)) * 1000, zone);
    // Both dates are taken in the same zone, so "today" changes at that zone's midnight.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(nowUnix)) * 1000, zone);
    QString text = aos.toString(aos.date() == now.date() ? QStringLiteral("HH:mm:ss")
                                                         : QStringLiteral("ddd HH:mm:ss"));
    // Tested before the countdown, whose wait is no longer positive once the pass has begun.
    if (pass.Underway(nowUnix))
        return text + QCoreApplication::translate("TTrackingWindow", " (up)");
    const double wait = pass.Pass.AosUnix - nowUnix;
    if (wait < 3600)
        text +=
            QCoreApplication::translate("TTrackingWindow", " (in %1)").arg(MinutesSeconds(wait));
    return text;
}

QString HighestText(const ComingPass& pass) {
    if (pass.Presence != SkyPresence::Passes)
        return {};
    return QStringLiteral("%1°").arg(pass.Pass.HighestElevationDeg, 0, 'f', 0);
}

QString DurationText(const ComingPass& pass) {
    if (pass.Presence != SkyPresence::Passes)
        return {};
    return ClockDurationText(pass.Pass.DurationSeconds());
}

QString AngleText(double degrees) {
    return QStringLiteral("%1°").arg(degrees, 0, 'f', 1);
}
