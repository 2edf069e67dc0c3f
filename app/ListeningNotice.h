#pragma once
// Says once where Velmora listens for the tracking program when CAT has been On for a while and
// the tracking link has read nothing: on a new installation that is why nothing happens (no
// publisher has run yet, or it writes to another key). Names the key, the file that stands in
// for the registry, and the two ways Velmora publishes there itself: the Tracking window's
// Follow and velmora-tracker.

#include <QObject>
#include <QString>

class QTimer;
class TCalsat32;

class ListeningNotice : public QObject {
    Q_OBJECT
public:
    // How long CAT is On without a value read before the notice, in milliseconds.
    static constexpr int DelayMs = 10000;

    // The timer is a child named "tmrListening".
    ListeningNotice(QObject* owner, const TCalsat32* link);

    // CAT switched On (the wait starts) or Off (it ends).
    void CatSwitched(bool on);

    // The text for the link's current key.
    static QString Text(const QString& trackingKey);

private:
    void Elapsed();

    const TCalsat32* FLink;
    QTimer* tmrListening;
    // Said once for each key the link has read from.
    QString FToldFor;
    bool bTold = false;
};
