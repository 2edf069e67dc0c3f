// Dates and times: a double counting days since 30 December 1899, the time of day as the
// fraction, written and read in the user's short date and long time formats.

#include "ValueSyntax.h"

#include "Errors.h"
#include "QuotedInput.h"
#include "RegionalSettings.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;

QDate Epoch() {
    return QDate(1899, 12, 30);
}

struct DateAndTime {
    QDate date;
    QTime time;
};

// Before the epoch the whole days count backwards but the fraction still runs forwards through
// the day: -1.25 is 29 December 1899, 06:00. Times are rounded to the millisecond.
DateAndTime Split(TDateTime value) {
    // Far outside any calendar Qt keeps; such a value has no text.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return {};
    double days = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - days) * MSecsPerDay);
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        days += 1;
    }
    return {Epoch().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(msecs))};
}

TDateTime Join(const QDate& date, const QTime& time) {
    const double days = double(Epoch().daysTo(date));
    const double fraction = double(time.msecsSinceStartOfDay()) / MSecsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

bool HasTwoDigitYear(const QString& format) {
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

// A two-digit year would read back in the wrong century, so dates are written with four.
QString FourDigitYearFormat(const QString& format) {
    if (!HasTwoDigitYear(format))
        return format;
    QString widened = format;
    return widened.replace(QLatin1String("yy"), QLatin1String("yyyy"));
}

QString DateText(const QDate& date) {
    const RegionalSettings& settings = RegionalSettings::Current();
    return settings.Locale.toString(date, FourDigitYearFormat(settings.ShortDateFormat));
}

// The written form first, then the user's own; a two-digit year falls within the 100 years
// that begin 50 years before today, as the operating systems' windows do.
QDate ParseDate(const QString& text) {
    const RegionalSettings& settings = RegionalSettings::Current();
    QDate date = settings.Locale.toDate(text, FourDigitYearFormat(settings.ShortDateFormat));
    if (date.isValid() || !HasTwoDigitYear(settings.ShortDateFormat))
        return date;
    date = settings.Locale.toDate(text, settings.ShortDateFormat);
    if (!date.isValid())
        return date;
    const int first = QDate::currentDate().year() - 50;
    int year = date.year();
    while (year < first)
        year += 100;
    return QDate(year, date.month(), date.day());
}

// A stored time is a time of day without a zone, but the long time formats of most locales
// end in the zone's name ("t"), which QLocale cannot parse back: the format without it, and
// without the blank in front of it. Quoted literals are kept as they are.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
            // At the start, the blank after the zone goes instead.
            if (result.isEmpty())
                while (i + 1 < format.size() && format.at(i + 1).isSpace())
                    ++i;
            continue;
        }
        result += c;
    }
    return result;
}

QString LongTimeFormat() {
    return WithoutTimeZone(RegionalSettings::Current().LongTimeFormat);
}

QString TimeText(const QTime& time) {
    return RegionalSettings::Current().Locale.toString(time, LongTimeFormat());
}

// Date and time are parsed apart so that a local time that a daylight-saving change skips is
// still a valid stored value.
bool ParseDateTime(const QString& text, TDateTime& value) {
    const RegionalSettings& settings = RegionalSettings::Current();
    const QLocale& locale = settings.Locale;
    const QStringList timeFormats{LongTimeFormat(), locale.timeFormat(QLocale::ShortFormat),
                                  WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))};

    const QDate date = ParseDate(text);
    if (date.isValid()) {
        value = Join(date, QTime(0, 0));
        return true;
    }
    for (const QString& format : timeFormats) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid()) {
            value = Join(Epoch(), time);
            return true;
        }
    }
    // Date and time are separated by a blank; date formats may hold blanks of their own.
    for (int blank = text.indexOf(QLatin1Char(' ')); blank > 0;
         blank = text.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate datePart = ParseDate(text.left(blank));
        if (!datePart.isValid())
            continue;
        const QString timeText = text.mid(blank + 1);
        for (const QString& format : timeFormats) {
            const QTime time = locale.toTime(timeText, format);
            if (time.isValid()) {
                value = Join(datePart, time);
                return true;
            }
        }
    }
    return false;
}

} // namespace

QString DateToText(TDateTime value) {
    return DateText(Split(value).date);
}

QString TimeToText(TDateTime value) {
    return TimeText(Split(value).time);
}

QString DateTimeToText(TDateTime value) {
    const DateAndTime parts = Split(value);
    if (parts.time == QTime(0, 0))
        return DateText(parts.date);
    return DateText(parts.date) + QLatin1Char(' ') + TimeText(parts.time);
}

TDateTime StrToDateTimeSyntax(const QString& text) {
    TDateTime value = 0;
    if (!ParseDateTime(TrimBlanks(text), value))
        throw ConvertError(
            QStringLiteral("%1 is not a valid date and time").arg(QuotedInput(text)));
    return value;
}

TDateTime ToTDateTime(const QDateTime& value) {
    return Join(value.date(), value.time());
}

QDateTime FromTDateTime(TDateTime value) {
    const DateAndTime parts = Split(value);
    return QDateTime(parts.date, parts.time);
}
