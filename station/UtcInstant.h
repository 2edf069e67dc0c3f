#pragma once
// A moment written by a person on a command line, for a clock started at a fixed instant
// (the tracker's and Velmora's --start).

#include <QString>
#include <optional>

// "2026-12-14T12:00:00Z", "2026-12-14 12:00:00" or "2026-12-14T12:00" in UTC, or with the
// offset from UTC of the time written ("2026-12-14T14:00:00+02:00"): seconds since 1970 UTC.
// Nothing when the text is not such a moment.
std::optional<double> UtcInstantOf(const QString& text);

// What a --start option says when its value is not a moment.
QString UtcInstantUsage(const QString& text);

// Seconds since 1970 UTC that run from `startUnix`, paced by the monotonic clock from the
// moment this is made: a clock moved to another day that still ticks one second a second.
class StartedClock {
public:
    explicit StartedClock(double startUnix);
    double operator()() const;

private:
    double FStartUnix;
    qint64 FStartNs;
};
