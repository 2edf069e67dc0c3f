// The text forms of stored values: what is written, and what reads back or fails.

#include "ValueSyntax.h"
#include "Errors.h"
#include "RegionalFixture.h"

#include <cmath>
#include <limits>

namespace {

// Checks the conversions between values and their stored text, in both directions. Many tests run
// a table: a row goes through the conversion, a valid row is compared with its value and an
// invalid one must be refused, either by a false result of a Try function or by a ConvertError.
// Number and date texts depend on the current RegionalSettings, which are shared state. The
// fixture sets a point as decimal separator before each test and restores the system settings
// after it, so a test that needs other settings must put them in place before it converts.
struct IntegerCase {
    const char* text;
    bool valid;
    int64_t value;
};

class ValueSyntax : public RegionalFixture {};

TEST_F(ValueSyntax, Int32SyntaxAcceptsSignsHexAndLeadingBlanksOnly) {
    // A $ or 0x marks hexadecimal, after any sign: $1F is 1 * 16 + 15 = 31 and -$10 is -16.
    // $80000000 is 2147483648, one above the largest int32, and is refused, not wrapped to a
    // negative number. Blanks may lead, but a tab may not, and nothing may follow the digits.
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"123", true, 123},
        {"-45", true, -45},
        {"+7", true, 7},
        {"   12", true, 12},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"0XFF", true, 255},
        {"-$10", true, -16},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$80000000", false, 0},
        {"12 ", false, 0},
        {"1 2", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"abc", false, 0},
        {"1.0", false, 0},
        {"- 1", false, 0},
        {"\t1", false, 0},
        {"$1G", false, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so a call that reports success without setting the value is caught.
        int32_t value = -99;
        EXPECT_EQ(TryStrToInt32(QString::fromLatin1(c.text), value), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(ValueSyntax, Int64SyntaxReachesBothEndsOfTheRange) {
    // The limits are 2^63 - 1 and -2^63; one step above the upper one is refused. 2147483648, too
    // large for the 32-bit reader, is fine here.
    const IntegerCase cases[] = {
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"$7FFFFFFFFFFFFFFF", true, std::numeric_limits<int64_t>::max()},
        {"2147483648", true, 2147483648LL},
        {"99999999999999999999", false, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t value = -99;
        EXPECT_EQ(TryStrToInt64(QString::fromLatin1(c.text), value), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(ValueSyntax, ConversionErrorNamesTheText) {
    try {
        StrToInt32(QStringLiteral("12abc"));
        FAIL() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"12abc\""))) << e.what();
    }
    EXPECT_THROW(StrToFloat(QStringLiteral("x1")), ConvertError);
    EXPECT_THROW(StrToBoolSyntax(QStringLiteral("yes")), ConvertError);
    EXPECT_THROW(StrToCurrency(QStringLiteral("")), ConvertError);
    EXPECT_THROW(StrToDateTimeSyntax(QStringLiteral("tomorrow")), ConvertError);
}

struct FloatTextCase {
    double value;
    const char* point;
    const char* comma;
};

TEST_F(ValueSyntax, FloatIsWrittenInGeneralFormWithTheUsersSeparator) {
    // At most 15 significant digits are written, so 2/3 ends in a rounded 7. The rows show plain
    // notation down to 0.00001 and up to fifteen digits before the separator; beyond that an
    // exponent is used, without plus sign or leading zeros. Negative zero loses its sign.
    const FloatTextCase cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1.0, "1", "1"},
        {-2.5, "-2.5", "-2,5"},
        {67.0, "67", "67"},
        {0.1, "0.1", "0,1"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        {123456.789, "123456.789", "123456,789"},
        {0.00001, "0.00001", "0,00001"},
        {0.000012345, "0.000012345", "0,000012345"},
        {0.000001, "1E-6", "1E-6"},
        {-1.5e-7, "-1.5E-7", "-1,5E-7"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E15"},
        {1.25e20, "1.25E20", "1,25E20"},
        {145900000.0, "145900000", "145900000"},
        {std::numeric_limits<double>::infinity(), "INF", "INF"},
    };
    for (const FloatTextCase& c : cases) {
        SCOPED_TRACE(c.point);
        UseDecimalSeparator('.');
        EXPECT_EQ(FloatToText(c.value), QString::fromLatin1(c.point));
        UseDecimalSeparator(',');
        EXPECT_EQ(FloatToText(c.value), QString::fromLatin1(c.comma));
    }
}

TEST_F(ValueSyntax, FloatReadsOnlyTheUsersSeparator) {
    // The row's separator is the only one accepted, and the thousands separator is refused too, as
    // in 1,000.5. Blanks on both sides are allowed, unlike after an integer. 1e400 is beyond the
    // range of a double and fails; it does not become infinity, which has its own text.
    struct Case {
        const char* text;
        QChar separator;
        bool valid;
        double value;
    } const cases[] = {
        {"67.0", '.', true, 67.0},
        {"67,0", ',', true, 67.0},
        {"67.0", ',', false, 0},
        {"67,0", '.', false, 0},
        {"-1.5E-7", '.', true, -1.5e-7},
        {"2e3", '.', true, 2000},
        {"1,25E+20", ',', true, 1.25e20},
        {" 3.5 ", '.', true, 3.5},
        {".5", '.', true, 0.5},
        {"5.", '.', true, 5.0},
        {"1,000.5", '.', false, 0},
        {"", '.', false, 0},
        {".", '.', false, 0},
        {"1e", '.', false, 0},
        {"1e400", '.', false, 0},
        {"-INF", '.', true, -std::numeric_limits<double>::infinity()},
        {"abc", '.', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UseDecimalSeparator(c.separator);
        double value = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.text), value), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(ValueSyntax, FloatTextReadsBackTheSameDouble) {
    // 4.9e-324 is the smallest double above zero: its tolerance below underflows to 0, so it must
    // come back exactly.
    const double values[] = {0.1,      -273.15, 6.02214076e23,         1.0 / 3.0, 1e-300,
                             4.9e-324, 1e308,   -0.000123456789012345, 2.5e-6,    987654321.125};
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        UseDecimalSeparator(separator);
        for (const double v : values) {
            const QString text = FloatToText(v);
            SCOPED_TRACE(text.toStdString());
            // 15 significant digits: equal to that precision, not bit for bit.
            EXPECT_NEAR(StrToFloat(text), v, std::fabs(v) * 1e-14);
        }
    }
    const double nan = StrToFloat(FloatToText(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(nan));
}

TEST_F(ValueSyntax, BoolSyntax) {
    // A number is true when it is not zero, so 0.5 and 42 are true. The words True and False are
    // taken in any letter case, but only whole and without blanks.
    struct Case {
        const char* text;
        bool valid;
        bool value;
    } const cases[] = {
        {"-1", true, true},      {"0", true, false},     {"1", true, true},
        {"42", true, true},      {"0.0", true, false},   {"0.5", true, true},
        {"True", true, true},    {"false", true, false}, {"TRUE", true, true},
        {"yes", false, false},   {"", false, false},     {"T", false, false},
        {" True", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.valid) {
            EXPECT_EQ(StrToBoolSyntax(QString::fromLatin1(c.text)), c.value);
        } else {
            EXPECT_THROW(StrToBoolSyntax(QString::fromLatin1(c.text)), ConvertError);
        }
    }
    // The number form follows the decimal separator: with a comma, 0,0 is zero and 0.0 is no
    // number.
    UseDecimalSeparator(',');
    EXPECT_FALSE(StrToBoolSyntax(QStringLiteral("0,0")));
    EXPECT_THROW(StrToBoolSyntax(QStringLiteral("0.0")), ConvertError);
}

TEST_F(ValueSyntax, CurrencyKeepsFourDecimalsExactly) {
    // TCurrency counts ten-thousandths as a whole number: 12345 is 1.2345 and -5000 is -0.5. The
    // two limits have 19 digits, more than a double holds, so going through a double would lose
    // the last ones.
    struct Case {
        TCurrency value;
        const char* text;
    } const cases[] = {
        {0, "0"},
        {10000, "1"},
        {12345, "1.2345"},
        {-5000, "-0.5"},
        {1, "0.0001"},
        {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CurrencyToText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(StrToCurrency(QString::fromLatin1(c.text)), c.value);
    }
    // Rounded to four decimals, halves away from zero.
    EXPECT_EQ(StrToCurrency(QStringLiteral("0.00005")), 1);
    EXPECT_EQ(StrToCurrency(QStringLiteral("-0.00005")), -1);
    EXPECT_EQ(StrToCurrency(QStringLiteral("0.000049999")), 0);
    EXPECT_EQ(StrToCurrency(QStringLiteral("1.5E2")), 1500000);
    // One unit above the largest value; infinity has no currency value either.
    EXPECT_THROW(StrToCurrency(QStringLiteral("922337203685477.5808")), ConvertError);
    EXPECT_THROW(StrToCurrency(QStringLiteral("INF")), ConvertError);
    UseDecimalSeparator(',');
    EXPECT_EQ(CurrencyToText(12345), QStringLiteral("1,2345"));
    EXPECT_EQ(StrToCurrency(QStringLiteral("1,2345")), 12345);
}

TEST_F(ValueSyntax, DatesAndTimesCountDaysFrom1899) {
    // The whole part counts days from 1899/12/30 and the fraction is the time of day, so 45292.5
    // is noon. For -1.25 the day is -1 and the hours are 0.25 of a day forward, 06:00.
    // DateTimeToText leaves out a time of midnight.
    struct Case {
        TDateTime value;
        const char* date;
        const char* time;
        const char* dateTime;
    } const cases[] = {
        {0.0, "1899/12/30", "00:00:00", "1899/12/30"},
        {0.25, "1899/12/30", "06:00:00", "1899/12/30 06:00:00"},
        {45292.5, "2024/01/01", "12:00:00", "2024/01/01 12:00:00"},
        // Before 1899 the days count back but the hours still run forward.
        {-1.25, "1899/12/29", "06:00:00", "1899/12/29 06:00:00"},
        // Rounded to the millisecond: a hair before midnight is the next day.
        {1.0 - 1e-10, "1899/12/31", "00:00:00", "1899/12/31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateTime);
        EXPECT_EQ(DateToText(c.value), QString::fromLatin1(c.date));
        EXPECT_EQ(TimeToText(c.value), QString::fromLatin1(c.time));
        EXPECT_EQ(DateTimeToText(c.value), QString::fromLatin1(c.dateTime));
        // 1e-8 of a day is about 0.9 milliseconds, so no row may be off by a whole one.
        EXPECT_NEAR(StrToDateTimeSyntax(QString::fromLatin1(c.dateTime)), c.value, 1e-8);
    }
    EXPECT_NEAR(StrToDateTimeSyntax(QStringLiteral("06:00:00")), 0.25, 1e-9);
    EXPECT_EQ(ToTDateTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0))), 45292.5);
    EXPECT_EQ(FromTDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_THROW(StrToDateTimeSyntax(QStringLiteral("2024/13/01")), ConvertError);
    EXPECT_THROW(StrToDateTimeSyntax(QStringLiteral("")), ConvertError);
}

TEST_F(ValueSyntax, DatesFollowTheUsersFormats) {
    RegionalSettings german = TestRegionalSettings(',');
    german.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    german.LongTimeFormat = QStringLiteral("HH:mm:ss");
    RegionalSettings::SetCurrent(german);
    EXPECT_EQ(DateTimeToText(45292.75), QStringLiteral("01.01.2024 18:00:00"));
    EXPECT_NEAR(StrToDateTimeSyntax(QStringLiteral("01.01.2024 18:00:00")), 45292.75, 1e-9);
    EXPECT_THROW(StrToDateTimeSyntax(QStringLiteral("2024/01/01")), ConvertError);
}

TEST_F(ValueSyntax, TimesInTheLocalesOwnFormatsReadBack) {
    // The long time formats Qt gives for these locales end in the time zone's name, which a
    // stored time of day has not got and which does not parse back.
    const QString zone = QDateTime(QDate(2024, 1, 1), QTime(18, 0)).timeZoneAbbreviation();
    for (const char* name : {"en_US", "de_DE", "ja_JP", "en_GB", "zh_CN"}) {
        SCOPED_TRACE(name);
        RegionalSettings::SetCurrent(RegionalSettings::FromLocale(QLocale(QLatin1String(name))));
        const QString time = TimeToText(45292.75);
        EXPECT_FALSE(time.contains(zone)) << time.toStdString();
        EXPECT_NEAR(StrToDateTimeSyntax(time), 0.75, 1e-9) << time.toStdString();
        EXPECT_NEAR(StrToDateTimeSyntax(DateTimeToText(45292.75)), 45292.75, 1e-9);
    }
}

TEST_F(ValueSyntax, TwoDigitYearFormatsDoNotLoseTheCentury) {
    RegionalSettings us = TestRegionalSettings('.');
    // The format asks for two year digits, but four are written: 45292.75 gives 2024, not 24.
    us.ShortDateFormat = QStringLiteral("M/d/yy");
    us.LongTimeFormat = QStringLiteral("h:mm:ss AP");
    RegionalSettings::SetCurrent(us);
    EXPECT_EQ(DateTimeToText(45292.75), QStringLiteral("1/1/2024 6:00:00 PM"));
    EXPECT_NEAR(StrToDateTimeSyntax(DateTimeToText(45292.75)), 45292.75, 1e-9);
    // Day 2 is 1 January 1900, which in two digits could not be told from 2000.
    EXPECT_NEAR(StrToDateTimeSyntax(DateToText(2.0)), 2.0, 1e-9);
    // Typed with two digits: the year nearest today.
    const int thisYear = QDate::currentDate().year();
    const QString shortYear = QStringLiteral("1/1/%1").arg(thisYear % 100, 2, 10, QChar('0'));
    EXPECT_EQ(FromTDateTime(StrToDateTimeSyntax(shortYear)).date().year(), thisYear);
}

TEST_F(ValueSyntax, EscapingOrderMakesEveryTextComeBack) {
    // The & must be replaced first; done last, it would also hit the & of the new entities and
    // turn &lt; into &amp;lt;.
    EXPECT_EQ(EscapeStoredText(QStringLiteral("a&b<c>d\"e")),
              QStringLiteral("a&amp;b&lt;c&gt;d&quot;e"));
    // Entity-looking text is escaped too, so it reads back as written.
    const QString tricky[] = {QStringLiteral("&amp;"),        QStringLiteral("&gt;&lt;&quot;"),
                              QStringLiteral("&&amp;gt;"),    QStringLiteral("<\"R&D\">"),
                              QStringLiteral("AO-7 & FO-29"), QString()};
    for (const QString& value : tricky)
        EXPECT_EQ(UnescapeStoredText(EscapeStoredText(value)), value) << value.toStdString();
    // Reading ignores the case of the entity names, and "&amp;" is undone last.
    EXPECT_EQ(UnescapeStoredText(QStringLiteral("&GT;&Lt;&QUOT;&AMP;")), QStringLiteral("><\"&"));
    // Were &amp; undone first, the &gt; it leaves would be taken for an entity too and give >.
    EXPECT_EQ(UnescapeStoredText(QStringLiteral("&amp;gt;")), QStringLiteral("&gt;"));
}

TEST_F(ValueSyntax, HexListHasSixteenBytesALine) {
    QByteArray bytes;
    // Steps of 15 reach 16 * 15 = 240, so the 17th byte is F0 and still fits in one byte.
    for (int i = 0; i < 17; ++i)
        bytes.append(char(i * 15));
    EXPECT_EQ(BytesToHexList(bytes), QStringLiteral("00,0F,1E,2D,3C,4B,5A,69,78,87,96,A5,B4,C3,"
                                                    "D2,E1,\r\nF0"));
    // A full line with nothing after it gets no comma and no line break.
    EXPECT_EQ(BytesToHexList(bytes.left(16)),
              QStringLiteral("00,0F,1E,2D,3C,4B,5A,69,78,87,96,A5,B4,C3,D2,E1"));
    EXPECT_EQ(BytesToHexList(QByteArray()), QString());
    EXPECT_EQ(HexListToBytes(BytesToHexList(bytes)), bytes);
}

TEST_F(ValueSyntax, HexListReadingIsLenientAboutBlanksCaseAndEmptyPieces) {
    // A piece is the text between commas, with its blanks and line breaks dropped even inside it,
    // so 0 1 is 01. Empty pieces add no byte. Of a number above FF only the low byte stays: 1FF is
    // 511, and 511 - 256 is 255.
    struct Case {
        const char* text;
        QByteArray bytes;
    } const cases[] = {
        {" 0a , 0B ,ff", QByteArray("\x0a\x0b\xff", 3)},
        {"01,,02", QByteArray("\x01\x02", 2)},
        {"01,\r\n02,", QByteArray("\x01\x02", 2)},
        {"1FF", QByteArray("\xff", 1)},
        {"0 1", QByteArray("\x01", 1)},
        {"", QByteArray()},
        {"\t7\n", QByteArray("\x07", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexListToBytes(QString::fromLatin1(c.text)), c.bytes);
    }
    // Leniency ends at characters that are not hex digits; a minus sign counts as one.
    EXPECT_THROW(HexListToBytes(QStringLiteral("01,zz")), ConvertError);
    EXPECT_THROW(HexListToBytes(QStringLiteral("-1")), ConvertError);
}

TEST_F(ValueSyntax, TrimBlanksRemovesControlCharacters) {
    // Characters below the blank go too, here tab, line break and 0x01, at both ends; blanks
    // inside the text stay.
    EXPECT_EQ(TrimBlanks(QStringLiteral("\t\r\n 145900 \x01")), QStringLiteral("145900"));
    EXPECT_EQ(TrimBlanks(QStringLiteral(" a b ")), QStringLiteral("a b"));
}

} // namespace
