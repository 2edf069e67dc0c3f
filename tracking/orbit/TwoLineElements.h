#pragma once
// One element set: the mean elements SGP4 takes, from a two-line set (line 1 and line 2 of 69
// columns each, the last column a checksum) or from an Orbit Mean-Elements Message. Reading
// whole element files is the station library's (ElementFile.h).

#include "Errors.h"

#include <QString>
#include <QStringList>
#include <vector>

// An element file that cannot be read, or a set that cannot be taken. The message names the
// file and the line or record.
class ElementError : public Error {
public:
    using Error::Error;
};

struct TwoLineElements {
    QString Name;          // the name line, without a leading "0 "; empty for a 2-line set
    int CatalogNumber = 0; // NORAD number, up to nine digits (Alpha-5 "A0000" is 100000)
    int LineNumber = 0;    // line of the file where line 1 stands (OMM: its line or record)
    double EpochUnix = 0;  // the elements' epoch, seconds since 1970-01-01 00:00 UTC
    double BStar = 0;      // drag term, 1/earth radii
    double InclinationDeg = 0;
    double RightAscensionDeg = 0; // of the ascending node
    double Eccentricity = 0;
    double ArgumentOfPerigeeDeg = 0;
    double MeanAnomalyDeg = 0;
    double MeanMotionRevPerDay = 0;
    QString ObjectId;      // international designator as OMM writes it ("1998-067A"); may be empty
    int EphemerisType = 0; // 0 SGP4; 4 is SGP4-XP, whose elements SGP4 cannot use

    // The name line, or the catalogue number for a set without one.
    QString DisplayName() const;
};

// The number an Alpha-5 catalogue field stands for ("A0000" 100000 to "Z9999" 339999; the
// letters I and O are not used), or 0 when the field is not of that form.
int Alpha5Number(const QString& field);

// Line 1 and line 2 of one set; `lineNumber` is where line 1 stands, for messages. Each line
// is checked for its columns and its checksum. Throws ElementError.
TwoLineElements ParseTwoLines(const QString& line1, const QString& line2, int lineNumber = 1);
