// Decimal numbers with the user's decimal separator: floats (general form, 15 significant
// digits) and currency (four fixed decimals).

#include "ValueSyntax.h"

#include "Errors.h"
#include "QuotedInput.h"
#include "RegionalSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A number text taken apart: the value is Digits x 10^Exponent, with the sign apart.
// Digits has no leading zeros ("" for zero).
struct DecimalNumber {
    // Only Finite uses the digits and the exponent; for the other two kinds they stay empty and
    // zero, so a caller has to look at the kind first.
    enum Kind { Finite, Infinity, NotANumber };
    Kind kind = Finite;
    bool negative = false;
    // ASCII characters '0' to '9', integer and fraction digits run together; the place of the
    // separator survives only in the exponent.
    QByteArray digits;
    int exponent = 0;
};

// ASCII digits only. QChar::isDigit would also accept the digits of other scripts, which the
// narrowing to char in ScanDecimal would garble.
bool IsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Blanks around the number are allowed; thousands separators are not. "INF", "-INF" and
// "NAN" (any case) are what the float writer produces for those values.
bool ScanDecimal(const QString& text, QChar separator, DecimalNumber& number) {
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    int i = first;
    if (i < last && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        number.negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // What follows the sign, so one comparison covers "INF", "+INF" and "-INF".
    const QString rest = text.mid(i, last - i);
    if (rest.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0) {
        number.kind = DecimalNumber::Infinity;
        return true;
    }
    // No sign may stand before NAN: "-NAN" falls through to the digit scan, finds no digit and is
    // refused.
    if (rest.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0 && i == first) {
        number.kind = DecimalNumber::NotANumber;
        return true;
    }

    // Counts the digits on both sides of the separator, so with a decimal point ".5" and "5." are
    // numbers while "." alone is not.
    int mantissaDigits = 0;
    int fractionDigits = 0;
    for (; i < last && IsDigit(text.at(i)); ++i, ++mantissaDigits)
        number.digits.append(char(text.at(i).unicode()));
    if (i < last && text.at(i) == separator) {
        for (++i; i < last && IsDigit(text.at(i)); ++i, ++mantissaDigits, ++fractionDigits)
            number.digits.append(char(text.at(i).unicode()));
    }
    if (mantissaDigits == 0)
        return false;

    // Stays below a million whatever the text holds, so the narrowing to int further down loses
    // nothing.
    long exponent = 0;
    if (i < last && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < last && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            negativeExponent = text.at(i) == QLatin1Char('-');
            ++i;
        }
        int exponentDigits = 0;
        for (; i < last && IsDigit(text.at(i)); ++i, ++exponentDigits) {
            // Far beyond any double; keeps the sum below from overflowing.
            if (exponent < 100000)
                exponent = exponent * 10 + (text.at(i).unicode() - '0');
        }
        if (exponentDigits == 0)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Everything up to the trailing blanks must have been used; this is what refuses a thousands
    // separator or a unit after the number.
    if (i != last)
        return false;

    int leadingZeros = 0;
    while (leadingZeros < number.digits.size() && number.digits.at(leadingZeros) == '0')
        ++leadingZeros;
    number.digits.remove(0, leadingZeros);
    // Each fraction digit moves the value one power of ten down: "0.05" gathers "005", keeps "5"
    // and gets exponent -2. Zeros taken off the front do not change the exponent.
    number.exponent = int(exponent) - fractionDigits;
    return true;
}

// Leaves the value untouched when it returns false.
bool ToDouble(const DecimalNumber& number, double& value) {
    switch (number.kind) {
    case DecimalNumber::NotANumber:
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    case DecimalNumber::Infinity:
        value = number.negative ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
        return true;
    case DecimalNumber::Finite:
        break;
    }
    // Zero has no digits left, and from_chars would refuse a text that starts with the 'e'. The
    // sign is kept as a negative zero.
    if (number.digits.isEmpty()) {
        value = number.negative ? -0.0 : 0.0;
        return true;
    }
    // from_chars is independent of the C locale, which Qt sets from the environment.
    const QByteArray c = number.digits + 'e' + QByteArray::number(number.exponent);
    double magnitude = 0;
    const auto result = std::from_chars(c.constData(), c.constData() + c.size(), magnitude,
                                        std::chars_format::scientific);
    // from_chars reports too large and too small with the same code. Digit count plus exponent
    // tells them apart, being positive exactly for values of 1 and up: 1E400 gives 401 and fails,
    // 1E-400 gives -399 and becomes zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is an error.
        if (number.exponent + number.digits.size() > 0)
            return false;
        magnitude = 0;
    } else if (result.ec != std::errc() || result.ptr != c.constData() + c.size()) {
        return false;
    }
    value = number.negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool TryStrToFloat(const QString& text, double& value) {
    return TryStrToFloat(text, RegionalSettings::Current().DecimalSeparator, value);
}

bool TryStrToFloat(const QString& text, QChar separator, double& value) {
    DecimalNumber number;
    return ScanDecimal(text, separator, number) && ToDouble(number, value);
}

double StrToFloat(const QString& text) {
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw ConvertError(
            QStringLiteral("%1 is not a valid floating point value").arg(QuotedInput(text)));
    return value;
}

QString FloatToText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero is caught here too and loses its sign.
    if (value == 0)
        return QStringLiteral("0");

    // "d.dddddddddddddde+XX": the value rounded to 15 significant digits.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const int e = scientific.indexOf(QLatin1Char('e'));
    // Drops the point: 1234.5 arrives as "1.23450000000000e+03" and leaves "12345" with exponent 3
    // once the zeros are cut.
    QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    const QChar separator = RegionalSettings::Current().DecimalSeparator;
    QString text = value < 0 ? QStringLiteral("-") : QString();
    // The exponent is the one after rounding to 15 digits, so 999999999999999.9 is written as
    // "1E15". At the small end 0.00001 is still written out, while 0.000001 becomes "1E-6".
    if (exponent < -5 || exponent >= 15) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += separator + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        text += QLatin1Char('0') + QString(separator) + QString(-exponent - 1, QLatin1Char('0')) +
                digits;
    } else {
        const int integerDigits = exponent + 1;
        // All digits lie before the separator; zeros fill the places up to the units, as for 1200
        // with digits "12" and two zeros.
        if (digits.size() <= integerDigits) {
            text += digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
        } else {
            text += digits.left(integerDigits) + separator + digits.mid(integerDigits);
        }
    }
    return text;
}

