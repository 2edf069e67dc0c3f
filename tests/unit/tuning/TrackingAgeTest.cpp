// The tracking values' age as the status line words it, and when the notice line speaks.
#include "TrackingAge.h"

#include "RegionalSettings.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Noon local time on a fixed day, in milliseconds since 1970 UTC.
int64_t Noon() {
    return QDateTime(QDate(2027, 1, 4), QTime(12, 0, 0)).toMSecsSinceEpoch();
}

constexpr int64_t S = 1000;

TEST(TrackingAgeTest, StatusTextNamesTheWriteAndItsAge) {
    RegionalSettings::SetCurrent(RegionalSettings());
    const TrackingAge age(Noon());
    const struct {
        int64_t writtenAgo;
        const char* text;
    } cases[] = {
        {0, "published 0 s ago"},
        {5 * S, "published 5 s ago"},
        {5 * S + 1, "published 11:59:54, 5 s ago: nothing publishes now"},
        {3 * 60 * S, "published 11:57:00, 3 min ago: nothing publishes now"},
        {3 * 3600 * S + 13 * 60 * S, "published 08:47, 3 h ago: nothing publishes now"},
        {13 * 3600 * S, "published 2027/01/03 23:00, 13 h ago: nothing publishes now"},
        {3 * 86400 * S, "published 2027/01/01 12:00, 3 d ago: nothing publishes now"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(age.StatusText(true, Noon() - c.writtenAgo, Noon()).toStdString(), c.text);
    EXPECT_EQ(age.StatusText(true, 0, Noon()), QString());
    EXPECT_EQ(age.StatusText(false, Noon(), Noon()), QStringLiteral("No tracking values read yet"));
    RegionalSettings::ResetToSystem();
}

TEST(TrackingAgeTest, SaysStaleValuesOnceWhileCatIsOnAndFreshOnesAfterThem) {
    RegionalSettings::SetCurrent(RegionalSettings());
    const int64_t start = Noon();
    TrackingAge age(start);
    const auto said = [&](int64_t written, int64_t now, bool catOn) {
        return age.Update(true, written, now, catOn).section(QLatin1Char(' '), 0, 2);
    };
    // Fresh, then stale with CAT off: the status line alone tells.
    EXPECT_EQ(said(start + 1 * S, start + 2 * S, true), QString());
    EXPECT_EQ(said(start + 1 * S, start + 20 * S, false), QString());
    // CAT goes on with them: said once, as values that stopped coming.
    EXPECT_EQ(said(start + 1 * S, start + 21 * S, true), QStringLiteral("No new tracking"));
    EXPECT_EQ(said(start + 1 * S, start + 22 * S, true), QString());
    // Fresh again: said while CAT is on, and the next stale period is news again.
    EXPECT_EQ(said(start + 30 * S, start + 30 * S, true), QStringLiteral("Fresh tracking values"));
    EXPECT_EQ(said(start + 30 * S, start + 31 * S, true), QString());
    EXPECT_EQ(said(start + 30 * S, start + 40 * S, true), QStringLiteral("No new tracking"));

    // Values an earlier run left, and a publisher that was running when Velmora started.
    TrackingAge earlier(start);
    EXPECT_EQ(earlier.Update(true, start - 3600 * S, start + 2 * S, true)
                  .section(QLatin1Char(','), 1, 1)
                  .trimmed(),
              QStringLiteral("1 h ago"));
    TrackingAge running(start);
    EXPECT_EQ(running.Update(true, start - 500, start, true), QString());
    EXPECT_TRUE(running.Update(true, start - 500, start + 10 * S, true)
                    .startsWith(QLatin1String("No new tracking values")));
    RegionalSettings::ResetToSystem();
}

} // namespace
