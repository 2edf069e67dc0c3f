#include "TrackingAge.h"

#include "RegionalSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

namespace {

// "2 s", "4 min", "3 h", "2 d".
QString AgeText(int64_t ageMs) {
    const int64_t s = std::max<int64_t>(ageMs, 0) / 1000;
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 min").arg(s / 60);
    if (s < 48 * 3600)
        return QStringLiteral("%1 h").arg(s / 3600);
    return QStringLiteral("%1 d").arg(s / 86400);
}

// The local time of the write: to the second while it is recent, to the minute after an hour,
// with the date when it was not today.
QString WhenText(int64_t writtenMs, int64_t nowMs) {
    const RegionalSettings& regional = RegionalSettings::Current();
    const QDateTime written = QDateTime::fromMSecsSinceEpoch(writtenMs);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    const QString minutes = QStringLiteral("HH") + regional.TimeSeparator + QStringLiteral("mm");
    const QString time = nowMs - writtenMs < 3600 * 1000 ? written.toString(regional.LongTimeFormat)
                                                         : written.toString(minutes);
    if (written.date() == now.date())
        return time;
    return written.toString(regional.ShortDateFormat) + QLatin1Char(' ') + time;
}

} // namespace

QString TrackingAge::StatusText(bool valuesRead, int64_t writtenMs, int64_t nowMs) const {
    if (!valuesRead)
        return QCoreApplication::translate("TrackingAge", "No tracking values read yet");
    if (writtenMs <= 0)
        return QString();
    // While values come, their age says it all; the time of day matters once they stop.
    if (!IsStale(writtenMs, nowMs))
        return QCoreApplication::translate("TrackingAge", "published %1 ago").arg(AgeText(nowMs - writtenMs));
    return QCoreApplication::translate("TrackingAge", "published %1, %2 ago: nothing publishes now")
        .arg(WhenText(writtenMs, nowMs), AgeText(nowMs - writtenMs));
}

QString TrackingAge::Update(bool valuesRead, int64_t writtenMs, int64_t nowMs, bool catOn) {
    if (!valuesRead || writtenMs <= 0)
        return QString();
    // A publisher running as Velmora starts wrote up to a period before it: that is this run's.
    if (writtenMs >= FStartedMs - PublishPeriodMs)
        FWrittenSinceStart = true;
    if (!IsStale(writtenMs, nowMs)) {
        if (!FStaleSaid)
            return QString();
        FStaleSaid = false;
        if (!catOn)
            return QString();
        return QCoreApplication::translate("TrackingAge", "Fresh tracking values again (published %1): tuning follows them.")
            .arg(WhenText(writtenMs, nowMs));
    }
    if (!catOn || FStaleSaid)
        return QString();
    FStaleSaid = true;
    const QString when = WhenText(writtenMs, nowMs);
    const QString age = AgeText(nowMs - writtenMs);
    if (!FWrittenSinceStart)
        return QCoreApplication::translate("TrackingAge", "The tracking values were published %1, %2 ago, before Velmora "
                              "started: nothing publishes now. Tuning goes on with them until "
                              "fresh ones come.")
            .arg(when, age);
    return QCoreApplication::translate("TrackingAge", "No new tracking values since %1 (%2 ago): nothing publishes now. "
                          "Tuning goes on with the last range rate until fresh values come.")
        .arg(when, age);
}
