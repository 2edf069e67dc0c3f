// The contact line and the log file's encoding, without a window.
#include "ContactLog.h"
#include "ValueSyntax.h"

#include <QTimeZone>
#include <gtest/gtest.h>

// Runs tables of inputs through the functions that build a log line and turn a list of lines into
// file bytes and back, comparing each result with a literal. A contact line takes a finished time
// stamp, so its layout and the stamp's format are checked apart. Decoding returns false on bytes
// it can't read and otherwise fills the caller's list; encoding goes the other way. The tests
// share no state, but the rows without a byte order mark count on UTF-8 being the system code
// page.
TEST(ContactLine, LayoutOfTheFiveFields) {
    const QString stamp = QStringLiteral("2016/12/19 10:05");
    const struct {
        const char* what;
        const char* qso;
        const char* satellite;
        // Needs 64 bits: the downlink 10489750000 is above 4294967295, the largest unsigned 32-bit
        // value.
        int64_t uplink, downlink;
        const char* mode;
        // Satellite, uplink, downlink and mode are right-aligned to at least 2, 3, 4 and 5
        // characters, each after one separating blank. So X, 12, 345 and FM give "  X", "  12", "
        // 345" and "    FM".
        const char* line;
    } cases[] = {
        {"the worked example", "TEST 59", "FO-29", 145950000, 435850000, "LSB",
         "2016/12/19 10:05 TEST 59 FO-29 145950000 435850000   LSB"},
        {"before any satellite: widths pad empty and zero values", "JA1ABC", "", 0, 0, "",
         "2016/12/19 10:05 JA1ABC      0    0      "},
        {"a short satellite name is padded to two", "X", "X", 12, 345, "FM",
         "2016/12/19 10:05 X  X  12  345    FM"},
        {"longer values are written whole", "A", "ISS (ZARYA)", 2401500000, 10489750000, "USB/LSB",
         "2016/12/19 10:05 A ISS (ZARYA) 2401500000 10489750000 USB/LSB"},
        {"a negative value keeps its sign inside the width", "A", "SO", -5, -1, "CW",
         "2016/12/19 10:05 A SO  -5   -1    CW"},
        {"percent signs typed into the contact are text", "JA1ABC %1 %2 100%", "FO-29", 145950000,
         435850000, "LSB", "2016/12/19 10:05 JA1ABC %1 %2 100% FO-29 145950000 435850000   LSB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The contact must go in as plain text: chained QString::arg() calls would take a typed %1
        // or %2 for a place marker and fill it with a later field.
        EXPECT_EQ(BuildLogLine(stamp, QString::fromUtf8(c.qso), QString::fromUtf8(c.satellite),
                               c.uplink, c.downlink, QString::fromUtf8(c.mode)),
                  QString::fromUtf8(c.line));
    }
}

// Seconds are cut off, not rounded, so 23:59:59.999 stays 23:59 on the same day. The year is
// padded to four digits, 987 becoming 0987.
TEST(ContactLine, TimeStampUsesTheLocaleSeparatorsAndTwentyFourHours) {
    const struct {
        QDateTime when;
        char dateSep, timeSep;
        const char* stamp;
    } cases[] = {
        {QDateTime(QDate(2016, 12, 19), QTime(10, 5, 59)), '/', ':', "2016/12/19 10:05"},
        {QDateTime(QDate(2024, 3, 7), QTime(0, 0)), '.', '.', "2024.03.07 00.00"},
        {QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59, 999)), '-', ':', "2024-03-07 23:59"},
        {QDateTime(QDate(987, 1, 2), QTime(13, 4)), '/', ':', "0987/01/02 13:04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogTimeStamp(c.when, QLatin1Char(c.dateSep), QLatin1Char(c.timeSep)),
                  QString::fromLatin1(c.stamp));
}

