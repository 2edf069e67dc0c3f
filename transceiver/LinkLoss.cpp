/*
 * Times the reopening of a lost link on the monotonic clock and words its loss and its return,
 * which is announced once per loss.
 */
#include "LinkLoss.h"

#include "MonotonicClock.h"
#include "uTransceiver.h"

void LinkLoss::Lose() {
    FLost = true;
    FBackUnsaid = true;
    WaitToReopen();
}

bool LinkLoss::ReopenDue() const {
    return MonotonicMs() >= FNextReopenMs;
}

void LinkLoss::WaitToReopen() {
    FNextReopenMs = MonotonicMs() + kReopenIntervalMs;
}

QString LinkLoss::TakeBack(const QString& radio, bool unkeyed) {
    // Kept apart from FLost, which EndLoss has already cleared by the time the first exchange
    // after a reopen asks here.
    if (!FBackUnsaid)
        return QString();
    FBackUnsaid = false;
    return unkeyed ? tr("%1 answers again and its transmitter is unkeyed: tuning goes "
                        "on.")
                         .arg(radio)
                   : tr("%1 answers again: tuning goes on.").arg(radio);
}

QString LinkLoss::LostText(const QString& radio, const QString& cause, bool mayBeKeyed) {
    const QString keyed = mayBeKeyed
                              ? tr(" Its transmitter may still be keyed: unkey it at the radio if "
                                   "it is; Velmora unkeys it first when it answers again.")
                              : QString();
    // The keyed warning fills %4 right after the first sentence; it brings its own leading space,
    // so an empty one leaves no gap.
    return tr("%1 does not answer%2.%4 Velmora opens it again every %3 s and says "
              "when it answers.")
        .arg(radio, cause)
        .arg(kReopenIntervalMs / 1000)
        .arg(keyed);
}
