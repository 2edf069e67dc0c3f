// The serial link on a pseudo-terminal: opening, line settings reaching the device, the
// read time-outs, and errors on a closed or missing port.

#include "CPortX.h"
#include "Errors.h"
#include "QtPrinters.h"
#include "SimulatedRadio.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using radiosim::ReplyBehaviour;

namespace {

// Both commands are five bytes long and differ in the last one. With 3 there, the radio answers
// with five bytes holding the main dial's frequency and mode.
const char kStatusRequest[] = {0, 0, 0, 0, 0x03};
const char kCatOn[] = {0, 0, 0, 0, 0};

class ComPortTest : public ::testing::Test {
protected:
    // Takes the first command off the radio's list after sending it, so that a later look at the
    // list shows just what the test itself sent.
    void OpenOnRadio() {
        port.SetPort(radio.Path());
        port.Open();
        port.Write(kCatOn, 5);
        radio.TakeCommands(1);
    }

    // Members are destroyed in reverse order, so the port goes first, while the radio it is
    // connected to still exists. Keep the radio declared before the port.
    SimulatedRadio radio{radiosim::Model::Ft847};
    TCPortX port;
};

TEST_F(ComPortTest, APseudoTerminalWithoutModemLinesOpens) {
    port.SetPort(radio.Path());
    port.SetFlowControl(QStringLiteral("None"));
    port.Open();
    EXPECT_TRUE(port.Active());
    EXPECT_TRUE(port.Connected());
    port.Close();
    EXPECT_FALSE(port.Active());
    EXPECT_FALSE(port.Connected());
}

TEST_F(ComPortTest, AMissingDeviceFailsToOpen) {
    port.SetPort(QStringLiteral("/dev/velmora-no-such-port"));
    EXPECT_THROW(port.Open(), SerialPortError);
    EXPECT_FALSE(port.Active());
    EXPECT_FALSE(port.Connected());
}

// A closed port throws instead of returning a count of 0, because 0 is what a read on an open port
// returns when the device stays silent.
TEST_F(ComPortTest, ExchangesOnAClosedPortFail) {
    char buffer[5];
    QString text;
    EXPECT_THROW(port.Write(kCatOn, 5), SerialPortError);
    EXPECT_THROW(port.WriteStr(QStringLiteral("IF;")), SerialPortError);
    EXPECT_THROW(port.Read(buffer, 5), SerialPortError);
    EXPECT_THROW(port.ReadStr(text, 5), SerialPortError);
}

// The three texts are what is written to the port, and the rest is what the device then shows.
// Stop bits are whole numbers there, as termios knows one or two: "1.5" arrives as 2.
struct LineCase {
    const char *Baud, *Stop, *Flow;
    int BitsPerSecond, StopBits;
    bool RtsCts, XonXoff;
};

TEST_F(ComPortTest, LineSettingsReachTheDevice) {
    // Pseudo-terminals of some kernels keep eight data bits and no parity whatever they are
    // told, so only the rate, stop bits and flow control are looked at on the device.
    const LineCase cases[] = {
        {"4800", "2", "None", 4800, 2, false, false},
        {"Custom", "1", "Hardware", 9600, 1, true, false},
        {"38400", "1.5", "Software", 38400, 2, false, true},
        {"14400", "1", "None", 14400, 1, false, false}, // no termios constant of its own
        {"115200", "3", "?", 115200, 1, false, false},
    };
    // The rows share one port, so their order matters. The unknown flow text "?" keeps the flags
    // it finds, and it passes because the row before it set None. Placed after the "Software" row,
    // it would still show XON/XOFF.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Baud);
        port.SetPort(radio.Path());
        port.SetBaudRate(QString::fromLatin1(c.Baud));
        port.SetStopBits(QString::fromLatin1(c.Stop));
        port.SetFlowControl(QString::fromLatin1(c.Flow));
        // The settings are written while the port is closed, so it is opening that has to carry
        // them to the device. The close at the end of the loop restores that state for the next
        // row.
        port.Open();
        const radiosim::LineSettings line = radio->Line();
        EXPECT_EQ(line.BaudRate, c.BitsPerSecond);
        EXPECT_EQ(line.StopBits, c.StopBits);
        EXPECT_EQ(line.RtsCts, c.RtsCts);
        EXPECT_EQ(line.XonXoffOut, c.XonXoff);
        EXPECT_EQ(line.XonXoffIn, c.XonXoff);
        port.Close();
    }
}

