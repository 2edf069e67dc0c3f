/*
 * Recognises SatNOGS DB's JSON of transmitters and satellites, reads it into records and decides
 * whether a downloaded reply may replace the file at hand. SatnogsKindOf() only looks for key
 * names in the first bytes, so it can sort a file without parsing it. The two readers share
 * ReadRecords(), which reports most of what it leaves out as lines in leftOut, so one bad record
 * does not cost the rest. CheckSatnogsReply() runs its tests in turn and stops at the first that
 * fails, with the reason in the result.
 */
#include "SatnogsFiles.h"

#include "DownloadReply.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace {

// Enough for the first whole record of either kind (a transmitter is some 700 bytes).
constexpr int SatnogsHeadBytes = 8192;

// The highest frequency a plan takes, Hz: the amateur allocations end at 250 GHz, radios
// with converters at some 40 GHz; above this a value is a typing error.
constexpr double MaxPlanHertz = 300e9;

// Drops a UTF-8 byte order mark and leading white space, so that callers can test the first
// character that counts. It serves only for looking: the JSON parser gets the bytes as they came.
QByteArray SatnogsTextStart(const QByteArray& bytes) {
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    int start = 0;
    while (start < text.size() && (text.at(start) == ' ' || text.at(start) == '\t' ||
                                   text.at(start) == '\r' || text.at(start) == '\n'))
        ++start;
    return text.mid(start);
}

// A whole, positive number of hertz, written as a JSON number or (as some mirrors do) a text.
// Null and missing give nothing; anything else sets `fault`.
std::optional<int64_t> JsonHertz(const QJsonObject& object, const char* key, QString& fault,
                                 bool mayBeNegative = false) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    // NaN stands for "no number" and fails the isfinite() test below, so true, an array, an object
    // and text that does not read all end in the same fault.
    double number = std::nan("");
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            number = std::nan("");
    }
    // "145800000" and 145.8e6 pass; 145.8, probably meant as MHz, is not whole and fails. Zero
    // fails as a frequency but passes as a drift. The upper limit also keeps the value far below
    // 2^53, where a double still holds each whole number, so the cast at the end loses nothing.
    const bool whole = std::isfinite(number) && number == std::floor(number) &&
                       std::fabs(number) <= MaxPlanHertz && (mayBeNegative || number > 0);
    if (!whole) {
        // Several keys of a record share one fault text; the first fault stands and later ones do
        // not overwrite it.
        if (fault.isEmpty())
            fault =
                QStringLiteral("%1 is %2, not whole hertz")
                    .arg(QLatin1String(key), QString::fromUtf8(QJsonDocument(QJsonArray{value})
                                                                   .toJson(QJsonDocument::Compact)
                                                                   .mid(1)
                                                                   .chopped(1)));
        return std::nullopt;
    }
    return int64_t(number);
}

int JsonCatalogNumber(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    const double number = value.isString() ? value.toString().toDouble() : value.toDouble();
    return std::isfinite(number) && number >= 1 && number <= 999999999 &&
                   number == std::floor(number)
               ? int(number)
               : 0;
}

// A value that is not a JSON string gives an empty text, so a uuid or sat_id written as a number
// counts as missing and its record is left out.
QString JsonText(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString().trimmed();
}

SatnogsTransmitter SatnogsTransmitterOf(const QJsonObject& object, int index) {
    SatnogsTransmitter t;
    t.Index = index;
    t.Uuid = JsonText(object, "uuid");
    t.Description = JsonText(object, "description");
    t.Alive = object.value(QLatin1String("alive")).toBool(false);
    t.Type = JsonText(object, "type");
    // A bad frequency leaves its own field empty and sets Fault, but the record is still returned.
    // The order of these four calls decides which fault is told: uplink before downlink, low
    // before high.
    t.UplinkLow = JsonHertz(object, "uplink_low", t.Fault);
    t.UplinkHigh = JsonHertz(object, "uplink_high", t.Fault);
    t.DownlinkLow = JsonHertz(object, "downlink_low", t.Fault);
    t.DownlinkHigh = JsonHertz(object, "downlink_high", t.Fault);
    QString driftFault; // a drift is only shown: a bad one costs the record nothing
    t.UplinkDrift = JsonHertz(object, "uplink_drift", driftFault, true);
    t.DownlinkDrift = JsonHertz(object, "downlink_drift", driftFault, true);
    t.Mode = JsonText(object, "mode");
    t.UplinkMode = JsonText(object, "uplink_mode");
    t.Invert = object.value(QLatin1String("invert")).toBool(false);
    t.Baud = object.value(QLatin1String("baud")).toDouble(0);
    t.NoradNumber = JsonCatalogNumber(object, "norad_cat_id");
    t.NoradFollowNumber = JsonCatalogNumber(object, "norad_follow_id");
    t.SatId = JsonText(object, "sat_id");
    t.Status = JsonText(object, "status");
    t.Updated = JsonText(object, "updated");
    t.Service = JsonText(object, "service");
    return t;
}

