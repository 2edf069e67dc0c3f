#pragma once
// How old the tracking program's values are, and when that is worth a word. A tracking program
// rewrites its key about once a second; a key last written more than five seconds ago means
// nothing publishes now (Follow stopped, the tracker ended, or the values are what an earlier
// run left), and tuning goes on with the last range rate. The age is the key's last write, not
// the last change of a value: a range rate that stays the same while it is rewritten (QO-100's)
// is fresh. No widgets: the window shows the texts.

#include <QString>
#include <cstdint>

class TrackingAge {
public:
    // Older than this the values are stale. Look-ahead stops carrying a range rate forward at
    // the same bound (RangeRateForecast::MaxGapMs).
    static constexpr int64_t StaleAfterMs = 5000;
    // How often a tracking program rewrites its key.
    static constexpr int64_t PublishPeriodMs = 1000;

    // `startedMs`: when this run of Velmora started (milliseconds since 1970 UTC).
    explicit TrackingAge(int64_t startedMs) : FStartedMs(startedMs) {}

    // The status line's text: "published 2 s ago", "published 14:47, 3 h ago: nothing publishes
    // now". `writtenMs`: the key's last write (milliseconds since 1970 UTC), 0 when
    // not known.
    QString StatusText(bool valuesRead, int64_t writtenMs, int64_t nowMs) const;

    // After each poll of the link and at CAT on: what the notice line says, if anything. While
    // CAT is on, values that go stale are said once, and fresh ones after them; values that were
    // stale when CAT went on are said once too, as such.
    QString Update(bool valuesRead, int64_t writtenMs, int64_t nowMs, bool catOn);

    static bool IsStale(int64_t writtenMs, int64_t nowMs) {
        return writtenMs > 0 && nowMs - writtenMs > StaleAfterMs;
    }

private:
    int64_t FStartedMs;
    // The stale values have been said; cleared when fresh ones come.
    bool FStaleSaid = false;
    // A write of this run has been seen: values that go stale later stopped coming, they are
    // not what an earlier run left.
    bool FWrittenSinceStart = false;
};
