#pragma once
// Publishes the satellite followed to the tracking key, through the writer velmora-tracker
// track uses (same values, same format), and notices another program publishing to the same
// key: two writers would make Velmora's link jump between satellites.

#include <QString>
#include <optional>

class TrackingPublisher {
public:
    // `key` below HKEY_CURRENT_USER of the registry stand-in RegistryFileName(); `publisher` is
    // written as "Publisher" beside the values (PublisherName).
    TrackingPublisher(QString key, QString publisher);

    enum class Result { Written, ForeignWriter };
    // Writes "Satellite", "RangeRate" and "Publisher". Before writing, the key must still hold what
    // was written here last; if it does not, another program writes it, nothing is written and
    // ForeignWriter is returned. Throws as PublishTrackingValues does.
    Result Publish(const QString& satellite, double rangeRateMps);
    // Publishing stops or starts over: what the key holds now is taken as it is.
    void Reset() { FLast.reset(); }

    const QString& Key() const { return FKey; }
    // The range-rate text last written, empty before the first write.
    QString LastRangeRate() const { return FLast ? FLast->RangeRate : QString(); }

private:
    struct Written {
        QString Satellite;
        QString RangeRate;
    };
    QString FKey;
    QString FPublisher;
    std::optional<Written> FLast;
};