SatnogsSatellite SatnogsSatelliteOf(const QJsonObject& object) {
    SatnogsSatellite s;
    s.SatId = JsonText(object, "sat_id");
    s.NoradNumber = JsonCatalogNumber(object, "norad_cat_id");
    s.NoradFollowNumber = JsonCatalogNumber(object, "norad_follow_id");
    s.Name = JsonText(object, "name");
    // One text holds all the names, parted by commas: "ZARYA, ISS,,ZARYA" gives ZARYA and ISS. A
    // missing text splits into one empty part, which is skipped.
    for (const QString& alias : JsonText(object, "names").split(QLatin1Char(','))) {
        const QString trimmed = alias.trimmed();
        if (!trimmed.isEmpty() && !s.Names.contains(trimmed))
            s.Names << trimmed;
    }
    s.Status = JsonText(object, "status");
    const QJsonValue decayed = object.value(QLatin1String("decayed"));
    // Null, missing and blank mean not decayed; any other value, such as a date, sets it.
    s.Decayed = !(decayed.isNull() || decayed.isUndefined() ||
                  (decayed.isString() && decayed.toString().trimmed().isEmpty()));
    s.Updated = JsonText(object, "updated");
    return s;
}

// The document's records: an array of objects, or one object.
QJsonArray JsonRecords(const QByteArray& bytes, const QString& source, QStringList& leftOut,
                       bool& parsed) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A failed parse gives a null document; an empty array does not, so a file without records is
    // no error here.
    parsed = !document.isNull();
    if (!parsed) {
        leftOut << QStringLiteral("%1: not a whole JSON document: %2 at byte %3")
                       .arg(source, error.errorString())
                       .arg(error.offset);
        return {};
    }
    return document.isArray() ? document.array() : QJsonArray{document.object()};
}

// The records of one file, each made by `make` from its object and its number (from 1); one
// without its key (named `keyName`, read by `keyOf`) is left out with a line, and a record
// given twice counts once: the first stands.
template <typename Record, typename Make, typename KeyOf>
std::vector<Record> ReadRecords(const QByteArray& bytes, const QString& source,
                                QStringList& leftOut, const char* keyName, Make make, KeyOf keyOf) {
    bool parsed = false;
    const QJsonArray records = JsonRecords(bytes, source, leftOut, parsed);
    std::vector<Record> read;
    read.reserve(size_t(records.size()));
    QSet<QString> seen;
    // The line numbers count each entry, skipped ones too, so "record 7" is the seventh in the
    // file.
    for (int i = 0; i < records.size(); ++i) {
        const QJsonValue record = records.at(i);
        if (!record.isObject()) {
            leftOut << QStringLiteral("%1, record %2: not an object").arg(source).arg(i + 1);
            continue;
        }
        Record made = make(record.toObject(), i + 1);
        // Copied out before the record is moved into the result below.
        const QString key = keyOf(made);
        if (key.isEmpty()) {
            leftOut << QStringLiteral("%1, record %2: no %3")
                           .arg(source)
                           .arg(i + 1)
                           .arg(QLatin1String(keyName));
            continue;
        }
        // A repeat is dropped without a line in leftOut, unlike the two cases above.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        read.push_back(std::move(made));
    }
    return read;
}

} // namespace

SatnogsKind SatnogsKindOf(const QByteArray& head) {
    // Cut to the same length that SatnogsKindOfFile() reads, so a whole document and the head of
    // its file are judged alike.
    const QByteArray text = SatnogsTextStart(head.left(SatnogsHeadBytes));
    if (!text.startsWith('[') && !text.startsWith('{'))
        return SatnogsKind::None;
    // Only the quoted key names are sought, so a downlink_low of null still counts, and a head cut
    // in mid-record does no harm once the names have come. An empty array "[]" has no names and is
    // None.
    if (text.contains("\"uuid\"") && text.contains("\"downlink_low\""))
        return SatnogsKind::Transmitters;
    if (text.contains("\"sat_id\"") && text.contains("\"names\""))
        return SatnogsKind::Satellites;
    return SatnogsKind::None;
}

SatnogsKind SatnogsKindOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SatnogsKind::None;
    // The head is enough for the test; a large file is not read whole just to learn its kind.
    return SatnogsKindOf(file.read(SatnogsHeadBytes));
}

