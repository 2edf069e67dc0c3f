// One Orbit Mean-Elements Message record made an element set: the mean elements SGP4 takes,
// with their units as OMM writes them (degrees, revolutions per day, 1/earth radii).

#include "ElementFileReaders.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

struct Refused {
    QString Reason;
};

QString Text(const OmmFields& fields, const char* keyword) {
    const auto it = fields.constFind(QLatin1String(keyword));
    if (it == fields.constEnd() || it->trimmed().isEmpty())
        throw Refused{QStringLiteral("%1 is missing").arg(QLatin1String(keyword))};
    return it->trimmed();
}

double Number(const OmmFields& fields, const char* keyword) {
    const QString text = Text(fields, keyword);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw Refused{
            QStringLiteral("%1 holds \"%2\", not a number").arg(QLatin1String(keyword), text)};
    return value;
}

// Whole numbers as OMM writes them; JSON may write them as numbers ("25544" or "25544.0").
long long WholeNumber(const OmmFields& fields, const char* keyword, long long low, long long high) {
    const double value = Number(fields, keyword);
    if (value != std::floor(value) || value < double(low) || value > double(high))
        throw Refused{QStringLiteral("%1 holds \"%2\", not a whole number from %3 to %4")
                          .arg(QLatin1String(keyword), Text(fields, keyword))
                          .arg(low)
                          .arg(high)};
    return (long long)value;
}

// "2026-12-14T12:00:00.123456", UTC (a trailing "Z" allowed), as seconds since 1970.
double EpochUnix(const OmmFields& fields) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d(?:\\.\\d*)?)Z?$"));
    const QString text = Text(fields, "EPOCH");
    const QRegularExpressionMatch match = form.match(text);
    const QDate date =
        match.hasMatch()
            ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
            : QDate();
    const int hour = match.captured(4).toInt(), minute = match.captured(5).toInt();
    const double second = match.captured(6).toDouble();
    if (!date.isValid() || hour > 23 || minute > 59 || second >= 61)
        throw Refused{
            QStringLiteral(
                "EPOCH holds \"%1\", not a UTC instant such as 2026-12-14T12:00:00.000000")
                .arg(text)};
    const double days = double(date.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
    return days * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

QString Optional(const OmmFields& fields, const char* keyword) {
    return fields.value(QLatin1String(keyword)).trimmed();
}

TwoLineElements Elements(const OmmFields& fields) {
    // Only elements fitted for SGP4 in its own frame may be propagated by it. CelesTrak's
    // JSON and CSV name neither: absent means SGP4 and TEME.
    const QString theory = Optional(fields, "MEAN_ELEMENT_THEORY");
    if (!theory.isEmpty() && theory.compare(QLatin1String("SGP4"), Qt::CaseInsensitive) != 0)
        throw Refused{QStringLiteral("the elements are of the theory %1, not SGP4").arg(theory)};
    const QString frame = Optional(fields, "REF_FRAME");
    if (!frame.isEmpty() && frame.compare(QLatin1String("TEME"), Qt::CaseInsensitive) != 0)
        throw Refused{QStringLiteral("the elements are in the frame %1, not TEME").arg(frame)};

    TwoLineElements set;
    set.Name = Optional(fields, "OBJECT_NAME");
    set.ObjectId = Optional(fields, "OBJECT_ID");
    set.CatalogNumber = int(WholeNumber(fields, "NORAD_CAT_ID", 1, 999999999));
    if (!Optional(fields, "EPHEMERIS_TYPE").isEmpty())
        set.EphemerisType = int(WholeNumber(fields, "EPHEMERIS_TYPE", 0, 9));
    if (set.EphemerisType != 0)
        throw Refused{QStringLiteral("EPHEMERIS_TYPE is %1%2, and only SGP4 elements (0) are "
                                     "taken")
                          .arg(set.EphemerisType)
                          .arg(set.EphemerisType == 4 ? QStringLiteral(" (SGP4-XP)") : QString())};
    set.EpochUnix = EpochUnix(fields);
    set.MeanMotionRevPerDay = Number(fields, "MEAN_MOTION");
    if (set.MeanMotionRevPerDay <= 0)
        throw Refused{QStringLiteral("MEAN_MOTION must be greater than 0")};
    set.Eccentricity = Number(fields, "ECCENTRICITY");
    if (set.Eccentricity < 0 || set.Eccentricity >= 1)
        throw Refused{QStringLiteral("ECCENTRICITY must be from 0 to below 1")};
    set.InclinationDeg = Number(fields, "INCLINATION");
    set.RightAscensionDeg = Number(fields, "RA_OF_ASC_NODE");
    set.ArgumentOfPerigeeDeg = Number(fields, "ARG_OF_PERICENTER");
    set.MeanAnomalyDeg = Number(fields, "MEAN_ANOMALY");
    set.BStar = Number(fields, "BSTAR");
    return set;
}

} // namespace

void TakeOmmRecord(const OmmFields& fields, const QString& where, int recordNumber,
                   ElementFileContent& content) {
    try {
        TwoLineElements set = Elements(fields);
        set.LineNumber = recordNumber;
        content.Sets.push_back(set);
    } catch (const Refused& refused) {
        DamagedSet damaged;
        damaged.Name = Optional(fields, "OBJECT_NAME");
        bool ok = false;
        const double number = Optional(fields, "NORAD_CAT_ID").toDouble(&ok);
        if (ok && number >= 1 && number <= 999999999 && number == std::floor(number))
            damaged.CatalogNumber = int(number);
        const QString who =
            damaged.Name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(damaged.Name);
        damaged.Message = where + who + QStringLiteral(": ") + refused.Reason;
        content.Damaged.push_back(damaged);
    }
}
