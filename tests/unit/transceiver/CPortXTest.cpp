// The serial link's text settings: matching, fallbacks, what reads back, and the state of a
// new link.

#include "CPortX.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// These defaults are also the fallbacks that the cases further down expect: unknown text brings
// back 9600, 8, 1 and None. A changed default therefore has to be changed in those tables too.
TEST(CPortXTest, ANewLinkHasTheDefaultSettings) {
    TCPortX port;
    EXPECT_EQ(port.Port(), QStringLiteral("COM1"));
    EXPECT_EQ(port.BaudRate(), QStringLiteral("9600"));
    EXPECT_EQ(port.DataBits(), QStringLiteral("8"));
    EXPECT_EQ(port.StopBits(), QStringLiteral("1"));
    EXPECT_EQ(port.Parity(), QStringLiteral("None"));
    EXPECT_EQ(port.FlowControl(), QStringLiteral("None"));
    EXPECT_EQ(port.InputSize(), 1024);
    EXPECT_EQ(port.OutputSize(), 1024);
    EXPECT_FALSE(port.Active());
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Delimiter(), QString());
    EXPECT_FALSE(port.RxFlagEvent());
    // A total time-out is the multiplier times the byte count plus the constant, so five bytes get
    // 10 x 5 + 500 = 550 ms. The tests that time a read rest on these numbers.
    const TComTimeouts t = port.Timeouts();
    EXPECT_EQ(t.ReadInterval, 500);
    EXPECT_EQ(t.ReadTotalMultiplier, 10);
    EXPECT_EQ(t.ReadTotalConstant, 500);
    EXPECT_EQ(t.WriteTotalMultiplier, 10);
    EXPECT_EQ(t.WriteTotalConstant, 500);
}

// The text read back and the rate in use are kept apart because they can differ: "Custom" reads
// back as itself, while the link runs at 9600.
struct BaudCase {
    const char* Written;
    const char* ReadBack;
    int BitsPerSecond;
};

TEST(CPortXTest, BaudRateTexts) {
    // The whole text has to match, apart from the case of its letters. Blanks are not trimmed, so
    // " 4800" is unknown text and gives 9600, not 4800.
    const BaudCase cases[] = {
        {"110", "110", 110},        {"4800", "4800", 4800},     {"256000", "256000", 256000},
        {"Custom", "Custom", 9600}, {"CUSTOM", "Custom", 9600}, {"custom", "Custom", 9600},
        {"", "9600", 9600},         {"9601", "9600", 9600},     {" 4800", "9600", 9600},
        {"4800 ", "9600", 9600},    {"57600", "57600", 57600},
    };
    for (const BaudCase& c : cases) {
        SCOPED_TRACE(c.Written);
        TCPortX port;
        port.SetBaudRate(QStringLiteral("2400")); // fallback must not keep the previous rate
        port.SetBaudRate(QString::fromLatin1(c.Written));
        EXPECT_EQ(port.BaudRate(), QString::fromLatin1(c.ReadBack));
        EXPECT_EQ(port.BaudRateValue(), c.BitsPerSecond);
    }
}

struct TextCase {
    const char* Written;
    const char* ReadBack;
};

// Each group first sets a valid value that is not the fallback, so a setter that ignores unknown
// text is caught: "9" written after "6" has to read "8", where an ignored write would leave "6".
TEST(CPortXTest, DataStopAndParityTexts) {
    const TextCase dataBits[] = {{"5", "5"}, {"7", "7"}, {"9", "8"}, {"", "8"}, {"8", "8"}};
    for (const TextCase& c : dataBits) {
        SCOPED_TRACE(c.Written);
        TCPortX port;
        port.SetDataBits(QStringLiteral("6"));
        port.SetDataBits(QString::fromLatin1(c.Written));
        EXPECT_EQ(port.DataBits(), QString::fromLatin1(c.ReadBack));
    }
    // The point is part of the text whatever the regional settings say: "1,5" is unknown and gives
    // one stop bit.
    const TextCase stopBits[] = {{"1.5", "1.5"}, {"2", "2"}, {"1,5", "1"}, {"3", "1"}};
    for (const TextCase& c : stopBits) {
        SCOPED_TRACE(c.Written);
        TCPortX port;
        port.SetStopBits(QStringLiteral("2"));
        port.SetStopBits(QString::fromLatin1(c.Written));
        EXPECT_EQ(port.StopBits(), QString::fromLatin1(c.ReadBack));
    }
    // The class hides the base getter with one that returns text. The qualified call reaches the
    // enumeration below it and shows that "1.5" changed the setting itself.
    EXPECT_EQ(
        [] {
            TCPortX port;
            port.SetStopBits(QStringLiteral("1.5"));
            return port.TComPort::StopBits();
        }(),
        TStopBits::sbOne5StopBits);
    // Parity needs its full name. "N" is not taken as short for a name, and it reads None because
    // that is the fallback.
    const TextCase parities[] = {{"Odd", "Odd"},     {"EVEN", "Even"}, {"mark", "Mark"},
                                 {"sPaCe", "Space"}, {"N", "None"},    {"", "None"}};
    for (const TextCase& c : parities) {
        SCOPED_TRACE(c.Written);
        TCPortX port;
        port.SetParity(QStringLiteral("Odd"));
        port.SetParity(QString::fromLatin1(c.Written));
        EXPECT_EQ(port.Parity(), QString::fromLatin1(c.ReadBack));
    }
}

