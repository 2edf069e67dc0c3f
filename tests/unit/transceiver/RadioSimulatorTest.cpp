// The radio simulator's own controls, and the velmora-radio-sim tool as other tests and the
// demo script drive it: device path, link, log, dial file, stopping.

#include "CPortX.h"
#include "Ft847.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "RadioControl.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using radiosim::Vfo;

namespace {

// Apply answers with an empty text when it took the line, and with a text that starts with "not
// understood" when it did not. The accepted lines run first and their effect is read from one
// state taken afterwards, so each value checked below came through Apply.
TEST(RadioControlTest, ControlLines) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    radiosim::RadioControl control(radio.Radio());
    EXPECT_EQ(control.Apply(QStringLiteral("sattx 145950000")), QString());
    EXPECT_EQ(control.Apply(QStringLiteral("  main   7074000 ")), QString());
    // The mode name is matched whatever its case: "cw(n)" goes in and the state gives it back as
    // "CW(N)".
    EXPECT_EQ(control.Apply(QStringLiteral("mode satrx cw(n)")), QString());
    // A comment and an empty line are accepted and do nothing, which lets a file of control lines
    // hold both.
    EXPECT_EQ(control.Apply(QStringLiteral("# a comment")), QString());
    EXPECT_EQ(control.Apply(QString()), QString());
    const radiosim::RadioState state = radio->State();
    EXPECT_EQ(state.SatTx.Freq, 145950000u);
    EXPECT_EQ(state.Main.Freq, 7074000u);
    EXPECT_EQ(state.SatRx.Mode, QStringLiteral("CW(N)"));
    EXPECT_EQ(state.SatRx.ModeCode, 0x82);

    // In turn: a missing value, a frequency that is not whole hertz, an unknown mode, a VFO that
    // is not known, a negative delay and a value that is no number.
    for (const char* bad : {"main", "main 14.2", "mode main WFM", "vfo 1", "delay -1", "short x"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(control.Apply(QString::fromLatin1(bad)).startsWith("not understood"));
    }
    // "state" is the one accepted line here whose answer is not empty: it lists the radio's state,
    // including the frequency that "sattx" set above.
    EXPECT_TRUE(control.Apply(QStringLiteral("state")).contains(QStringLiteral("145950000")));
}

// One command and the way to tell that it worked. Acted runs twice per case, and must be false
// with satellite mode off and true once it is on.
struct SatelliteVfoCase {
    const char* Name;
    QByteArray Frame;
    std::function<bool(const radiosim::RadioState&)> Acted;
};

// Like the radio, the simulated FT-847 acts on the satellite VFOs' commands only in satellite
// mode, so that a program that forgot to switch it on is found out.
TEST(Ft847SimulatorTest, SatelliteVfoCommandsAreIgnoredOutsideSatelliteMode) {
    // A frame is four data bytes and then the opcode. A frequency is packed as decimal digits in
    // steps of 10 Hz: 43 58 00 00 stands for 43580000 steps, which is 435800000 Hz.
    const SatelliteVfoCase cases[] = {
        {"receive frequency", QByteArray("\x43\x58\x00\x00\x11", 5),
         [](const radiosim::RadioState& s) { return s.SatRx.Freq == 435800000u; }},
        {"receive mode", QByteArray("\x82\x00\x00\x00\x17", 5),
         [](const radiosim::RadioState& s) { return s.SatRx.Mode == QStringLiteral("CW(N)"); }},
        {"receive tone switch", QByteArray("\x4A\x00\x00\x00\x1A", 5),
         [](const radiosim::RadioState& s) { return s.SatRx.ToneOn; }},
        {"transmit frequency", QByteArray("\x14\x59\x00\x00\x21", 5),
         [](const radiosim::RadioState& s) { return s.SatTx.Freq == 145900000u; }},
        {"transmit mode", QByteArray("\x08\x00\x00\x00\x27", 5),
         [](const radiosim::RadioState& s) { return s.SatTx.Mode == QStringLiteral("FM"); }},
        {"transmit tone", QByteArray("\x08\x00\x00\x00\x2B", 5),
         [](const radiosim::RadioState& s) { return s.SatTx.Tone == QStringLiteral("141.3"); }},
    };
    const QByteArray catOn(5, '\0');
    // The length is passed because the frame starts with zero bytes; without it the array would
    // end at the first one and be empty.
    const QByteArray satelliteOn("\x00\x00\x00\x00\x4E", 5);
    for (const SatelliteVfoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new radio, so neither satellite mode nor an earlier frame's effect
        // carries over.
        SimulatedRadio radio(radiosim::Model::Ft847);
        // The dials start on other frequencies than the frames ask for, so that Acted cannot be
        // true before the command has worked.
        radio->SetDial(Vfo::SatRx, 145000000);
        radio->SetDial(Vfo::SatTx, 435000000);
        TCPortX port;
        port.SetPort(radio.Path());
        port.Open();
        // CAT on has to come first, or the frame would be ignored for that reason and not for the
        // satellite mode under test.
        port.Write(catOn.constData(), 5);
        port.Write(c.Frame.constData(), 5);
        // The count runs from the radio's start and includes ignored frames: two here, four after
        // the second pair. Waiting also makes sure that last() below is the frame just sent.
        ASSERT_TRUE(radio->WaitForCommands(2, 5000));
        EXPECT_FALSE(c.Acted(radio->State()));
        EXPECT_EQ(radio->Commands().last().Ignored, QStringLiteral("satellite mode is off"));

        port.Write(satelliteOn.constData(), 5);
        port.Write(c.Frame.constData(), 5);
        ASSERT_TRUE(radio->WaitForCommands(4, 5000));
        EXPECT_TRUE(c.Acted(radio->State()));
        EXPECT_EQ(radio->Commands().last().Ignored, QString());
    }
}

// Until CAT on the radio ignores every frame: a PTT off sent before it leaves a latched
// transmitter keyed.
TEST(Ft847SimulatorTest, FramesBeforeCatOnAreIgnored) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    // The transmitter is keyed through the state and not by a command, so that the PTT off is the
    // first frame the radio gets.
    radiosim::RadioState keyed = radio->State();
    keyed.Ptt = true;
    radio->SetState(keyed);
    TCPortX port;
    port.SetPort(radio.Path());
    port.Open();
    const QByteArray pttOff("\x00\x00\x00\x00\x88", 5);
    port.Write(pttOff.constData(), 5);
    ASSERT_TRUE(radio->WaitForCommands(1, 5000));
    EXPECT_TRUE(radio->State().Ptt);
    EXPECT_EQ(radio->Commands().last().Ignored, QStringLiteral("CAT is off"));
    const QByteArray catOn(5, '\0');
    port.Write(catOn.constData(), 5);
    port.Write(pttOff.constData(), 5);
    // Three frames in all: the ignored PTT off, CAT on, and the same PTT off again, which now
    // works.
    ASSERT_TRUE(radio->WaitForCommands(3, 5000));
    EXPECT_FALSE(radio->State().Ptt);
    EXPECT_EQ(radio->Commands().last().Ignored, QString());
}

