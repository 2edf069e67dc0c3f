/*
 * Reads the two 69-column lines of an element set into a TwoLineElements. ParseTwoLines first has
 * CheckLayout confirm the length, the blank columns and the checksum of both lines; the field
 * readers rely on that and pick out fixed columns without checking bounds. Failed checks go
 * through Fail, which throws an ElementError naming the line. Angles stay in degrees and the mean
 * motion in revolutions per day; Sgp4 converts them.
 */
#include "TwoLineElements.h"

#include "QuotedInput.h"

#include <QRegularExpression>
#include <cmath>

namespace {

constexpr int LineLength = 69;

// Marked noreturn because callers carry on after a failed check as if the value were good, with no
// return of their own.
[[noreturn]] void Fail(int lineNumber, const QString& what) {
    throw ElementError(QStringLiteral("line %1: %2").arg(lineNumber).arg(what));
}

// Sum of the digits of the first 68 columns, each "-" counting 1, modulo 10.
int Checksum(const QString& line) {
    int sum = 0;
    // Letters, blanks, points and plus signs count 0, and the checksum column itself is left out.
    // "1 25544U" adds 1+2+5+5+4+4 = 21. The line must have its full length, which CheckLayout
    // tests first.
    for (int i = 0; i < LineLength - 1; ++i) {
        const QChar c = line.at(i);
        if (c.isDigit())
            sum += c.digitValue();
        else if (c == QLatin1Char('-'))
            sum += 1;
    }
    return sum % 10;
}

// A line of the right length, with blanks where the columns are separated and the checksum in
// the last column. `blanks` are 1-based columns.
void CheckLayout(const QString& line, QChar number, std::initializer_list<int> blanks,
                 int lineNumber) {
    // Has to come first, as the tests below index fixed columns.
    if (line.size() != LineLength)
        Fail(lineNumber, QStringLiteral("an element line has %1 columns, this one has %2")
                             .arg(LineLength)
                             .arg(line.size()));
    if (line.at(0) != number || line.at(1) != QLatin1Char(' '))
        Fail(lineNumber,
             QStringLiteral("line %1 of an element set must begin with \"%1 \"").arg(number));
    // Catches what the checksum cannot: digits shifted by a column still add up to the same sum.
    for (int column : blanks) {
        if (line.at(column - 1) != QLatin1Char(' '))
            Fail(lineNumber, QStringLiteral("column %1 must be blank: the columns are out of place")
                                 .arg(column));
    }
    const QChar last = line.at(LineLength - 1);
    if (!last.isDigit())
        Fail(lineNumber, QStringLiteral("the last column must be the checksum digit"));
    if (last.digitValue() != Checksum(line))
        Fail(lineNumber, QStringLiteral("wrong checksum: the line adds up to %1, its last digit "
                                        "says %2")
                             .arg(Checksum(line))
                             .arg(last));
}

// Columns `first` to `last` (1-based, inclusive) as a number.
double Field(const QString& line, int first, int last, const char* what, int lineNumber) {
    // Columns count from 1 and QString from 0, so columns 21-32 become mid(20, 12). Padding is
    // trimmed, but a blank inside the number makes the conversion fail.
    const QString text = line.mid(first - 1, last - first + 1).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        Fail(lineNumber, QStringLiteral("columns %1-%2 (%3) hold %4, not a number")
                             .arg(first)
                             .arg(last)
                             .arg(QLatin1String(what), QuotedInput(text)));
    return value;
}

// A number written with an assumed leading decimal point and a power of ten: " 12345-4" is
// 0.12345e-4.
double ExponentField(const QString& line, int first, int last, const char* what, int lineNumber) {
    static const QRegularExpression form(QStringLiteral("^([ +-]?)(\\d{5})([+-]\\d)$"));
    // Not trimmed, since the first column holds the sign and the pattern counts on each column
    // being in place.
    const QString text = line.mid(first - 1, last - first + 1);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        Fail(lineNumber, QStringLiteral("columns %1-%2 (%3) hold %4, not a number of the "
                                        "form \" 12345-4\"")
                             .arg(first)
                             .arg(last)
                             .arg(QLatin1String(what), QuotedInput(text)));
    // The five digits are read as a whole number and scaled: "-11606-4" gives 0.11606, then
    // 0.000011606, and the sign is applied last.
    const double mantissa = match.captured(2).toDouble() * 1e-5;
    const double value = mantissa * std::pow(10.0, match.captured(3).toInt());
    return match.captured(1) == QLatin1String("-") ? -value : value;
}

int CatalogNumber(const QString& line, int lineNumber) {
    const QString text = line.mid(2, 5).trimmed();
    // Alpha-5 numbers start at 100000, so 0 can only mean that the field has another form. "25544"
    // gives 0 here and is read as a plain number below.
    const int alpha5 = Alpha5Number(text);
    if (alpha5 > 0)
        return alpha5;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        Fail(lineNumber, QStringLiteral("columns 3-7 (catalogue number) hold %1, neither a "
                                        "number nor an Alpha-5 number such as A0000")
                             .arg(QuotedInput(text)));
    return value;
}

// Days from 1970-01-01 to January 1 of `year` (Gregorian).
long long DaysToNewYear(int year) {
    long long days = 0;
    // Both century rules matter: 2000 is a leap year because 400 divides it. The year 2000 gives
    // 10957 days and 2001 gives 11323.
    for (int y = 1970; y < year; ++y)
        days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
    return days;
}

} // namespace

