#pragma once
// SatNOGS DB's transmitters and satellites as its API serves them (JSON arrays of objects),
// downloaded into the element folder beside the element files. A file's kind is told from its
// content, never from its name, so a mirror added with --source is read as well.
//
// The data is kept by a community and uneven: numbers may be null, a plain transmitter may
// repeat its low edge as its high one, labels may be wrong. The records are read as they are;
// what they mean is decided where plans are built (TransmitterPlans.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

enum class SatnogsKind { None, Transmitters, Satellites };

// From the first bytes of a file: a JSON array (or one object) whose first record carries the
// transmitter fields ("uuid", "downlink_low") or the satellite ones ("sat_id", "names").
// Element files (OMM keywords are upper case; two-line sets are not JSON) are never taken.
SatnogsKind SatnogsKindOf(const QByteArray& head);
// The kind of the file at `path` from its first bytes; None when it cannot be read.
SatnogsKind SatnogsKindOfFile(const QString& path);

struct SatnogsTransmitter {
    QString Uuid;
    QString Description;
    bool Alive = false;
    QString Type; // "Transmitter", "Transceiver", "Transponder"
    // Whole hertz; nothing where the record holds null (or no number).
    std::optional<int64_t> UplinkLow, UplinkHigh, DownlinkLow, DownlinkHigh;
    std::optional<int64_t> UplinkDrift, DownlinkDrift;
    QString Mode;       // the downlink's
    QString UplinkMode; // empty when null
    bool Invert = false;
    double Baud = 0;
    int NoradNumber = 0; // 0 when null
    int NoradFollowNumber = 0;
    QString SatId;
    QString Status; // "active", "inactive", "invalid"
    QString Updated;
    QString Service;
    int Index = 0; // its place in the file, from 1
    // A value that is there but not what its field holds ("uplink_low is \"abc\", not whole
    // hertz"); such a record is never tuned.
    QString Fault;
};

struct SatnogsSatellite {
    QString SatId;
    int NoradNumber = 0;
    int NoradFollowNumber = 0;
    QString Name;
    QStringList Names; // the aliases of "names", trimmed, empty ones left out
    QString Status;    // "alive", "dead", "future", "re-entered"
    bool Decayed = false;
    QString Updated;
};

// The records of a file of that kind. A record that is not an object, or lacks the key that
// joins it ("uuid", "sat_id"), is left out with one line in `leftOut`. Throws nothing: a
// document that does not parse gives no record and says so in `leftOut`.
std::vector<SatnogsTransmitter>
ReadSatnogsTransmitters(const QByteArray& bytes, const QString& source, QStringList& leftOut);
std::vector<SatnogsSatellite> ReadSatnogsSatellites(const QByteArray& bytes, const QString& source,
                                                    QStringList& leftOut);

// Whether a downloaded SatNOGS DB file may replace the one in the folder: not empty, not cut
// short of its Content-Length, not an HTML page, a whole JSON document of that kind holding at
// least one record and at least half the records of the file it would replace.
struct SatnogsCheck {
    bool Accepted = false;
    QString Reason;
    SatnogsKind Kind = SatnogsKind::None;
    int Records = 0;
    // By uuid (transmitters) or sat_id (satellites), with the "updated" stamp of each.
    QStringList Keys, Stamps;
};
SatnogsCheck CheckSatnogsReply(const QByteArray& body, qint64 contentLength,
                               const QString& contentType, int recordsInOldFile);

// The records of an existing file of that kind with their keys and stamps, for the counts
// of the update (Records 0 when the file is of another kind or does not parse).
SatnogsCheck ReadSatnogsFileForUpdate(const QByteArray& bytes);

// The singular and plural noun of a kind's records: "transmitters", "satellites".
QString SatnogsRecordNoun(SatnogsKind kind);