TEST(Ft847SimulatorTest, SatelliteStatusReadsGoUnansweredOutsideSatelliteMode) {
    SimulatedRadio radio(radiosim::Model::Ft847);
    TCPortX port;
    port.SetPort(radio.Path());
    port.Open();
    const QByteArray catOn(5, '\0');
    // With CAT on, the silence below can only come from satellite mode being off.
    port.Write(catOn.constData(), 5);
    for (const char opcode : {'\x13', '\x23'}) {
        SCOPED_TRACE(int(opcode));
        const QByteArray request = QByteArray(4, '\0') + opcode;
        port.Write(request.constData(), 5);
        char reply[5];
        EXPECT_EQ(port.Read(reply, 5), 0);
    }
}

// Waits for a condition that another process brings about.
template <class F> bool Eventually(F condition) {
    // The condition is tested before the deadline, so it runs at least once, and then about every
    // 20 ms for up to five seconds. It has to bear being called repeatedly.
    const QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(RadioSimToolTest, RunsLogsTurnsItsDialAndRemovesItsLink) {
    TempFolder folder;
    const QString link = folder.File(QStringLiteral("ft847"));
    const QString log = folder.File(QStringLiteral("commands.log"));
    const QString dial = folder.File(QStringLiteral("dial"));
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_RADIO_SIM),
               {QStringLiteral("--model"), QStringLiteral("ft-847"), QStringLiteral("--link"), link,
                QStringLiteral("--log"), log, QStringLiteral("--dial-file"), dial});
    ASSERT_TRUE(tool.waitForStarted(5000));
    // The tool's first line of output is the path of its device. Waiting for it also means that
    // the link can be checked next.
    ASSERT_TRUE(tool.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(tool.readLine()).trimmed();
    EXPECT_TRUE(device.startsWith(QStringLiteral("/dev/")));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), device);

    MessageRecorder messages;
    TFt847 trx(nullptr);
    trx.SetPort(link);
    trx.Open();
    // The cast is needed because 0x95 does not fit a signed char, and braces refuse a narrowing
    // conversion. The frame goes straight to the port, past the driver.
    const char early[] = {0x43, 0x57, char(0x95), 0x00, 0x21}; // before satellite mode is on
    trx.ComPort()->Write(early, 5);
    trx.SetSatelliteMode(tsSatellite);
    // The frame has no room for single hertz: 435795009 is sent as 43 57 95 00, the same bytes as
    // the early frame.
    trx.SetSubFreq(435795009);
    EXPECT_TRUE(
        Eventually([&] { return folder.Read(QStringLiteral("commands.log")).count('\n') == 4; }));
    // Four line ends mean that the fourth line is complete. Only the ends are compared, as each
    // line has more text before the bytes.
    const QList<QByteArray> lines = folder.Read(QStringLiteral("commands.log")).split('\n');
    EXPECT_TRUE(lines[0].endsWith(" 00 00 00 00 00")) << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith(" 43 57 95 00 21 (ignored: satellite mode is off)"))
        << lines[1].constData();
    EXPECT_TRUE(lines[3].endsWith(" 43 57 95 00 21")) << lines[3].constData();

    // The dial file takes the same lines as RadioControl, and the tool picks them up while it
    // runs.
    folder.Write(QStringLiteral("dial"), "satrx 145950000\nmode satrx FM\n");
    uint32_t freq = 0;
    QString mode;
    EXPECT_TRUE(Eventually([&] {
        trx.GetMainInfo(freq, mode);
        return freq == 145950000u;
    }));
    EXPECT_EQ(mode, QStringLiteral("FM"));
    trx.Close();

    tool.terminate(); // SIGTERM
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_EQ(tool.exitCode(), 0);
    // isSymLink looks at the link itself. A check with exists() would follow it and also report
    // false for a link left behind with its device gone.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(RadioSimToolTest, RefusesAnUnknownModel) {
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_RADIO_SIM),
               {QStringLiteral("--model"), QStringLiteral("IC-821H")});
    // The tool has to give up by itself; a simulator that started anyway would keep running and
    // fail here.
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_NE(tool.exitCode(), 0);
}

} // namespace
