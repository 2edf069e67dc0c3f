#pragma once
// The readers behind ElementFile, one per format. Each appends the sets it reads and the sets
// it skips; none throws for a damaged set. `source` names the file in messages.

#include "ElementFile.h"

#include <QHash>

// The lines of a text, each without its end: CR LF, LF, or CR alone (a file saved by an old
// Macintosh program, or passed through one). A final line end starts no further line.
QStringList TextLines(const QString& text);
QList<QByteArray> TextLines(const QByteArray& text);

struct ElementFileContent {
    std::vector<TwoLineElements> Sets;
    std::vector<DamagedSet> Damaged;
};

void ReadTwoLineText(const QString& text, const QString& source, ElementFileContent& content);
void ReadOmmJson(const QByteArray& bytes, const QString& source, ElementFileContent& content);
void ReadOmmCsv(const QString& text, const QString& source, ElementFileContent& content);
void ReadOmmXml(const QByteArray& bytes, const QString& source, ElementFileContent& content);

// One field of an OMM record: its text, or the number a JSON file wrote as a number (kept as
// it is, rather than written out and read back).
struct OmmValue {
    QString Text;
    double Number = 0;
    bool IsNumber = false;

    OmmValue() = default;
    OmmValue(QString text) : Text(std::move(text)) {}
    explicit OmmValue(double number) : Number(number), IsNumber(true) {}
    QString ToText() const { return IsNumber ? QString::number(Number, 'g', 17) : Text; }
};

// One OMM record's fields by keyword (EPOCH, MEAN_MOTION, ...). `where` names the record in
// messages ("amateur.json, record 3"). Appends the set, or the damaged set with the reason it
// cannot be taken.
using OmmFields = QHash<QString, OmmValue>;
void TakeOmmRecord(const OmmFields& fields, const QString& where, int recordNumber,
                   ElementFileContent& content);
