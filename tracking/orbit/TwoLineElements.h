#pragma once
// Two-line element sets as NORAD publishes them and amateur operators download them: an optional
// name line, then line 1 and line 2 of 69 columns each, the last column a checksum.

#include "Errors.h"

#include <QString>
#include <QStringList>
#include <vector>

// An element file that cannot be read or a line that is not an element line. The message names
// the file and the line.
class ElementError : public Error {
public:
    using Error::Error;
};

struct TwoLineElements {
    QString Name;          // the name line, without a leading "0 "; empty for a 2-line set
    int CatalogNumber = 0; // NORAD number
    int LineNumber = 0;    // line of the file where line 1 stands
    double EpochUnix = 0;  // the elements' epoch, seconds since 1970-01-01 00:00 UTC
    double BStar = 0;      // drag term, 1/earth radii
    double InclinationDeg = 0;
    double RightAscensionDeg = 0; // of the ascending node
    double Eccentricity = 0;
    double ArgumentOfPerigeeDeg = 0;
    double MeanAnomalyDeg = 0;
    double MeanMotionRevPerDay = 0;

    // The name line, or the catalogue number for a set without one.
    QString DisplayName() const;
};

// Line 1 and line 2 of one set; `lineNumber` is where line 1 stands, for messages. Each line
// is checked for its columns and its checksum. Throws ElementError.
TwoLineElements ParseTwoLines(const QString& line1, const QString& line2, int lineNumber = 1);

// Every set of a file's text, 3-line and 2-line sets mixed; blank lines are skipped. `source`
// names the file in messages. Throws ElementError on the first bad line.
std::vector<TwoLineElements> ParseElementText(const QString& text, const QString& source);

// Reads and parses a file. Throws ElementError also when it is missing or unreadable.
std::vector<TwoLineElements> ReadElementFile(const QString& fileName);

// True when `wanted` is the whole name, or one of its parenthesised parts ("FO-29" matches
// "JAS-2 (FO-29)"), letter case ignored.
bool NameMatches(const QString& name, const QString& wanted);

// The set of the satellite `wanted` names (by NORAD number when `catalogNumber` > 0), or null.
const TwoLineElements* FindElements(const std::vector<TwoLineElements>& sets, const QString& wanted,
                                    int catalogNumber = 0);