std::vector<SatnogsTransmitter>
ReadSatnogsTransmitters(const QByteArray& bytes, const QString& source, QStringList& leftOut) {
    // The key name is used only in the message for a record without one; it must name the field
    // that the last lambda returns.
    return ReadRecords<SatnogsTransmitter>(
        bytes, source, leftOut, "uuid",
        [](const QJsonObject& object, int number) { return SatnogsTransmitterOf(object, number); },
        [](const SatnogsTransmitter& transmitter) { return transmitter.Uuid; });
}

std::vector<SatnogsSatellite> ReadSatnogsSatellites(const QByteArray& bytes, const QString& source,
                                                    QStringList& leftOut) {
    return ReadRecords<SatnogsSatellite>(
        bytes, source, leftOut, "sat_id",
        [](const QJsonObject& object, int) { return SatnogsSatelliteOf(object); },
        [](const SatnogsSatellite& satellite) { return satellite.SatId; });
}

QString SatnogsRecordNoun(SatnogsKind kind) {
    // None also gives "transmitters", so callers should have settled the kind before.
    return kind == SatnogsKind::Satellites ? QStringLiteral("satellites")
                                           : QStringLiteral("transmitters");
}

SatnogsCheck ReadSatnogsFileForUpdate(const QByteArray& bytes) {
    SatnogsCheck check;
    check.Kind = SatnogsKindOf(bytes);
    if (check.Kind == SatnogsKind::None)
        return check;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Kind is already set here: a document that does not parse comes back with its kind but
    // without keys.
    if (document.isNull())
        return check;
    const QJsonArray records =
        document.isArray() ? document.array() : QJsonArray{document.object()};
    const QLatin1String key(check.Kind == SatnogsKind::Transmitters ? "uuid" : "sat_id");
    for (const QJsonValue& record : records) {
        // An entry that is not an object becomes an empty one, has no id and is skipped.
        const QJsonObject object = record.toObject();
        const QString id = object.value(key).toString();
        if (id.isEmpty())
            continue;
        // Keys and Stamps grow together, so the same index in both belongs to one record; a record
        // without "updated" gets an empty stamp to keep them in step. A key given twice is listed
        // twice.
        check.Keys << id;
        check.Stamps << object.value(QLatin1String("updated")).toString();
    }
    check.Records = int(check.Keys.size());
    return check;
}

SatnogsCheck CheckSatnogsReply(const QByteArray& body, qint64 contentLength,
                               const QString& contentType, int recordsInOldFile) {
    SatnogsCheck check;
    check.Reason = ShortReplyReason(body, contentLength);
    if (!check.Reason.isEmpty())
        return check;
    // Lower case lets the tests below match tags however they are written. They come before the
    // test of the kind, which would refuse the page too but with a reason that says less.
    const QByteArray start = SatnogsTextStart(body.left(1024)).toLower();
    if (contentType.contains(QLatin1String("text/html"), Qt::CaseInsensitive) ||
        start.startsWith("<!doctype html") || start.contains("<html")) {
        check.Reason = QStringLiteral("an HTML page came back, not SatNOGS DB's data (a captive "
                                      "portal, a login or an error page?)");
        return check;
    }
    const SatnogsKind kind = SatnogsKindOf(body);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A reply cut off after its first record still shows its kind but does not parse, and gets the
    // message with the byte where parsing stopped.
    if (kind == SatnogsKind::None || document.isNull()) {
        check.Reason = kind == SatnogsKind::None
                           ? QStringLiteral("not SatNOGS DB's transmitters or satellites")
                           : QStringLiteral("it is not a whole JSON document (cut short?): %1 "
                                            "at byte %2")
                                 .arg(error.errorString())
                                 .arg(error.offset);
        return check;
    }
    // Replaces the whole result, which loses nothing as Reason was still empty.
    check = ReadSatnogsFileForUpdate(body);
    const QString noun = SatnogsRecordNoun(check.Kind);
    // Reached when the kind was recognised but no entry has an id; an empty array has already been
    // refused as no known kind.
    if (check.Records == 0) {
        check.Reason = QStringLiteral("it holds no %1").arg(noun);
        return check;
    }
    // Doubling the new count avoids rounding half of an odd one. With 1000 records in the old file
    // 499 are refused and 500 pass; with 3, one is refused and two pass. An old count of 0 lets
    // any reply with a record through.
    if (2 * check.Records < recordsInOldFile) {
        check.Reason = QStringLiteral("it holds %1 %2, fewer than half the %3 of the file it "
                                      "would replace")
                           .arg(check.Records)
                           .arg(noun)
                           .arg(recordsInOldFile);
        return check;
    }
    // Set only here, after each test has passed.
    check.Accepted = true;
    return check;
}
