#include "UtcInstant.h"

#include "QuotedInput.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

std::optional<double> UtcInstantOf(const QString& text) {
    QString iso = text.trimmed();
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    if (iso.endsWith(QLatin1Char('z')))
        iso.back() = QLatin1Char('Z');
    QDateTime instant = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Qt reads "2026-12-14" alone as midnight; a moment to start a clock names its time.
    if (!instant.isValid() || iso.size() < 16)
        return std::nullopt;
    // Without an offset the time is UTC, not the local time of the machine.
    if (instant.timeSpec() == Qt::LocalTime)
        instant.setTimeZone(QTimeZone::utc());
    return instant.toMSecsSinceEpoch() / 1000.0;
}

QString UtcInstantUsage(const QString& text) {
    return QStringLiteral("--start needs a date and time such as 2026-12-14T12:00:00Z (UTC) or "
                          "2026-12-14T14:00:00+02:00, not %1")
        .arg(QuotedInput(text));
}

namespace {

// QElapsedTimer's monotonic reference, in nanoseconds, shared by every copy of a clock.
qint64 MonotonicNs() {
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    return since.nsecsElapsed();
}

} // namespace

StartedClock::StartedClock(double startUnix) : FStartUnix(startUnix), FStartNs(MonotonicNs()) {}

double StartedClock::operator()() const {
    return FStartUnix + (MonotonicNs() - FStartNs) / 1e9;
}