// QString::trimmed() won't do here: it would strip the ideographic space U+3000 and leave the
// control character \x01 in place.
TEST(ContactLine, TrimRemovesBlanksAndControlCharactersAtTheEndsOnly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  TEST 59 \t\r\n", "TEST 59"},
        {"\x01JA1ABC\x1f", "JA1ABC"},
        {"JA1ABC  59", "JA1ABC  59"},
        {" \t ", ""},
        {"", ""},
        {"\xe3\x80\x80X\xe3\x80\x80", "\xe3\x80\x80X\xe3\x80\x80"}, // ideographic space stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimBlanks(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ContactLogFile, NameIsTheStartDateBesideTheExecutable) {
    EXPECT_EQ(LogFileNameFor(QStringLiteral("/opt/velmora/"), QDate(2016, 12, 19)),
              QStringLiteral("/opt/velmora/20161219.txt"));
    // Month and day keep their leading zeros, which makes each name eight digits long. The folder
    // brings its own closing slash.
    EXPECT_EQ(LogFileNameFor(QStringLiteral("/v/"), QDate(2025, 1, 2)),
              QStringLiteral("/v/20250102.txt"));
}

TEST(ContactLogFile, DecodingFollowsTheByteOrderMark) {
    const struct {
        const char* what;
        // The UTF-16 rows hold zero bytes, so they state their length, BOM included; without it
        // QByteArray would stop at the first zero.
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"UTF-8 with BOM, CR LF",
         QByteArray("\xEF\xBB\xBF"
                    "A \xE3\x83\x86\r\nB\r\n"),
         {QString::fromUtf8("A \xE3\x83\x86"), "B"}},
        {"UTF-16 LE",
         QByteArray("\xFF\xFE"
                    "A\0\r\0\n\0\xC6\x30",
                    10),
         {"A", QString::fromUtf8("\xE3\x83\x86")}},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0A\0\n\0B", 8), {"A", "B"}},
        {"no BOM: the system code page", QByteArray("JA1ABC 59\nJR1XYZ"), {"JA1ABC 59", "JR1XYZ"}},
        {"CR alone ends a line", QByteArray("A\rB\r"), {"A", "B"}},
        {"an empty line inside and at the end is kept",
         QByteArray("A\r\n\r\nB\r\n\r\n"),
         {"A", "", "B", ""}},
        {"empty file", QByteArray(), {}},
        {"only a BOM", QByteArray("\xEF\xBB\xBF"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old entry proves that decoding replaces the list instead of adding to it, even when
        // the file has no lines.
        QStringList lines{"stale"};
        ASSERT_TRUE(DecodeLogText(c.bytes, lines));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ContactLogFile, BytesThatDoNotDecodeAreRefused) {
    // The literals are split after the BOM because a hex escape swallows each hex digit that
    // follows, and A is one.
    const QByteArray cases[] = {
        QByteArray("\xEF\xBB\xBF"
                   "A\xFF\r\n"), // not UTF-8 after a UTF-8 BOM
        QByteArray("\xEF\xBB\xBF"
                   "A\xE3\x83"),            // cut inside a character
        QByteArray("\x82\xA0\x82\xA2\r\n"), // Shift_JIS where UTF-8 is the code page
    };
    for (const QByteArray& bytes : cases) {
        QStringList lines;
        EXPECT_FALSE(DecodeLogText(bytes, lines)) << bytes.toHex().constData();
    }
}

TEST(ContactLogFile, EncodingIsUtf8WithBomAndCrLfAfterEveryLine) {
    EXPECT_EQ(EncodeLogText({QStringLiteral("A"), QString::fromUtf8("\xE3\x83\x86")}),
              QByteArray("\xEF\xBB\xBF"
                         "A\r\n\xE3\x83\x86\r\n"));
    // No lines still give a BOM, which the decoding table above reads back as an empty list.
    EXPECT_EQ(EncodeLogText({}), QByteArray("\xEF\xBB\xBF"));
}
