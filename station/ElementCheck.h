#pragma once
// Whether a downloaded element file may replace the one in the folder. A captive portal's
// page, an empty reply, a download cut short or an error page must never take the place of
// good elements, whichever parser reads them: the checks of the file's end are made on its
// text, apart from the parser.

#include "ElementFile.h"
#include "TwoLineElements.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct ElementCheck {
    bool Accepted = false;
    QString Reason; // why not, for the operator: "an HTML page, not elements", ...
    std::vector<TwoLineElements> Sets;
    ElementFormat Format = ElementFormat::TwoLine;
};

// The file suffix for a format: "txt", "json", "xml", "csv".
QString ElementSuffix(ElementFormat format);

// True when the text ends with a whole record of its format: line 1 and line 2 of a set with
// their checksums; a complete JSON or XML document, or a CSV row with every column, whose last
// element set holds every field SGP4 needs.
bool EndsWithWholeRecord(const QByteArray& body, ElementFormat format);

// `contentLength` is the length the server announced (-1 when it did not), `contentType` its
// Content-Type, `setsInOldFile` the sets of the file the reply would replace (0 when none).
ElementCheck CheckElementReply(const QByteArray& body, qint64 contentLength,
                               const QString& contentType, int setsInOldFile,
                               const QString& source);