QString CurrencyToText(TCurrency value) {
    const bool negative = value < 0;
    // Through unsigned so that the most negative value has a magnitude too.
    const uint64_t magnitude = negative ? 0 - uint64_t(value) : uint64_t(value);
    // The sign is written apart because the whole part cannot carry it: -0.5 has a whole part of
    // 0.
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 10000);
    const uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        // Padded to four places before the zeros at the end go: 1.05 is stored as 10500, its
        // fraction 500 becomes "0500" and then "05". Unpadded it would read as 1.5.
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += RegionalSettings::Current().DecimalSeparator + decimals;
    }
    return text;
}

TCurrency StrToCurrency(const QString& text) {
    const auto fail = [&text]() {
        return ConvertError(
            QStringLiteral("%1 is not a valid currency value").arg(QuotedInput(text)));
    };
    DecimalNumber number;
    if (!ScanDecimal(text, RegionalSettings::Current().DecimalSeparator, number) ||
        number.kind != DecimalNumber::Finite)
        throw fail();

    // Counted exactly in ten-thousandths, rounded half away from zero: a double would lose
    // the last digits of large amounts.
    const long shift = long(number.exponent) + 4;
    QByteArray whole = number.digits;
    bool roundUp = false;
    if (shift >= 0) {
        if (!whole.isEmpty()) {
            // A nonzero digit followed by 20 zeros is beyond 64 bits anyway, and refusing it here
            // keeps a huge exponent from allocating a huge array. Zero never gets here, so "0E50"
            // is still 0.
            if (shift > 19)
                throw fail();
            whole.append(QByteArray(int(shift), '0'));
        }
    } else {
        // How many leading digits count as whole ten-thousandths. "12.34567" has 7 digits and
        // shift -1: six are kept, the 7 rounds up, and the result is 123457. With keep at 0 the
        // first digit alone decides, so "0.00005" becomes 1; below 0 the value is under a tenth of
        // a unit and becomes 0.
        const long keep = long(whole.size()) + shift;
        if (keep < 0) {
            whole.clear();
        } else {
            // The first dropped digit has to be looked at before the truncation removes it.
            roundUp = keep < whole.size() && whole.at(int(keep)) >= '5';
            whole.truncate(int(keep));
        }
    }
    // The negative range reaches one further than the positive one.
    const uint64_t limit = number.negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                           : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (const char c : whole) {
        const auto d = uint64_t(c - '0');
        // Tests before multiplying, so the sum can neither wrap nor pass the limit.
        if (magnitude > (limit - d) / 10)
            throw fail();
        magnitude = magnitude * 10 + d;
    }
    if (roundUp) {
        if (magnitude == limit)
            throw fail();
        ++magnitude;
    }
    // Negated as unsigned, since the largest negative magnitude has no positive signed
    // counterpart.
    return number.negative ? TCurrency(0 - magnitude) : TCurrency(magnitude);
}