TEST(CPortXTest, TextMatchingUpperCasesAsciiLettersOnly) {
    // "ſ" (long s) upper-cases to "S" in Unicode, but is not an ASCII letter.
    TCPortX port;
    // Starting from Odd tells the fallback from an ignored write. Unicode upper-casing would turn
    // the text into "SPACE" and the parity would read Space.
    port.SetParity(QStringLiteral("Odd"));
    port.SetParity(QString::fromUtf8("ſpace"));
    EXPECT_EQ(port.Parity(), QStringLiteral("None"));
}

struct FlowCase {
    const char* Written;
    const char* ReadBack;
    bool Rts, Cts, XonIn, XonOut;
};

// A known text has to clear the flags of the other kind as well as set its own. With hardware
// flags in place beforehand, "Software" must drop RTS and CTS, and "None" must leave nothing set.
TEST(CPortXTest, FlowControlTextsSetTheFlags) {
    const FlowCase cases[] = {
        {"Hardware", "Hardware", true, true, false, false},
        {"hardware", "Hardware", true, true, false, false},
        {"Software", "Software", false, false, true, true},
        {"None", "None", false, false, false, false},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.Written);
        TCPortX port;
        port.SetFlowControl(QStringLiteral("Software"));
        port.SetFlowControl(QStringLiteral("Hardware"));
        port.SetFlowControl(QString::fromLatin1(c.Written));
        EXPECT_EQ(port.FlowControl(), QString::fromLatin1(c.ReadBack));
        // The qualified call gets the flags themselves, since the text alone would not show which
        // of them are set.
        const TComFlowControl flow = port.TComPort::FlowControl();
        EXPECT_EQ(flow.RtsHandshake, c.Rts);
        EXPECT_EQ(flow.OutCtsFlow, c.Cts);
        EXPECT_EQ(flow.XonXoffIn, c.XonIn);
        EXPECT_EQ(flow.XonXoffOut, c.XonOut);
    }
}

// Flow control differs from the other settings: unknown text changes nothing instead of choosing a
// default. A new port alone could not show this, because keeping None and falling back to None
// look the same, hence the second port that starts from Hardware.
TEST(CPortXTest, CustomOrUnknownFlowControlKeepsTheFlags) {
    for (const char* text : {"Custom", "", "RTS/CTS"}) {
        SCOPED_TRACE(text);
        TCPortX fresh;
        fresh.SetFlowControl(QString::fromLatin1(text));
        EXPECT_EQ(fresh.FlowControl(), QStringLiteral("None"));

        TCPortX hardware;
        hardware.SetFlowControl(QStringLiteral("Hardware"));
        hardware.SetFlowControl(QString::fromLatin1(text));
        EXPECT_EQ(hardware.FlowControl(), QStringLiteral("Hardware"));
    }
}

// The text is worked out from the flags, and a combination that matches none of the named ones
// reads Custom. CTS without RTS is such a combination.
TEST(CPortXTest, MixedFlagsReadAsCustom) {
    TCPortX port;
    TComFlowControl flow;
    flow.OutCtsFlow = true;
    port.TComPort::SetFlowControl(flow);
    EXPECT_EQ(port.FlowControl(), QStringLiteral("Custom"));
    // CTS is still set from the step before, so this is full software flow control with half of
    // the hardware kind added, which must not read as Software.
    flow.XonXoffIn = flow.XonXoffOut = true;
    port.TComPort::SetFlowControl(flow);
    EXPECT_EQ(port.FlowControl(), QStringLiteral("Custom"));
}

// One setting drives two things: a delimiter becomes the event character and turns its event on,
// and an empty delimiter turns the event off again.
TEST(CPortXTest, DelimiterSwitchesTheEventCharacter) {
    TCPortX port;
    port.SetDelimiter(QStringLiteral(";"));
    EXPECT_EQ(port.Delimiter(), QStringLiteral(";"));
    EXPECT_TRUE(port.RxFlagEvent());
    EXPECT_EQ(port.EventChar(), ';');
    port.SetDelimiter(QString());
    EXPECT_FALSE(port.RxFlagEvent());
}

} // namespace
