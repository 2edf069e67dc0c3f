// What a message quotes of an input: one line, about a hundred characters, nothing that does
// not print, whatever the input holds.

#include "QuotedInput.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedInput, OneShortPrintableLineOfAnyInput) {
    const QString more = QString(QChar(0x2026));
    const struct {
        const char* What;
        QByteArray Input;
        QString Shown;
    } cases[] = {
        {"a value", "145900-146000", "\"145900-146000\""},
        {"empty", "", "\"\""},
        {"one line and its end", "FO-29\r\n", "\"FO-29\""},
        {"CR-only lines", "ISS\r1 25544U\r2 25544\r", "\"ISS" + more + "\""},
        {"LF lines", "first\nsecond", "\"first" + more + "\""},
        {"trailing white space after the line", "x\n \t\r\n", "\"x\""},
        {"a long line", QByteArray(5000, 'a'), "\"" + QString(100, QLatin1Char('a')) + more + "\""},
        {"exactly the length", QByteArray(100, 'b'), "\"" + QString(100, QLatin1Char('b')) + "\""},
        {"controls and a tab", "a\tb\x1b[31mc\x7f", "\"a\\tb\\x1b[31mc\\x7f\""},
        {"UTF-8 kept", "\xE3\x81\x8A FO-29 \xC2\xB0", QStringLiteral("\"お FO-29 °\"")},
        {"invalid bytes", "\xff\xfe\xc3(", "\"\\xff\\xfe\\xc3(\""},
        {"a zero-width space",
         "a\xE2\x80\x8B"
         "b",
         "\"a\\u200bb\""},
        {"gzip bytes", QByteArray::fromHex("1f8b0800000000000003"),
         "\"\\x1f\\x8b\\x08\\x00\\x00\\x00\\x00\\x00\\x00\\x03\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedInput(c.Input), c.Shown) << c.What;
        // Text read as text is quoted the same, invalid bytes aside.
        if (QString::fromUtf8(c.Input).toUtf8() == c.Input) {
            EXPECT_EQ(QuotedInput(QString::fromUtf8(c.Input)), c.Shown) << c.What;
        }
    }
    // Escapes count as what they show: a line of controls stays short too.
    EXPECT_LE(InputExcerpt(QByteArray(1000, '\x01')).size(), QuotedInputLength + 5);
    // A character beyond the basic plane is one character, kept whole.
    EXPECT_EQ(InputExcerpt(QStringLiteral("\U0001F6F0")), QStringLiteral("\U0001F6F0"));
}

} // namespace
