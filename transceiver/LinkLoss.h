#pragma once
// A radio's link lost mid-pass (a USB cable pulled, rigctld restarted, the network to it
// dropped): when it may be opened again, at most every kReopenIntervalMs, and the words for the
// loss and for its end, the same for the radios of every driver family.

#include "Errors.h"

#include <QCoreApplication>
#include <QString>
#include <cstdint>

// A link that failed during an exchange: the whole loss in words (its message, for whoever
// catches it outside the pair's lost-radio path, an open's first command), and its cause as
// LinkLoss::LostText takes it. `FoundByRead`: a status read found it, which reads as a silent
// radio; the command that follows says the loss.
class LinkFailed : public SerialPortError {
public:
    LinkFailed(const QString& text, const QString& cause, bool foundByRead)
        : SerialPortError(text), FCause(cause), FFoundByRead(foundByRead) {}
    const QString& Cause() const { return FCause; }
    bool FoundByRead() const { return FFoundByRead; }

private:
    QString FCause;
    bool FFoundByRead;
};

class LinkLoss {
    Q_DECLARE_TR_FUNCTIONS(LinkLoss)

public:
    bool Lost() const { return FLost; }
    // The link failed now: lost until it is opened again, its end not yet said, and the first
    // reopening due one interval from now.
    void Lose();
    // No longer lost: opened again, or closed.
    void EndLoss() { FLost = false; }
    // A reopening may be tried now.
    bool ReopenDue() const;
    // The next reopening is due one interval from now.
    void WaitToReopen();
    // The first exchange that goes through after a loss: the words that say so (`unkeyed`: the
    // PTT off it was owed went out with it), once; empty otherwise.
    QString TakeBack(const QString& radio, bool unkeyed);

    // "<radio> does not answer<cause>." and what Velmora does about it; `cause` follows the name
    // (": <why>", " (<what> failed: <why>)"), and a transmitter that may be keyed is said too.
    static QString LostText(const QString& radio, const QString& cause, bool mayBeKeyed);

private:
    bool FLost = false;
    bool FBackUnsaid = false;
    // Monotonic milliseconds before which the link is not opened again.
    int64_t FNextReopenMs = 0;
};