QString TwoLineElements::DisplayName() const {
    return Name.isEmpty() ? QString::number(CatalogNumber) : Name;
}

int Alpha5Number(const QString& field) {
    // The letters stand for 10 to 33; I and O are skipped, being read as 1 and 0.
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    if (field.size() != 5)
        return 0;
    const int letter = letters.indexOf(field.at(0));
    if (letter < 0)
        return 0;
    int digits = 0;
    for (int i = 1; i < 5; ++i) {
        const ushort c = field.at(i).unicode();
        // Compared with the plain digits because isDigit would also accept digits of other
        // scripts.
        if (c < '0' || c > '9')
            return 0;
        digits = digits * 10 + field.at(i).digitValue();
    }
    // The position in the list leads to the value: E is at index 4, so "E8493" is 14 * 10000 +
    // 8493 = 148493. Lower-case letters are not in the list and give 0.
    return (letter + 10) * 10000 + digits;
}

TwoLineElements ParseTwoLines(const QString& line1, const QString& line2, int lineNumber) {
    const int line2Number = lineNumber + 1;
    // Both lines are checked before any field is read, so the column positions used below exist in
    // each.
    CheckLayout(line1, QLatin1Char('1'), {2, 9, 18, 33, 44, 53, 62, 64}, lineNumber);
    CheckLayout(line2, QLatin1Char('2'), {2, 8, 17, 26, 34, 43, 52}, line2Number);

    TwoLineElements set;
    set.LineNumber = lineNumber;
    set.CatalogNumber = CatalogNumber(line1, lineNumber);
    // Keeps lines of two different satellites from being joined. Numbers are compared, not text,
    // so padding makes no difference.
    if (CatalogNumber(line2, line2Number) != set.CatalogNumber)
        Fail(line2Number, QStringLiteral("line 2 is of catalogue number %1, line 1 of %2")
                              .arg(CatalogNumber(line2, line2Number))
                              .arg(set.CatalogNumber));

    // Two-digit years: 57 to 99 are 1957 to 1999, 00 to 56 are 2000 to 2056.
    const int yy = int(Field(line1, 19, 20, "epoch year", lineNumber));
    const int year = yy < 57 ? 2000 + yy : 1900 + yy;
    const double day = Field(line1, 21, 32, "epoch day", lineNumber);
    if (day < 1 || day >= 367)
        Fail(lineNumber, QStringLiteral("epoch day %1 is not a day of the year").arg(day));
    // Day 1.0 is January 1 at 0h, hence the 1 taken off. Year 24 and day 1.5 give (19723 + 0.5) *
    // 86400 = 1704110400, noon on 2024-01-01.
    set.EpochUnix = (double(DaysToNewYear(year)) + day - 1.0) * 86400.0;
    set.BStar = ExponentField(line1, 54, 61, "drag term", lineNumber);
    // A blank column leaves the type at 0.
    if (line1.at(62).isDigit())
        set.EphemerisType = line1.at(62).digitValue();
    const QString designator = line1.mid(9, 8).trimmed();
    if (!designator.isEmpty()) {
        // "98067A": launch year, launch of the year, piece.
        const int yy = designator.left(2).toInt();
        set.ObjectId =
            QStringLiteral("%1-%2").arg(yy < 57 ? 2000 + yy : 1900 + yy).arg(designator.mid(2));
    }

    set.InclinationDeg = Field(line2, 9, 16, "inclination", line2Number);
    set.RightAscensionDeg = Field(line2, 18, 25, "right ascension", line2Number);
    // Field would miss the assumed decimal point, so the digits are handled here. Leading blanks
    // count as zeros: "   6703" becomes 0.0006703. The result is below 1 by construction, as Sgp4
    // requires.
    const QString eccentricity = line2.mid(26, 7);
    if (eccentricity.trimmed().isEmpty() ||
        !QRegularExpression(QStringLiteral("^ *\\d+$")).match(eccentricity).hasMatch())
        Fail(line2Number, QStringLiteral("columns 27-33 (eccentricity) hold %1, not digits")
                              .arg(QuotedInput(eccentricity)));
    set.Eccentricity =
        (QStringLiteral("0.") + eccentricity.trimmed().rightJustified(7, '0')).toDouble();
    set.ArgumentOfPerigeeDeg = Field(line2, 35, 42, "argument of perigee", line2Number);
    set.MeanAnomalyDeg = Field(line2, 44, 51, "mean anomaly", line2Number);
    set.MeanMotionRevPerDay = Field(line2, 53, 63, "mean motion", line2Number);
    // Sgp4 divides by the mean motion; refusing 0 here lets the message name the line.
    if (set.MeanMotionRevPerDay <= 0)
        Fail(line2Number, QStringLiteral("the mean motion must be greater than 0"));
    return set;
}
