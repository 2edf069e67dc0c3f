/*
 * Turns one satellite contact and the parsed words of its text into ADIF bytes. AdifFieldsOf
 * collects name and value pairs in writing order, passing the satellite and the mode through
 * lookup tables. AdifRecordBytes then serialises the pairs with AdifFieldBytes, which
 * AdifHeaderBytes uses for its own fields too. Nothing is kept between calls, so a file is the
 * header's bytes once and then the records one after another.
 */
#include "AdifRecord.h"

#include "AdifBands.h"

#include <QTimeZone>

namespace {

// Names the tracking programs and element files use where LoTW's list has another.
struct LotwName {
    const char* Tracked;
    const char* Lotw;
};

constexpr LotwName LotwNames[] = {
    {"ISS", "ARISS"},    {"ISS (ZARYA)", "ARISS"}, {"ZARYA", "ARISS"},     {"AO-07", "AO-7"},
    {"QO100", "QO-100"}, {"ES'HAIL-2", "QO-100"},  {"ESHAIL-2", "QO-100"}, {"ES'HAIL 2", "QO-100"},
};

struct ModeName {
    const char* Radio;
    const char* Mode;
    const char* Submode;
};

constexpr ModeName ModeNames[] = {
    {"USB", "SSB", "USB"}, {"LSB", "SSB", "LSB"}, {"CW", "CW", ""},  {"CW-R", "CW", ""},
    {"CWR", "CW", ""},     {"CW-N", "CW", ""},    {"CWN", "CW", ""}, {"FM", "FM", ""},
    {"FM-N", "FM", ""},    {"FMN", "FM", ""},     {"NFM", "FM", ""}, {"AM", "AM", ""},
};

// GRIDSQUARE holds up to 8 characters; the two beyond go to GRIDSQUARE_EXT.
void AddLocator(QList<AdifField>& fields, const QString& name, const QString& locator) {
    if (locator.isEmpty())
        return;
    fields.append({name, locator.left(8)});
    if (locator.size() > 8)
        fields.append({name + QStringLiteral("_EXT"), locator.mid(8)});
}

// Replaces one for one, so a CR LF pair becomes two blanks and the count of characters stays the
// same.
QString OneLine(const QString& value) {
    QString line = value;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return line;
}

} // namespace

QString AdifVersion() {
    return QStringLiteral("3.1.4");
}

QString LotwSatelliteName(const QString& satellite) {
    const QString name = satellite.trimmed();
    // The whole trimmed name must match: "iss" gives "ARISS", while "RS-44" is in no row and comes
    // back as typed.
    for (const LotwName& entry : LotwNames)
        if (name.compare(QLatin1String(entry.Tracked), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.Lotw);
    return name;
}

AdifMode AdifModeOf(const QString& radioMode) {
    const QString mode = radioMode.trimmed();
    for (const ModeName& entry : ModeNames)
        if (mode.compare(QLatin1String(entry.Radio), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(entry.Mode), QString::fromLatin1(entry.Submode)};
    // Two empty strings make AdifFieldsOf leave out both MODE and SUBMODE.
    return {};
}

QList<AdifField> AdifFieldsOf(const SatelliteContact& contact, const ContactText& text) {
    QList<AdifField> fields;
    const auto add = [&fields](const char* name, const QString& value) {
        if (!value.isEmpty())
            fields.append({QString::fromLatin1(name), value});
    };
    // Appended directly because `add` drops empty values; a contact without a call sign still gets
    // "<CALL:0>".
    fields.append({QStringLiteral("CALL"), text.Call});
    // Convert before splitting, since the date can change with the time: 08:30 on 2 May at UTC+9
    // is written as 1 May, 233000.
    const QDateTime utc = contact.When.toTimeZone(QTimeZone::utc());
    add("QSO_DATE", utc.date().toString(QStringLiteral("yyyyMMdd")));
    add("TIME_ON", utc.time().toString(QStringLiteral("HHmmss")));
    add("PROP_MODE", QStringLiteral("SAT"));
    add("SAT_NAME", LotwSatelliteName(contact.Satellite));
    add("SAT_MODE", SatelliteModeOf(contact.UplinkHz, contact.DownlinkHz));
    // Zero stands for an unknown frequency, so neither a band nor a frequency is written for that
    // side.
    if (contact.UplinkHz > 0) {
        add("BAND", AdifBandOf(contact.UplinkHz));
        add("FREQ", MegahertzText(contact.UplinkHz));
    }
    if (contact.DownlinkHz > 0) {
        add("BAND_RX", AdifBandOf(contact.DownlinkHz));
        add("FREQ_RX", MegahertzText(contact.DownlinkHz));
    }
    const AdifMode mode = AdifModeOf(contact.UplinkMode);
    add("MODE", mode.Mode);
    add("SUBMODE", mode.Submode);
    add("RST_SENT", text.RstSent);
    add("RST_RCVD", text.RstRcvd);
    AddLocator(fields, QStringLiteral("GRIDSQUARE"), text.Locator);
    AddLocator(fields, QStringLiteral("MY_GRIDSQUARE"), contact.MyLocator);
    add("COMMENT", text.Comment);
    return fields;
}

QByteArray AdifFieldBytes(const AdifField& field) {
    // Clean and encode first, then count: the length must be that of the bytes written. An
    // accented letter such as "é" counts as two, and a count of characters would make a reader
    // stop short.
    const QByteArray value = OneLine(field.Value).toUtf8();
    return '<' + field.Name.toLatin1() + ':' + QByteArray::number(value.size()) + '>' + value;
}

QByteArray AdifRecordBytes(const QList<AdifField>& fields) {
    QByteArray record;
    for (const AdifField& field : fields)
        record += AdifFieldBytes(field) + ' ';
    return record + "<EOR>\r\n";
}

QByteArray AdifHeaderBytes(const QDateTime& created, const QStringList& notes) {
    QString text =
        QStringLiteral("Velmora satellite contacts, ADIF %1; dates and times in UTC.\r\n")
            .arg(AdifVersion());
    // In the free text a "<" would be taken for the start of a field, so it must not get through
    // from a note.
    for (const QString& note : notes)
        text += OneLine(note).replace(QLatin1Char('<'), QLatin1Char('(')) + QStringLiteral("\r\n");
    QByteArray header = text.toUtf8();
    const QDateTime utc = created.toTimeZone(QTimeZone::utc());
    for (const AdifField& field : {
             AdifField{QStringLiteral("ADIF_VER"), AdifVersion()},
             AdifField{QStringLiteral("PROGRAMID"), QStringLiteral("Velmora")},
             AdifField{QStringLiteral("PROGRAMVERSION"), QStringLiteral(VELMORA_VERSION)},
             AdifField{QStringLiteral("CREATED_TIMESTAMP"),
                       utc.toString(QStringLiteral("yyyyMMdd HHmmss"))},
         })
        header += AdifFieldBytes(field) + ' ';
    return header + "<EOH>\r\n";
}
