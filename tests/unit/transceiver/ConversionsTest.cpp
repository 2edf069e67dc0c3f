// Hexadecimal and BCD conversions of byte frames, and the "00.0" tone text.

#include "Errors.h"
#include "QtPrinters.h"
#include "uTransceiver.h"

#include <gtest/gtest.h>

namespace {

TEST(ConversionsTest, HexPairToByte) {
    // Two digits of either case are read and what follows them is ignored, so "3Fxx" gives 0x3F.
    const std::pair<const char*, int> good[] = {{"00", 0x00}, {"4A", 0x4A}, {"4a", 0x4A},
                                                {"fF", 0xFF}, {"09", 0x09}, {"3Fxx", 0x3F}};
    for (const auto& [text, value] : good) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HexPairToByte(QString::fromLatin1(text)), value);
    }
    // Each of the first two characters must be a hexadecimal digit. A blank or a sign, which
    // general number parsing may accept, is an error here, and so is a text that is too short.
    for (const char* text : {"G0", "0g", " 1", "1", "", "-1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(HexPairToByte(QString::fromLatin1(text)), ConvertError);
    }
}

// The text must have exactly ten digits, which make five bytes. Nine or twelve digits are refused,
// not padded or cut.
TEST(ConversionsTest, HexStrToBytes) {
    EXPECT_EQ(HexStrToBytes(QStringLiteral("4A0000000A")), QByteArray("\x4A\0\0\0\x0A", 5));
    EXPECT_EQ(HexStrToBytes(QStringLiteral("1458000011")), QByteArray("\x14\x58\0\0\x11", 5));
    for (const char* text : {"4A0000000", "4A0000000Z", "", "4A0000000A00"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(HexStrToBytes(QString::fromLatin1(text)), ConvertError);
    }
}

TEST(ConversionsTest, BcdToInt) {
    // Each byte holds two decimal digits, the highest first: 43 21 00 00 reads as 43210000.
    const std::pair<QByteArray, uint32_t> good[] = {
        {QByteArray("\x43\x21\0\0", 4), 43210000}, {QByteArray("\0\0\0\0", 4), 0},
        {QByteArray("\x14\x58\0\0", 4), 14580000}, {QByteArray("\x99\x99\x99\x99", 4), 99999999},
        {QByteArray("\0\0\0\x01\x88", 5), 1}, // the mode byte after the four is not read
    };
    for (const auto& [bytes, value] : good) {
        SCOPED_TRACE(bytes.toHex(' ').constData());
        EXPECT_EQ(BcdToInt(bytes), value);
    }
    // The first has a low digit above 9, the second a high digit above 9, and the third is a byte
    // short of the four needed.
    const QByteArray bad[] = {QByteArray("\x1A\0\0\0", 4), QByteArray("\0\0\0\xA0", 4),
                              QByteArray("\x12\x34\x56", 3)};
    for (const QByteArray& bytes : bad) {
        SCOPED_TRACE(bytes.toHex(' ').constData());
        EXPECT_THROW(BcdToInt(bytes), ConvertError);
    }
}

TEST(ConversionsTest, FormatTone) {
    const std::pair<double, const char*> cases[] = {
        {67.0, "67.0"},   {67.04, "67.0"},  {67.05, "67.1"}, {88.45, "88.5"}, {5.0, "05.0"},
        {100.0, "100.0"}, {254.1, "254.1"}, {0.04, "00.0"},  {99.96, "100.0"}};
    for (const auto& [tone, text] : cases) {
        SCOPED_TRACE(tone);
        EXPECT_EQ(FormatTone(tone), QString::fromLatin1(text));
    }
}

} // namespace
