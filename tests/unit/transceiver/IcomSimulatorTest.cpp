// The simulated ICOM radios frame by frame, as their CI-V references give the answers: what each
// command answers in and out of satellite mode and on each model, the echo of every frame, the
// transceive frames of a turned dial; and velmora-radio-sim --model IC-9700 as a tool.

#include "CPortX.h"
#include "Errors.h"
#include "Icom.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "RadioControl.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using radiosim::Model;
using radiosim::Vfo;

namespace {

// Raw CI-V frames go through a TCPortX to a simulated radio, and the reply is compared as spaced
// hex text, so a table row reads like the frame itself: FE FE, receiver, sender, command with
// data, FD. Bytes and Hex convert between the two forms and Answer does one exchange. The panel
// and menu are changed directly on the simulator object or by control lines, never through the
// port. The last test runs the simulator as a separate process, with TIcom as its controller, and
// checks the log it leaves.
QByteArray Bytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Upper case with single spaces, the form the tables use; no bytes give an empty string.
QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Writes one frame and returns everything the radio sends back within a short while.
QString Answer(TCPortX& port, const char* frame, int expected) {
    const QByteArray bytes = Bytes(frame);
    port.Write(bytes.constData(), int(bytes.size()));
    QByteArray answer(expected, '\0');
    // Cut to the number of bytes that came. A negative result counts as 0, so a failed read
    // compares as an empty answer instead of leaving zero bytes in the text.
    answer.truncate(std::max(0, port.Read(answer.data(), expected)));
    return Hex(answer);
}

// Satellite is set at the panel before Frame is sent. An empty Answer means that the radio must
// stay silent.
struct FrameCase {
    const char* Name;
    Model Radio;
    bool Satellite;
    const char* Frame;
    const char* Answer;
};

// Frequencies travel as decimal digit pairs, lowest pair first: 00 00 80 35 04 is 435,800,000 Hz.
// Tones are in tenths of a hertz with the highest pair first, so 00 08 85 is 88.5 Hz. FB accepts a
// command and FA refuses it. In replies the two addresses change places.
TEST(IcomSimulatorTest, AnswersAsTheReferencesGiveThem) {
    const FrameCase cases[] = {
        {"read frequency", Model::Ic9700, false, "FE FE A2 E0 03 FD",
         "FE FE E0 A2 03 00 00 80 35 04 FD"},
        {"read mode", Model::Ic9700, false, "FE FE A2 E0 04 FD", "FE FE E0 A2 04 01 01 FD"},
        {"set frequency", Model::Ic9700, true, "FE FE A2 E0 05 00 00 95 45 01 FD",
         "FE FE E0 A2 FB FD"},
        {"out of band", Model::Ic9700, false, "FE FE A2 E0 05 00 00 00 00 01 FD",
         "FE FE E0 A2 FA FD"},
        {"split outside satellite mode", Model::Ic9700, false, "FE FE A2 E0 0F 01 FD",
         "FE FE E0 A2 FB FD"},
        {"split in satellite mode", Model::Ic9700, true, "FE FE A2 E0 0F 01 FD",
         "FE FE E0 A2 FA FD"},
        {"unselected VFO frequency", Model::Ic9700, false, "FE FE A2 E0 25 01 FD",
         "FE FE E0 A2 25 01 00 00 90 35 04 FD"},
        {"the same in satellite mode", Model::Ic9700, true, "FE FE A2 E0 25 01 FD",
         "FE FE E0 A2 FA FD"},
        {"unselected VFO mode in satellite mode", Model::Ic9700, true,
         "FE FE A2 E0 26 00 01 00 01 FD", "FE FE E0 A2 FA FD"},
        {"no 25 on the IC-9100", Model::Ic9100, false, "FE FE 7C E0 25 00 FD", "FE FE E0 7C FA FD"},
        {"satellite mode read", Model::Ic9100, true, "FE FE 7C E0 16 5A FD",
         "FE FE E0 7C 16 5A 01 FD"},
        {"the IC-910's satellite command", Model::Ic910, false, "FE FE 60 E0 1A 07 01 FD",
         "FE FE E0 60 FB FD"},
        {"not the IC-9700's on an IC-910", Model::Ic910, false, "FE FE 60 E0 16 5A 01 FD",
         "FE FE E0 60 FA FD"},
        {"tone 88.5 Hz read", Model::Ic9700, false, "FE FE A2 E0 1B 00 FD",
         "FE FE E0 A2 1B 00 00 08 85 FD"},
        {"a tone the radio lacks", Model::Ic9700, false, "FE FE A2 E0 1B 00 00 06 60 FD",
         "FE FE E0 A2 FA FD"},
        {"filter width, USB FIL1", Model::Ic9700, false, "FE FE A2 E0 1A 03 FD",
         "FE FE E0 A2 1A 03 34 FD"},
        {"PTT read", Model::Ic9700, false, "FE FE A2 E0 1C 00 FD", "FE FE E0 A2 1C 00 00 FD"},
        {"unknown command", Model::Ic9700, false, "FE FE A2 E0 99 FD", "FE FE E0 A2 FA FD"},
        {"another controller is answered at its address", Model::Ic9700, false,
         "FE FE A2 E1 1C 00 FD", "FE FE E1 A2 1C 00 00 FD"},
        {"another radio's frame goes unanswered", Model::Ic9700, false, "FE FE 7C E0 03 FD", ""},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new radio for every row, so a frequency or mode set by one row cannot affect the next.
        SimulatedRadio radio(c.Radio);
        radio->SetPanelSatelliteMode(c.Satellite);
        TCPortX port;
        port.SetPort(radio.Path());
        port.Open();
        const int expected = int(Bytes(c.Answer).size());
        // A row that expects silence still asks for 6 bytes, the length of an FB or FA reply, so
        // that an unwanted answer is read and fails the comparison.
        EXPECT_EQ(Answer(port, c.Frame, expected == 0 ? 6 : expected), QLatin1String(c.Answer));
    }
}

TEST(IcomSimulatorTest, EchoesEveryFrameAndSendsTheTurnedDialToEverybody) {
    SimulatedRadio radio(Model::Ic9700);
    radio->SetEchoBack(true);
    radio->SetTransceive(true);
    TCPortX port;
    port.SetPort(radio.Path());
    port.Open();
    // 13 bytes are the 7 of the echoed frame followed by the 6 of the FB reply. The command
    // selects SUB, which decides whose dial is reported below.
    EXPECT_EQ(Answer(port, "FE FE A2 E0 07 D1 FD", 13), "FE FE A2 E0 07 D1 FD FE FE E0 A2 FB FD");
    // Only the band the commands address reports its dial.
    radio->SetDial(Vfo::Main, 435810000);
    radio->SetDial(Vfo::Sub, 145960000);
    radio->SetPanelMode(Vfo::Sub, QStringLiteral("CW"));
    // 19 bytes are an 11-byte frequency frame and an 8-byte mode frame, both sent to address 00,
    // which stands for everybody. MAIN was turned first, so a frame for it would come ahead of
    // these and fail the comparison.
    QByteArray frames(19, '\0');
    frames.truncate(port.Read(frames.data(), 19));
    EXPECT_EQ(Hex(frames), "FE FE 00 A2 00 00 00 96 45 01 FD FE FE 00 A2 01 03 01 FD");
}

TEST(IcomSimulatorTest, ControlLinesSetTheMenuAndThePanel) {
    SimulatedRadio radio(Model::Ic9100);
    radiosim::RadioControl control(radio.Radio());
    for (const char* line :
         {"address 5e", "transceive on", "echo on", "satellite on", "echo off", "main 435900000"}) {
        SCOPED_TRACE(line);
        // An empty result means the line was accepted; a refused line returns a text instead.
        EXPECT_EQ(control.Apply(QString::fromLatin1(line)), QString());
    }
    // The lines act on one radio in order, so "echo off" undoes the earlier "echo on".
    const radiosim::RadioState state = radio->State();
    EXPECT_EQ(state.Address, 0x5E);
    EXPECT_TRUE(state.Transceive);
    EXPECT_FALSE(state.EchoBack);
    EXPECT_TRUE(state.SatelliteMode);
    EXPECT_EQ(state.Main.Freq, 435900000u);
    // In turn: too many digits, the controller's own address, the address for everybody, a word
    // that is neither on nor off, and a missing value.
    for (const char* bad : {"address 123", "address E0", "address 00", "echo maybe", "satellite"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(control.Apply(QString::fromLatin1(bad)).startsWith("not understood"));
    }
    // Asked after the refused lines, so 5E also shows that none of them changed the address.
    EXPECT_TRUE(control.Apply(QStringLiteral("state")).startsWith(QStringLiteral("address 5E")));
}

TEST(RadioSimToolTest, SimulatesAnIc9700AndLogsWhatEachFrameMeant) {
    TempFolder folder;
    const QString log = folder.File(QStringLiteral("civ.log"));
    const QString dial = folder.File(QStringLiteral("dial"));
    // Written before the tool starts. With echo on, TIcom has to find each reply behind a copy of
    // its own frame.
    folder.Write(QStringLiteral("dial"), "satellite on\nsub 145950000\necho on\n");
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_RADIO_SIM),
               {QStringLiteral("--model"), QStringLiteral("IC-9700"), QStringLiteral("--log"), log,
                QStringLiteral("--dial-file"), dial});
    ASSERT_TRUE(tool.waitForStarted(5000));
    ASSERT_TRUE(tool.waitForReadyRead(5000));
    // The first line the tool prints is the path of the device to connect to.
    const QString device = QString::fromLocal8Bit(tool.readLine()).trimmed();
    // Leaves room for about three readings, so satellite mode, frequency and echo are in force
    // before the first frame.
    QThread::msleep(300); // the dial file is read every 100 ms

