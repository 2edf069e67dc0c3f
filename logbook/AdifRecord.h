#pragma once
// A satellite contact as an ADIF 3 record (the ADI form that LoTW's TQSL, QLog, CQRLOG,
// Wavelog, Cloudlog and WSJT-X import): `<NAME:LENGTH>value` fields, the length counting the
// value's bytes in UTF-8, the record ended by <EOR>; a file begins with a header of free text
// (never a "<") and a few fields, ended by <EOH>.
//
// LoTW matches a satellite contact on PROP_MODE "SAT", SAT_NAME and the bands, so those are
// always written; the others where the contact has them.

#include "ContactText.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// One logged contact, as the station had it at that moment.
struct SatelliteContact {
    QDateTime When;       // any time zone; written in UTC
    QString Text;         // the contact box's text
    QString Satellite;    // as the tracking link names it; empty before any satellite
    int64_t UplinkHz = 0; // on the air at the station; 0 when not known
    int64_t DownlinkHz = 0;
    QString UplinkMode; // the mode the uplink radio was set to: "LSB", "USB", "CW", "FM"
    QString MyLocator;  // the station's locator; empty when none is saved
};

struct AdifField {
    QString Name;
    QString Value;
    bool operator==(const AdifField& o) const { return Name == o.Name && Value == o.Value; }
};

// The satellite's name as LoTW knows it: the tracking programs' "ISS" is LoTW's "ARISS", for
// one. Letter case is ignored; a name the table does not hold is taken as it is.
QString LotwSatelliteName(const QString& satellite);

// ADIF's MODE and SUBMODE for a radio's mode: USB and LSB are SSB with the sideband as the
// submode; CW and FM (and their narrow and reverse forms) CW and FM; AM AM. Both empty for a
// mode ADIF has no name for.
struct AdifMode {
    QString Mode;
    QString Submode;
};
AdifMode AdifModeOf(const QString& radioMode);

// The record's fields in the order they are written: CALL (empty when the text's first word
// is not a call sign), QSO_DATE, TIME_ON, PROP_MODE, SAT_NAME, SAT_MODE, BAND, FREQ, BAND_RX,
// FREQ_RX, MODE, SUBMODE, RST_SENT, RST_RCVD, GRIDSQUARE(_EXT), MY_GRIDSQUARE(_EXT), COMMENT.
// Fields without a value are left out, CALL excepted.
QList<AdifField> AdifFieldsOf(const SatelliteContact& contact, const ContactText& text);

// One field: "<NAME:LENGTH>value". Control characters in the value become blanks, so that a
// record stays on one line.
QByteArray AdifFieldBytes(const AdifField& field);

// The fields on one line, then "<EOR>" and CR LF.
QByteArray AdifRecordBytes(const QList<AdifField>& fields);

// The file's header: a line naming the program and the format, the `notes` (each on its own
// line; a "<" in them is written as "("), then ADIF_VER, PROGRAMID, PROGRAMVERSION and
// CREATED_TIMESTAMP (`created` in UTC) and "<EOH>".
QByteArray AdifHeaderBytes(const QDateTime& created, const QStringList& notes = {});

// The ADIF version the records follow (GRIDSQUARE_EXT came with 3.1.4).
QString AdifVersion();
