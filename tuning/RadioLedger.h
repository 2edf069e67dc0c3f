#pragma once
// What the operator has been told about the radios since CAT went on, side by side (uplink,
// downlink): a radio that has gone or babbles, or a notice a driver gives (a tone the radio
// lacks, an uplink rigctld cannot reach), would otherwise come back at every tick. The first
// failure of a side is news; nothing more of that side is, until it goes through an exchange
// again; a failure already said is not news for the other side either. A radio that does not
// answer its reads is the same news as a failure of its side, and one silence (whichever side
// it is read for) is said once, until the reads are answered again or CAT goes on.

#include <QHash>
#include <QString>

class RadioLedger {
public:
    // The sides as bits; NoSide is an exchange of no side in particular (closing the pair).
    enum Side { NoSide = 0, Uplink = 1, Downlink = 2, BothSides = Uplink | Downlink };

    // CAT on: nothing has been said.
    void Clear();
    // An exchange of `side` went through: what that side failed with may be news again.
    void Answered(int side);
    // An exchange of `side` raised `text`; true when the operator is to be told. A failure of
    // no side in particular (closing the pair) is news only while both sides answer and no
    // silence has been said.
    bool Failed(int side, const QString& text);
    // The side's radio did not answer a read; true when that is news.
    bool Silent(int side);
    // A tick's reads were answered, or CAT is (back) on: a silence after this is news again.
    void Heard() { FSilenceSaid = false; }
    // The side has failed and not gone through an exchange since.
    bool Failing(int side) const { return (FFailingSides & side) != 0; }

private:
    // Failures said, each with the sides still failing with it.
    QHash<QString, int> FSaid;
    // The sides whose last exchange failed.
    int FFailingSides = NoSide;
    // A silence has been said and no tick's reads have been answered since.
    bool FSilenceSaid = false;
};
