// One Orbit Mean-Elements Message record made an element set: the mean elements SGP4 takes,
// with their units as OMM writes them (degrees, revolutions per day, 1/earth radii).

#include "ElementFileReaders.h"
#include "QuotedInput.h"

#include <QDate>
#include <cmath>

namespace {

// Thrown by the helpers below and caught in TakeOmmRecord, so a bad field costs its own record and
// reading goes on with the next. Reason is worded to follow "where (name): " in the damaged set's
// message.
struct Refused {
    QString Reason;
};

// The required-field lookup under Text, Number and WholeNumber. A keyword present with blank text
// counts as missing, as an empty CSV cell would be. IsNumber is tested first because a JSON number
// is held in Number, and its Text says nothing about it. The reference points into `fields`, which
// must outlive it.
const OmmValue& Field(const OmmFields& fields, const QString& keyword) {
    const auto it = fields.constFind(keyword);
    if (it == fields.constEnd() || (!it->IsNumber && it->Text.trimmed().isEmpty()))
        throw Refused{QStringLiteral("%1 is missing").arg(keyword)};
    return *it;
}

QString Text(const OmmFields& fields, const QString& keyword) {
    return Field(fields, keyword).ToText().trimmed();
}

double Number(const OmmFields& fields, const QString& keyword) {
    const OmmValue& field = Field(fields, keyword);
    if (field.IsNumber)
        return field.Number;
    const QString text = field.Text.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw Refused{QStringLiteral("%1 holds %2, not a number").arg(keyword, QuotedInput(text))};
    return value;
}

// Whole numbers as OMM writes them; JSON may write them as numbers ("25544" or "25544.0").
long long WholeNumber(const OmmFields& fields, const QString& keyword, long long low,
                      long long high) {
    // Going through double lets "25544.0" pass as 25544 while "25544.5" is refused by the floor
    // test. The range is tested before the cast, since converting a double that does not fit the
    // integer type is undefined.
    const double value = Number(fields, keyword);
    if (value != std::floor(value) || value < double(low) || value > double(high))
        throw Refused{QStringLiteral("%1 holds %2, not a whole number from %3 to %4")
                          .arg(keyword, QuotedInput(Text(fields, keyword)))
                          .arg(low)
                          .arg(high)};
    return (long long)value;
}

// Digits only, or -1.
int Digits(QStringView text) {
    // There is no overflow check here, so callers must keep the text to nine digits: 999999999
    // still fits an int. A sign or a space gives -1, unlike toInt, which would take "+5".
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return text.isEmpty() ? -1 : value;
}

// "2026-12-14T12:00:00.123456", UTC (a trailing "Z" allowed), as seconds since 1970. Read by
// hand: a file of CelesTrak's "active" group holds ten thousand of them.
double EpochUnix(const OmmFields& fields) {
    const QString text = Text(fields, QStringLiteral("EPOCH"));
    QStringView view(text);
    if (view.endsWith(QLatin1Char('Z')))
        view.chop(1);
    // The fixed positions are tested before anything is cut out, and && stops at the length test,
    // so view[4] to view[16] are read only when 19 characters are there. Position 19 may hold only
    // the point that starts a fraction.
    const bool shaped = view.size() >= 19 && view[4] == QLatin1Char('-') &&
                        view[7] == QLatin1Char('-') && view[10] == QLatin1Char('T') &&
                        view[13] == QLatin1Char(':') && view[16] == QLatin1Char(':') &&
                        (view.size() == 19 || view[19] == QLatin1Char('.'));
    // The 20 characters taken off are the 19 of the date and time and the point. "12:00:00.123456"
    // has 6 fraction digits, giving 123456 / 10^6 = 0.123456 s. Without a point the count is -1,
    // which reads as no fraction; more than nine digits give -1 and are refused below, as they
    // could overflow Digits.
    const int fractionDigits = shaped ? int(view.size()) - 20 : 0;
    const int fraction = fractionDigits <= 0 ? 0 : fractionDigits > 9 ? -1 : Digits(view.mid(20));
    const QDate date =
        shaped ? QDate(Digits(view.mid(0, 4)), Digits(view.mid(5, 2)), Digits(view.mid(8, 2)))
               : QDate();
    const int hour = shaped ? Digits(view.mid(11, 2)) : -1;
    const int minute = shaped ? Digits(view.mid(14, 2)) : -1;
    const int whole = shaped ? Digits(view.mid(17, 2)) : -1;
    const double second =
        whole + (fractionDigits > 0 ? fraction / std::pow(10.0, fractionDigits) : 0.0);
    // Second 60 is allowed for a leap second. In the sum below 23:59:60 comes to the same value as
    // 00:00:00 of the next day, as Unix time has no leap seconds.
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || whole < 0 ||
        whole > 60 || fraction < 0)
        throw Refused{
            QStringLiteral("EPOCH holds %1, not a UTC instant such as 2026-12-14T12:00:00.000000")
                .arg(QuotedInput(text))};
    // Whole days between Julian day numbers, so no time zone or daylight saving enters.
    // 1970-01-02T00:00:01 gives 1 * 86400 + 1 = 86401.
    const double days = double(date.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
    return days * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

// Unlike Field this never throws Refused: an absent keyword and a blank one both give an empty
// string. TakeOmmRecord relies on that inside its catch block, where a second Refused would escape
// to the reader.
QString Optional(const OmmFields& fields, const QString& keyword) {
    const auto it = fields.constFind(keyword);
    return it == fields.constEnd() ? QString() : it->ToText().trimmed();
}

TwoLineElements Elements(const OmmFields& fields) {
    // Only elements fitted for SGP4 in its own frame may be propagated by it. CelesTrak's
    // JSON and CSV name neither: absent means SGP4 and TEME.
    const QString theory = Optional(fields, QStringLiteral("MEAN_ELEMENT_THEORY"));
    if (!theory.isEmpty() && theory.compare(QLatin1String("SGP4"), Qt::CaseInsensitive) != 0)
        throw Refused{QStringLiteral("the elements are of the theory %1, not SGP4")
                          .arg(InputExcerpt(theory))};
    const QString frame = Optional(fields, QStringLiteral("REF_FRAME"));
    if (!frame.isEmpty() && frame.compare(QLatin1String("TEME"), Qt::CaseInsensitive) != 0)
        throw Refused{
            QStringLiteral("the elements are in the frame %1, not TEME").arg(InputExcerpt(frame))};

    TwoLineElements set;
    set.Name = Optional(fields, QStringLiteral("OBJECT_NAME"));
    set.ObjectId = Optional(fields, QStringLiteral("OBJECT_ID"));
    set.CatalogNumber = int(WholeNumber(fields, QStringLiteral("NORAD_CAT_ID"), 1, 999999999));
    // Absent or blank leaves the member at its default. A value that is given must be a whole
    // number from 0 to 9 before it is compared with 0, so "x" is refused as malformed and 4 as a
    // type that is not taken.
    if (!Optional(fields, QStringLiteral("EPHEMERIS_TYPE")).isEmpty())
        set.EphemerisType = int(WholeNumber(fields, QStringLiteral("EPHEMERIS_TYPE"), 0, 9));
    if (set.EphemerisType != 0)
        throw Refused{QStringLiteral("EPHEMERIS_TYPE is %1%2, and only SGP4 elements (0) are "
                                     "taken")
                          .arg(set.EphemerisType)
                          .arg(set.EphemerisType == 4 ? QStringLiteral(" (SGP4-XP)") : QString())};
    set.EpochUnix = EpochUnix(fields);
    set.MeanMotionRevPerDay = Number(fields, QStringLiteral("MEAN_MOTION"));
    if (set.MeanMotionRevPerDay <= 0)
        throw Refused{QStringLiteral("MEAN_MOTION must be greater than 0")};
    set.Eccentricity = Number(fields, QStringLiteral("ECCENTRICITY"));
    // From 1 on the orbit is no longer a closed ellipse, which mean elements cannot describe.
    if (set.Eccentricity < 0 || set.Eccentricity >= 1)
        throw Refused{QStringLiteral("ECCENTRICITY must be from 0 to below 1")};
    // The angles and BSTAR must be there and be finite, but no range is imposed. BSTAR may rightly
    // be negative, as a fitted drag term can be.
    set.InclinationDeg = Number(fields, QStringLiteral("INCLINATION"));
    set.RightAscensionDeg = Number(fields, QStringLiteral("RA_OF_ASC_NODE"));
    set.ArgumentOfPerigeeDeg = Number(fields, QStringLiteral("ARG_OF_PERICENTER"));
    set.MeanAnomalyDeg = Number(fields, QStringLiteral("MEAN_ANOMALY"));
    set.BStar = Number(fields, QStringLiteral("BSTAR"));
    return set;
}

} // namespace

void TakeOmmRecord(const OmmFields& fields, const QString& where, int recordNumber,
                   ElementFileContent& content) {
    try {
        // The set is added only once Elements has returned, so a record refused halfway leaves
        // nothing in Sets and goes to Damaged instead.
        TwoLineElements set = Elements(fields);
        set.LineNumber = recordNumber;
        content.Sets.push_back(set);
    } catch (const Refused& refused) {
        DamagedSet damaged;
        damaged.Name = Optional(fields, QStringLiteral("OBJECT_NAME"));
        bool ok = false;
        // Read again here because the refusal may have come before the number was reached, or
        // because of it. Parsing as double accepts "25544.0" as WholeNumber does; anything outside
        // its limits leaves CatalogNumber at its default.
        const double number = Optional(fields, QStringLiteral("NORAD_CAT_ID")).toDouble(&ok);
        if (ok && number >= 1 && number <= 999999999 && number == std::floor(number))
            damaged.CatalogNumber = int(number);
        const QString who = damaged.Name.isEmpty()
                                ? QString()
                                : QStringLiteral(" (%1)").arg(InputExcerpt(damaged.Name));
        damaged.Message = where + who + QStringLiteral(": ") + refused.Reason;
        content.Damaged.push_back(damaged);
    }
}