TEST_F(ComPortTest, SettingsWrittenWhileOpenApplyAtOnce) {
    OpenOnRadio();
    port.SetBaudRate(QStringLiteral("4800"));
    port.SetStopBits(QStringLiteral("2"));
    EXPECT_EQ(radio->Line().BaudRate, 4800);
    EXPECT_EQ(radio->Line().StopBits, 2);
}

// Changing the name reopens the link without a call to Open. The empty list from the first radio
// shows that the new command did not go there as well.
TEST_F(ComPortTest, ANewPortNameMovesAnOpenLinkToThatDevice) {
    OpenOnRadio();
    SimulatedRadio other(radiosim::Model::Ft847);
    port.SetPort(other.Path());
    EXPECT_TRUE(port.Active());
    port.Write(kCatOn, 5);
    EXPECT_EQ(other.TakeCommands(1), QStringList{"00 00 00 00 00"});
    EXPECT_EQ(radio.TakeCommands(), QStringList());
}

TEST_F(ComPortTest, ReadReturnsTheAnswer) {
    OpenOnRadio();
    radio->SetDial(radiosim::Vfo::Main, 145800000);
    radio->SetPanelMode(radiosim::Vfo::Main, QStringLiteral("USB"));
    port.Write(kStatusRequest, 5);
    QString text;
    EXPECT_EQ(port.ReadStr(text, 5), 5);
    // The dial is sent in tens of hertz as BCD: 145800000 Hz becomes 14580000, or 14 58 00 00, and
    // the last byte, 01, stands for USB. The length is given because the zero bytes would
    // otherwise end the text early.
    EXPECT_EQ(text, QString::fromLatin1("\x14\x58\x00\x00\x01", 5));
}

TEST_F(ComPortTest, ASilentDeviceEndsAReadAtTheTotalTimeOut) {
    OpenOnRadio();
    radio->SetReplyBehaviour(ReplyBehaviour::Silent);
    port.Write(kStatusRequest, 5);
    // Known letters in the buffer show afterwards that a read without an answer wrote nothing into
    // it.
    char buffer[5] = {'a', 'b', 'c', 'd', 'e'};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(port.Read(buffer, 5), 0);
    EXPECT_GE(clock.elapsed(), 450); // 10 ms x 5 + 500 ms
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(QByteArray(buffer, 5), QByteArray("abcde"));
}

TEST_F(ComPortTest, APauseAfterSomeBytesEndsAReadAtTheIntervalTimeOut) {
    OpenOnRadio();
    TComTimeouts timeouts = port.Timeouts();
    // The total limit becomes 10 x 5 + 20000 = 20050 ms, far above the 3000 ms allowed below. The
    // read must therefore end through the 500 ms interval that follows the third byte.
    timeouts.ReadTotalConstant = 20000; // so that only the interval can end the read
    port.SetTimeouts(timeouts);
    radio->SetReplyBehaviour(ReplyBehaviour::Short, 3);
    port.Write(kStatusRequest, 5);
    char buffer[5] = {'a', 'b', 'c', 'd', 'e'};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(port.Read(buffer, 5), 3);
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(QByteArray(buffer + 3, 2), QByteArray("de")); // beyond the count: untouched

    // The old text is longer than the answer, so a size of 3 shows that it was replaced and not
    // added to or partly overwritten.
    QString text = QStringLiteral("previous");
    port.Write(kStatusRequest, 5);
    EXPECT_EQ(port.ReadStr(text, 5), 3);
    EXPECT_EQ(text.size(), 3);
}

TEST_F(ComPortTest, WriteStrSendsTheLowEightBitsOfEachCharacter) {
    SimulatedRadio ft2000(radiosim::Model::Ft2000);
    port.SetPort(ft2000.Path());
    port.Open();
    // 0x0146 cut to its low eight bits is 0x46, the letter F, so three characters leave as the
    // three bytes "IF;".
    EXPECT_EQ(port.WriteStr(QStringLiteral("I") + QChar(0x0146) + QStringLiteral(";")), 3);
    EXPECT_EQ(ft2000.TakeCommands(1), QStringList{"IF;"});
}

} // namespace
