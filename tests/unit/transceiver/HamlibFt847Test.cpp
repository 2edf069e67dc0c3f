// Hamlib's own FT-847 backend (model 1001) and Velmora's FT-847 driver, each driving a
// simulated FT-847 on a pseudo-terminal: the same operation must put the same bytes on the
// wire. This checks the simulator and Hamlib against each other. Then radios that stop
// answering mid-pass (the radio's terminal closed, rigctld killed), through the transceiver
// pair: reported once, within a bounded time, and closing still works.

#include "QtPrinters.h"

#include "Errors.h"
#include "Ft847.h"
#include "Hamlib.h"
#include "MessageRecorder.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using radiosim::Model;

namespace {

constexpr int kHamlibFt847 = 1001;
constexpr int kNetRigctl = 2;

void Connect(TTransceiver& driver, const QString& port) {
    driver.SetPort(port);
    driver.SetBaudRate(QStringLiteral("57600"));
    driver.SetDataBit(QStringLiteral("8"));
    driver.SetStopBit(QStringLiteral("2"));
    driver.SetParity(QStringLiteral("None"));
    driver.SetFlowControl(QStringLiteral("None"));
    driver.Open();
}

// Hamlib reads a VFO back now and then on its own (to check a split or a frequency); only
// what sets the radio is compared.
QStringList SettingFrames(const QStringList& frames) {
    QStringList setting;
    for (const QString& frame : frames) {
        const QString opcode = frame.right(2);
        if (opcode != QLatin1String("03") && opcode != QLatin1String("13") &&
            opcode != QLatin1String("23"))
            setting << frame;
    }
    return setting;
}

TEST(HamlibFt847, HamlibsBackendSendsTheBytesOfVelmorasDriver) {
    MessageRecorder messages;
    SimulatedRadio ownRadio(Model::Ft847), hamlibRadio(Model::Ft847);
    TFt847 own(nullptr);
    THamlib hamlib(kHamlibFt847, nullptr);
    Connect(own, ownRadio.Path());
    Connect(hamlib, hamlibRadio.Path());
    EXPECT_EQ(ownRadio.TakeCommands(1), QStringList{"00 00 00 00 00"});
    EXPECT_EQ(SettingFrames(hamlibRadio.TakeCommands(1)), QStringList{"00 00 00 00 00"});

    struct Case {
        const char* Name;
        std::function<void(TTransceiver&)> Operation;
        QStringList Frames;
        QStringList HamlibFrames; // where Hamlib differs in bytes the radio ignores
    };
    // The worked example: uplink 145,952,189 Hz, downlink 435,854,350 Hz.
    const Case cases[] = {
        {"satellite mode on",
         [](TTransceiver& t) { t.SetSatelliteMode(tsSatellite); },
         {"00 00 00 00 4E"}},
        {"downlink", [](TTransceiver& t) { t.SetMainFreq(435854350); }, {"43 58 54 35 11"}},
        {"uplink", [](TTransceiver& t) { t.SetSubFreq(145952189); }, {"14 59 52 18 21"}},
        // Modes other than the radio's own (USB down, LSB up): asked to leave the filter alone,
        // Hamlib sends no mode the radio already has.
        {"downlink mode",
         [](TTransceiver& t) { t.SetMainMode(QStringLiteral("CW")); },
         {"02 00 00 00 17"}},
        {"uplink mode",
         [](TTransceiver& t) { t.SetSubMode(QStringLiteral("FM")); },
         {"08 00 00 00 27"}},
        {"PTT on", [](TTransceiver& t) { t.SetPtt(ttPttOn); }, {"00 00 00 00 08"}},
        // P4 of PTT off is unused; Hamlib sends 01 there.
        {"PTT off",
         [](TTransceiver& t) { t.SetPtt(ttPttOff); },
         {"00 00 00 00 88"},
         {"00 00 00 01 88"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Operation(own);
        c.Operation(hamlib);
        EXPECT_EQ(ownRadio.TakeCommands(c.Frames.size()), c.Frames);
        const QStringList hamlibFrames = c.HamlibFrames.isEmpty() ? c.Frames : c.HamlibFrames;
        EXPECT_EQ(SettingFrames(hamlibRadio.TakeCommands(c.Frames.size())), hamlibFrames);
    }
    // And both radios read the downlink back where it was put.
    uint32_t freq = 0;
    QString mode;
    hamlib.GetMainInfo(freq, mode);
    EXPECT_EQ(freq, 435854350u);
    EXPECT_EQ(mode, QStringLiteral("CW"));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// Runs `step` and says whether it ended within `boundMs` (generous: the machine is loaded).
bool EndsWithin(int boundMs, const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    return clock.elapsed() < boundMs;
}

// The pair with one radio Hamlib drives, numbered `model`, on `port`.
void OpenPair(TSatTransceiver& pair, int model, const QString& port) {
    TSatTransceiverSub* holder = pair.MainTransceiver();
    holder->Model = QStringLiteral("Hamlib %1").arg(model);
    holder->HamlibModel = model;
    holder->Port = port;
    holder->BaudRate = QStringLiteral("57600");
    holder->DataBit = QStringLiteral("8");
    holder->StopBit = QStringLiteral("2");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    pair.Open();
}

struct LostRadio {
    const char* Name;
    int Model;
    std::function<QString()> Port;
    std::function<void()> Lose;
};

TEST(HamlibLostRadio, IsReportedOnceWithinBoundedTimeAndStillCloses) {
    MessageRecorder messages;
    SimulatedRadio ft847(Model::Ft847);
    Rigctld server(1, {QStringLiteral("--vfo")});
    ASSERT_TRUE(server.Running());
    const LostRadio cases[] = {
        {"terminal closed", kHamlibFt847, [&] { return ft847.Path(); }, [&] { ft847->Stop(); }},
        {"rigctld killed", kNetRigctl, [&] { return server.Address(); }, [&] { server.Kill(); }},
    };
    for (const LostRadio& c : cases) {
        SCOPED_TRACE(c.Name);
        TSatTransceiver pair(nullptr);
        OpenPair(pair, c.Model, c.Port());
        auto* radio = qobject_cast<THamlib*>(pair.MainTrcv());
        ASSERT_NE(radio, nullptr);
        pair.SetDownlinkFreq(435854350);
        c.Lose();

        int reports = 0;
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_TRUE(EndsWithin(20000, [&] {
                int64_t freq = 1;
                QString mode;
                pair.GetDownLinkInfo(freq, mode);
                EXPECT_EQ(freq, 0); // as a silent serial radio reads
                try {
                    pair.SetDownlinkFreq(435854360);
                    pair.SetUplinkFreq(145952180);
                } catch (const RadioLost& e) {
                    ++reports;
                    EXPECT_TRUE(e.Message().contains(radio->HamlibName())) << e.what();
                }
            }));
        }
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(radio->LastError().isEmpty());
        // CAT off: satellite mode off and close, without hanging and without an error box.
        EXPECT_TRUE(EndsWithin(20000, [&] {
            try {
                pair.Close();
            } catch (const Error&) {
                ADD_FAILURE() << "reported again";
            }
        }));
        EXPECT_FALSE(pair.Active());
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

} // namespace
