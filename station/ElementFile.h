#pragma once
// Element files as operators download them, the format told from the content: two- and
// three-line sets (Alpha-5 catalogue numbers included), or Orbit Mean-Elements Messages in
// CelesTrak's JSON (an array of objects), CSV (a header row naming the fields, then one row per
// set) and CCSDS XML (ndm/omm, version 2.0).
//
// A damaged set (bad checksum, short or malformed line, stray line, an OMM record lacking a
// field or holding elements of another theory than SGP4) is skipped with one warning; the rest
// of the file is used. Where a satellite stands in a file twice, the set of the latest epoch
// is kept.

#include "TwoLineElements.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

enum class ElementFormat { TwoLine, OmmJson, OmmCsv, OmmXml };

// The format of a file's content, told from its first characters.
ElementFormat ElementFormatOf(const QByteArray& content);

// A set that was skipped: what is known of its satellite, and why.
struct DamagedSet {
    QString Name;          // empty when the set had no name or it could not be read
    int CatalogNumber = 0; // 0 when it could not be read
    QString Message;       // "amateur.txt, line 7: wrong checksum: ..."
};

class ElementFile {
public:
    // Reads and parses a file. Throws ElementError when it is missing or unreadable, and as
    // Parse does.
    static ElementFile Read(const QString& fileName);
    // `source` names the file in messages. Throws ElementError when nothing in the content is
    // an element set (a web page saved in place of the file says so).
    static ElementFile Parse(const QByteArray& content, const QString& source);
    // Sets read before (the downloaded folder's), kept as they are; `source` names them in
    // messages.
    static ElementFile FromSets(std::vector<TwoLineElements> sets, const QString& source);

    ElementFormat Format() const { return FFormat; }
    const QString& Source() const { return FSource; }
    // The usable sets in file order, one per satellite.
    const std::vector<TwoLineElements>& Sets() const { return FSets; }
    const std::vector<DamagedSet>& Damaged() const { return FDamaged; }
    // One line per damaged set: "warning: <its message>; the set is skipped".
    QStringList Warnings() const;

    // The set of catalogue number `catalogNumber` when it is > 0, else the set `name` names
    // (NameMatches), or null. Throws ElementError naming the line when the satellite's only
    // set is damaged.
    const TwoLineElements* Find(const QString& name, int catalogNumber = 0) const;

private:
    ElementFormat FFormat = ElementFormat::TwoLine;
    QString FSource;
    std::vector<TwoLineElements> FSets;
    std::vector<DamagedSet> FDamaged;
};

// The usable sets of a file (ElementFile::Read), for code that needs nothing else.
std::vector<TwoLineElements> ReadElementFile(const QString& fileName);

// True when `wanted` is the whole name, or one of its parenthesised parts ("FO-29" matches
// "JAS-2 (FO-29)"), letter case ignored.
bool NameMatches(const QString& name, const QString& wanted);