    MessageRecorder messages;
    TIcom trx(TIcom::Radio::Ic9700, nullptr);
    trx.SetPort(device);
    trx.Open();
    uint32_t freq = 0;
    QString mode;
    trx.GetSubInfo(freq, mode);
    EXPECT_EQ(freq, 145950000u);
    // Sent over TIcom's own port: 7 echoed bytes and a 6-byte FA, since split is refused in
    // satellite mode.
    EXPECT_EQ(Answer(*trx.ComPort(), "FE FE A2 E0 0F 01 FD", 13),
              "FE FE A2 E0 0F 01 FD FE FE E0 A2 FA FD");
    trx.Close();
    tool.terminate();
    // The log is read only once the process has ended, so it is no longer being written.
    ASSERT_TRUE(tool.waitForFinished(5000));
    const QStringList lines =
        QString::fromUtf8(folder.Read(QStringLiteral("civ.log"))).split('\n', Qt::SkipEmptyParts);
    // Fatal, because the three lines are indexed below.
    ASSERT_GE(lines.size(), 3);
    // Only the end of each line is compared; whatever the tool puts before the frame is left open.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" FE FE A2 E0 07 D1 FD  select SUB")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" FE FE A2 E0 03 FD  read SUB frequency: "
                                                 "145,950,000 Hz")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" FE FE A2 E0 0F 01 FD  split on in satellite "
                                                 "mode: NG")))
        << lines[2].toStdString();
}

} // namespace
