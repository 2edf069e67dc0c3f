#pragma once
// The text syntaxes of stored values, shared by the settings store, the text store, the
// satellite catalogue and the tracking link. Numbers with a decimal part use the user's
// decimal separator (RegionalSettings::Current()).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Days since 30 December 1899, the time of day as the fraction.
using TDateTime = double;
// Fixed point with four decimals: a count of ten-thousandths.
using TCurrency = int64_t;

// Leading and trailing blanks and control characters (code points up to 32) removed.
QString TrimBlanks(const QString& text);

// Integer syntax: optional leading blanks, an optional "+" or "-", then decimal digits, or
// hexadecimal digits after "$" or "0x" (either case); nothing may follow the digits; the value
// must fit. The Try forms report failure; the others throw ConvertError naming the text.
bool TryStrToInt32(const QString& text, int32_t& value);
bool TryStrToInt64(const QString& text, int64_t& value);
int32_t StrToInt32(const QString& text);
int64_t StrToInt64(const QString& text);

// A decimal number with the user's decimal separator and an optional exponent.
bool TryStrToFloat(const QString& text, double& value);
// The same with the given decimal separator.
bool TryStrToFloat(const QString& text, QChar separator, double& value);
double StrToFloat(const QString& text);
// General decimal form: 15 significant digits, trailing zeros dropped, the user's decimal
// separator, no grouping; exponent form below 0.00001 or above 15 integer digits.
QString FloatToText(double value);

// Boolean syntax: a number (false when zero), or "True"/"False" in any case.
bool StrToBoolSyntax(const QString& text);

QString CurrencyToText(TCurrency value);
TCurrency StrToCurrency(const QString& text);

// The user's short date and long time formats; years always with four digits, so that a
// "yy" format does not lose the century. The parser also takes a two-digit year, read as the
// year within 50 years of today.
QString DateToText(TDateTime value);
QString TimeToText(TDateTime value);
QString DateTimeToText(TDateTime value);
TDateTime StrToDateTimeSyntax(const QString& text);
TDateTime ToTDateTime(const QDateTime& value);
QDateTime FromTDateTime(TDateTime value);

// String escaping of stored texts: "&", ">", "<", '"' in that order on writing; the reverse,
// entity names in any case, "&amp;" last, on reading.
QString EscapeStoredText(const QString& value);
QString UnescapeStoredText(const QString& text);

// Hexadecimal byte list: "0A,FF,..." with CR LF after every 16th comma.
QString BytesToHexList(const QByteArray& bytes);
QByteArray HexListToBytes(const QString& text);
