/*
 * Decides whether a downloaded reply may stand in for an element file, by a chain of checks in
 * which the first to fail writes Reason and returns with Accepted still false. Size, gzip and HTML
 * are judged on the raw bytes; then the format told from the content is stored, the parser
 * supplies the sets, and the same format picks the test for the end of the text. Those end tests
 * look at the last record, since that is where a transfer cut short does its damage.
 */
#include "ElementCheck.h"

#include "DownloadReply.h"
#include "ElementFileReaders.h"
#include "ElementParsing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QXmlStreamReader>

namespace {

// The text without a byte-order mark and leading white space.
QByteArray Leading(const QByteArray& body, int length) {
    // The 16 extra bytes make up for a byte-order mark and a little white space; with more than
    // that in front, the result is shorter than `length`.
    QByteArray text = body.left(length + 16);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return text.trimmed().left(length);
}

bool IsHtml(const QByteArray& body, const QString& contentType) {
    if (contentType.contains(QLatin1String("text/html"), Qt::CaseInsensitive))
        return true;
    // Lower-casing first lets "<!DOCTYPE HTML" and "<HTML" match the lower-case patterns below.
    const QByteArray start = Leading(body, 1024).toLower();
    // An OMM XML file has a <body> of its own: only the html element tells a page.
    return start.startsWith("<!doctype html") || start.contains("<html");
}

// Blank lines are dropped so that empty lines after the last record do not pass for the record
// itself.
QList<QByteArray> NonEmptyLines(const QByteArray& body) {
    QList<QByteArray> lines;
    for (QByteArray line : TextLines(body)) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Column 69 of an element line: the sum of its digits, a "-" counting one, modulo 10.
bool IsWholeElementLine(const QByteArray& line, char number) {
    // The size is tested first because it makes the fixed indexes, up to 68, valid.
    if (line.size() != 69 || line.at(0) != number || line.at(1) != ' ')
        return false;
    // Letters, spaces, points and plus signs add nothing. The field "-11606-4" adds
    // 1+1+1+6+0+6+1+4 = 20; a whole line summing to 127 must end in "7".
    int sum = 0;
    for (int i = 0; i < 68; ++i) {
        const char c = line.at(i);
        if (c >= '0' && c <= '9')
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    return line.at(68) == char('0' + sum % 10);
}

// The fields SGP4 cannot fly without, by their OMM names.
const char* const OmmFields[] = {"NORAD_CAT_ID",      "EPOCH",        "MEAN_MOTION",
                                 "ECCENTRICITY",      "INCLINATION",  "RA_OF_ASC_NODE",
                                 "ARG_OF_PERICENTER", "MEAN_ANOMALY", "BSTAR"};

bool JsonEndsWithWholeRecord(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    // An empty array yields an empty object here, so "[]" fails at the first field.
    const QJsonObject last =
        document.isArray() ? document.array().last().toObject() : document.object();
    for (const char* field : OmmFields) {
        const QJsonValue value = last.value(QLatin1String(field));
        // toString() gives its default "x" for a value that is not a string, so a JSON number
        // passes while the string "" is refused.
        if (value.isUndefined() || value.isNull() || value.toString(QStringLiteral("x")).isEmpty())
            return false;
    }
    return true;
}

// Complete XML whose last element set holds every field.
bool XmlEndsWithWholeRecord(const QByteArray& body) {
    QXmlStreamReader reader(body);
    // Nothing is taken from the tokens: reading to the end makes the reader check the nesting, and
    // a document that stops before its closing tags ends in an error.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return false;
    const QByteArray last = body.mid(body.lastIndexOf("<omm"));
    for (const char* field : OmmFields) {
        const QByteArray open = QByteArray("<") + field + '>';
        const int at = last.indexOf(open);
        // An element opened and closed at once has "<" right after its opening tag and counts as
        // missing; the short form "<BSTAR/>" is not found at all.
        if (at < 0 || last.mid(at + open.size(), 1) == "<")
            return false;
    }
    return true;
}

// Every field of the header in the last row, those of an element set not empty.
bool CsvEndsWithWholeRecord(const QList<QByteArray>& lines) {
    // A header alone names fields but holds no record.
    if (lines.size() < 2)
        return false;
    const QList<QByteArray> header = lines.first().split(',');
    const QList<QByteArray> row = lines.last().split(',');
    // A row that breaks off early has fewer commas than the header. Equal sizes also make
    // row.at(i) below valid for each header index.
    if (row.size() != header.size())
        return false;
    for (int i = 0; i < header.size(); ++i) {
        for (const char* field : OmmFields) {
            if (header.at(i).trimmed() == field && row.at(i).trimmed().isEmpty())
                return false;
        }
    }
    return true;
}

} // namespace

QString ElementSuffix(ElementFormat format) {
    switch (format) {
    case ElementFormat::OmmJson:
        return QStringLiteral("json");
    case ElementFormat::OmmXml:
        return QStringLiteral("xml");
    case ElementFormat::OmmCsv:
        return QStringLiteral("csv");
    // Leaves the switch for the shared return, which also covers a value outside the enum.
    case ElementFormat::TwoLine:
        break;
    }
    return QStringLiteral("txt");
}

bool EndsWithWholeRecord(const QByteArray& body, ElementFormat format) {
    switch (format) {
    case ElementFormat::OmmJson:
        return JsonEndsWithWholeRecord(body);
    case ElementFormat::OmmXml:
        return XmlEndsWithWholeRecord(body);
    case ElementFormat::OmmCsv:
        return CsvEndsWithWholeRecord(NonEmptyLines(body));
    case ElementFormat::TwoLine: {
        const QList<QByteArray> lines = NonEmptyLines(body);
        return lines.size() >= 2 && IsWholeElementLine(lines.at(lines.size() - 2), '1') &&
               IsWholeElementLine(lines.last(), '2');
    }
    }
    return false;
}

ElementCheck CheckElementReply(const QByteArray& body, qint64 contentLength,
                               const QString& contentType, int setsInOldFile,
                               const QString& source) {
    ElementCheck check;
    check.Reason = ShortReplyReason(body, contentLength);
    if (!check.Reason.isEmpty())
        return check;
    // A ".gz" file named as a source: its bytes read as nothing the program knows.
    if (body.startsWith("\x1f\x8b")) {
        check.Reason = QStringLiteral("a gzip-compressed file came back, not elements as they "
                                      "are: give the source the URL of the file unpacked");
        return check;
    }
    if (IsHtml(body, contentType)) {
        check.Reason = QStringLiteral("an HTML page came back, not elements (a captive portal, a "
                                      "login or an error page?)");
        return check;
    }
    // Stored before parsing, so a reply the parser refuses still carries the format it was taken
    // for.
    check.Format = ElementFormatOf(body);
    try {
        check.Sets = ParseElementSets(body, source);
    } catch (const ElementError& e) {
        check.Reason = QStringLiteral("not an element file: %1").arg(e.Message());
        return check;
    }
    if (check.Sets.empty()) {
        check.Reason = QStringLiteral("it holds no element set");
        return check;
    }
    // That some sets were read says nothing of how the text ends, so the end is tested apart from
    // them.
    if (!EndsWithWholeRecord(body, check.Format)) {
        check.Reason = QStringLiteral("it does not end with a whole element set (cut short?)");
        return check;
    }
    // Doubling the new count avoids the rounding of an integer half: against 5 old sets, 2 are
    // refused (4 < 5) and 3 pass (6). Exactly half passes, and with no old file (0) nothing is
    // refused here.
    if (2 * int(check.Sets.size()) < setsInOldFile) {
        check.Reason = QStringLiteral("it holds %1 sets, fewer than half the %2 of the file it "
                                      "would replace")
                           .arg(check.Sets.size())
                           .arg(setsInOldFile);
        return check;
    }
    // The one place that accepts. Callers must look at Accepted and not at Sets, which are already
    // filled when one of the last two checks refuses.
    check.Accepted = true;
    return check;
}
