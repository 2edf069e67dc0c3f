// The transceiver pair against simulated radios: which radio and channel each uplink and
// downlink operation reaches with one FT-847, two FT-847s and an FT-847 with an FT-2000, and
// the opening and closing sequences, failures included.

#include "QtPrinters.h"

#include "Errors.h"
#include "Ft847.h"
#include "Guarded.h"
#include "MessageRecorder.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using radiosim::Model;
using radiosim::Vfo;

namespace {

// Stands for a device that cannot be opened. The unknown second model is also given this port, and
// the message about the model is still the one expected, so the model has to be judged before the
// port is opened.
const QString kNoSuchPort = QStringLiteral("/dev/velmora-no-such-port");

// Only fills in the settings of one side; no port is touched until Open() on the pair. The line
// settings are the same for every radio here, so the cases differ in model, port and enable alone.
void Configure(TSatTransceiverSub* holder, const QString& model, const QString& port, bool enable) {
    holder->Model = model;
    holder->Port = port;
    holder->BaudRate = QStringLiteral("9600");
    holder->StopBit = QStringLiteral("2");
    holder->DataBit = QStringLiteral("8");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    holder->Enable = enable;
}

// One operation and what it must put on each wire. An empty list is an expectation too: that radio
// must get nothing from the operation.
struct RouteCase {
    const char* Name;
    std::function<void(TSatTransceiver&)> Operation;
    QStringList First;  // commands the first radio receives
    QStringList Second; // commands the second radio receives
};

// Runs the cases in order on one open pair, so the radios keep their state from case to case and
// on into the rest of the test. A last case that leaves the transmitter keyed, for example,
// changes what closing sends.
void CheckRoutes(TSatTransceiver& pair, SimulatedRadio& first, SimulatedRadio* second,
                 const std::vector<RouteCase>& cases) {
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Operation(pair);
        // Taking the commands also removes them, so the next case is compared with its own
        // commands only. Anything left over from the opening would show up in the first case,
        // which is why the tests take the opening commands before they come here.
        EXPECT_EQ(first.TakeCommands(c.First.size()), c.First);
        // With a single radio there is no second simulator to ask, and the Second list of the case
        // is not looked at.
        if (second) {
            EXPECT_EQ(second->TakeCommands(c.Second.size()), c.Second);
        }
    }
}

// The catalogue beside the executable, which the pair asks for the models it does not drive
// itself: it lists a model without a Hamlib number.
const char kCatalogue[] = R"(<Transceivers>
  <Maker Id="YAESU"><Model Id="FT-1000"><DataBit>8</DataBit></Model></Maker>
</Transceivers>)";

// Gives each test a fresh catalogue, message recorder, simulated FT-847 and closed pair. Members
// are destroyed in reverse order, so the pair goes first, while the simulator at the other end of
// its port and the recorder still exist. Keep the pair last when adding members.
class SatTransceiverTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Write(QStringLiteral("Transceiver.xml"), kCatalogue); }

    TempFolder folder;
    MessageRecorder messages;
    SimulatedRadio first{Model::Ft847};
    TSatTransceiver pair{nullptr};
};

// With no second radio the FT-847 carries both directions. Opening sends CAT on and then satellite
// mode, after which the last byte of a command picks the channel: 11 and 17 for the downlink, 21,
// 27, 2A and 2B for the uplink.
TEST_F(SatTransceiverTest, OneFt847WorksBothSidesInSatelliteMode) {
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), false);
    pair.Open();
    EXPECT_TRUE(pair.Active());
    EXPECT_EQ(pair.SubTrcv(), nullptr);
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 00", "00 00 00 00 4E"}));

    // A frequency travels as eight decimal digits in steps of 10 Hz: 145800000 / 10 = 14580000,
    // sent as 14 58 00 00, then the command byte. The tone takes two commands, with 3F as the code
    // of 67.0. PTT off stands last, so the radio is unkeyed when the pair is closed below.
    CheckRoutes(
        pair, first, nullptr,
        {
            {"downlink freq",
             [](TSatTransceiver& p) { p.SetDownlinkFreq(145800000); },
             {"14 58 00 00 11"},
             {}},
            {"downlink mode",
             [](TSatTransceiver& p) { p.SetDownlinkMode("USB"); },
             {"01 00 00 00 17"},
             {}},
            {"uplink freq",
             [](TSatTransceiver& p) { p.SetUplinkFreq(435795000); },
             {"43 57 95 00 21"},
             {}},
            {"uplink mode",
             [](TSatTransceiver& p) { p.SetUplinkMode("LSB"); },
             {"00 00 00 00 27"},
             {}},
            {"uplink tone",
             [](TSatTransceiver& p) { p.SetUplinkTone(67.0); },
             {"4A 00 00 00 2A", "3F 00 00 00 2B"},
             {}},
            {"PTT on", [](TSatTransceiver& p) { p.SetPtt(ttPttOn); }, {"00 00 00 00 08"}, {}},
            {"PTT off", [](TSatTransceiver& p) { p.SetPtt(ttPttOff); }, {"00 00 00 00 88"}, {}},
        });

    // The dials are turned on the radio itself, to values other than those sent above. The
    // readings below can therefore match only if the pair asks the radio instead of giving back
    // what it last set.
    first->SetDial(Vfo::SatRx, 145950000);
    first->SetDial(Vfo::SatTx, 435850000);
    int64_t freq = 0;
    QString mode;
    pair.GetDownLinkInfo(freq, mode);
    EXPECT_EQ(freq, 145950000u);
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 435850000u);
    // One query for each reading, in the order of the calls: 13 for the downlink channel and 23
    // for the uplink channel.
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 13", "00 00 00 00 23"}));

    pair.Close();
    EXPECT_FALSE(pair.Active());
    EXPECT_EQ(pair.MainTrcv(), nullptr);
    // Closing undoes the opening in reverse: out of satellite mode first, then CAT off, as the
    // radio is to take commands until that last one.
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 8E", "00 00 00 00 80"}));
    // A second close finds no driver and must send nothing.
    pair.Close();
    EXPECT_EQ(first.TakeCommands(), QStringList());
}

// The first radio still goes into satellite mode and keeps the downlink, while the second takes
// the whole uplink on its main channel. The same model thus gets different command bytes depending
// on its side of the pair.
TEST_F(SatTransceiverTest, TwoFt847sTakeTheUplinkToTheSecondInNormalMode) {
    SimulatedRadio second(Model::Ft847);
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), true);
    Configure(pair.SubTransceiver(), QStringLiteral("FT-847"), second.Path(), true);
    pair.Open();
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 00", "00 00 00 00 4E"}));
    // CAT on alone: without 00 00 00 00 4E the second stays out of satellite mode, so the uplink
    // commands below must address its main channel.
    EXPECT_EQ(second.TakeCommands(1), QStringList{"00 00 00 00 00"});

    // The uplink frequency has the same digits as with one radio, 43 57 95 00, but ends in 01
    // where the satellite channel had 21. PTT on comes last on purpose for the closing check:
    // moved or followed by PTT off, the 88 expected there would not be sent.
    CheckRoutes(pair, first, &second,
                {
                    {"downlink freq",
                     [](TSatTransceiver& p) { p.SetDownlinkFreq(145800000); },
                     {"14 58 00 00 11"},
                     {}},
                    {"downlink mode",
                     [](TSatTransceiver& p) { p.SetDownlinkMode("CW"); },
                     {"02 00 00 00 17"},
                     {}},
                    {"uplink freq",
                     [](TSatTransceiver& p) { p.SetUplinkFreq(435795000); },
                     {},
                     {"43 57 95 00 01"}},
                    {"uplink mode",
                     [](TSatTransceiver& p) { p.SetUplinkMode("FM"); },
                     {},
                     {"08 00 00 00 07"}},
                    {"uplink tone",
                     [](TSatTransceiver& p) { p.SetUplinkTone(88.5); },
                     {},
                     {"4A 00 00 00 0A", "0E 00 00 00 0B"}},
                    {"PTT", [](TSatTransceiver& p) { p.SetPtt(ttPttOn); }, {}, {"00 00 00 00 08"}},
                });

    // Turned to 435800000, not the 435795000 sent above, so the reading has to come from the
    // second radio.
    second->SetDial(Vfo::Main, 435800000);
    int64_t freq = 0;
    QString mode;
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 435800000u);
    EXPECT_EQ(second.TakeCommands(1), QStringList{"00 00 00 00 03"});

    // The second was left keyed: unkeyed before its CAT off.
    pair.Close();
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 8E", "00 00 00 00 80"}));
    EXPECT_EQ(second.TakeCommands(2), (QStringList{"00 00 00 00 88", "00 00 00 00 80"}));
}

// The two radios speak different protocols here: five-byte commands to the FT-847 and text ended
// by a semicolon to the FT-2000. The lower-case model name must still find the FT-2000 driver.
TEST_F(SatTransceiverTest, AnFt2000AsTheSecondTakesTheUplink) {
    SimulatedRadio second(Model::Ft2000);
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), true);
    Configure(pair.SubTransceiver(), QStringLiteral("ft-2000"), second.Path(), true);
    pair.Open();
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 00", "00 00 00 00 4E"}));
    EXPECT_EQ(second.TakeCommands(1), QStringList{"AI0;"});

    // The FT-2000 gets its frequency in whole hertz, 14200000 as FA14200000; with no division by
    // ten. Its tone again takes two commands, 67.0 being number 000. The downlink case at the end
    // shows that the first radio still gets its own side after the uplink work.
    CheckRoutes(
        pair, first, &second,
        {
            {"uplink freq",
             [](TSatTransceiver& p) { p.SetUplinkFreq(14200000); },
             {},
             {"FA14200000;"}},
            {"uplink mode", [](TSatTransceiver& p) { p.SetUplinkMode("USB"); }, {}, {"MD02;"}},
            {"uplink tone",
             [](TSatTransceiver& p) { p.SetUplinkTone(67.0); },
             {},
             {"CT02;", "CN000;"}},
            {"PTT", [](TSatTransceiver& p) { p.SetPtt(ttPttOff); }, {}, {"MX0;"}},
            {"downlink freq",
             [](TSatTransceiver& p) { p.SetDownlinkFreq(145800000); },
             {"14 58 00 00 11"},
             {}},
        });

    second->SetDial(Vfo::Main, 21300000);
    int64_t freq = 0;
    QString mode = QStringLiteral("USB");
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 21300000u);
    EXPECT_EQ(mode, QStringLiteral("USB"));

    pair.Close();
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 8E", "00 00 00 00 80"}));
    // This IF; is the query of the uplink reading above, which had not been taken yet.
    EXPECT_EQ(second.TakeCommands(1), QStringList{"IF;"}); // nothing at closing
}

// The first radio's Enable does not decide whether it is opened: Open() sets it to true. The model
// is matched without regard to case, and "ft-847" gives the same driver and commands as "FT-847".
TEST_F(SatTransceiverTest, TheFirstIsOpenedWhateverItsEnableAndModelCase) {
    Configure(pair.MainTransceiver(), QStringLiteral("ft-847"), first.Path(), false);
    pair.Open();
    EXPECT_TRUE(pair.MainTransceiver()->Enable);
    EXPECT_NE(qobject_cast<TFt847*>(pair.MainTrcv()), nullptr);
    // The driver is a child of the pair. The tests that count drivers with findChildren() rely on
    // this.
    EXPECT_EQ(pair.MainTrcv()->parent(), &pair);
    EXPECT_EQ(first.TakeCommands(2), (QStringList{"00 00 00 00 00", "00 00 00 00 4E"}));
}

// A second Open() closes what is open before it opens again, without any message.
TEST_F(SatTransceiverTest, ReopeningClosesFirstSoTheSameDeviceOpensAgain) {
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), false);
    pair.Open();
    pair.Open();
    EXPECT_TRUE(pair.Active());
    // Three runs of two: opening, closing, opening. The closing pair in the middle shows that the
    // old driver let go of the radio before the new one spoke to it.
    EXPECT_EQ(first.TakeCommands(6),
              (QStringList{"00 00 00 00 00", "00 00 00 00 4E", "00 00 00 00 8E", "00 00 00 00 80",
                           "00 00 00 00 00", "00 00 00 00 4E"}));
    // The driver of the first opening must be deleted, not just replaced, or two children would be
    // found here.
    EXPECT_EQ(pair.findChildren<TTransceiver*>().size(), 1);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// SecondFails chooses the side that gets Model and Port, and with it the state expected
// afterwards: when the second fails, the first has already been opened and stays so until Close().
struct FailureCase {
    const char* Name;
    bool SecondFails;
    QString Model;
    QString Port; // empty: the first radio's simulator
    QString Message;
};

// A failed Open() shows one error, abandons its caller and leaves no driver for the side that
// failed. The first radio's simulator serves all the cases, so each of them has to take every
// command it caused.
TEST_F(SatTransceiverTest, AFailingTransceiverIsReportedAndLeavesNothingHalfOpen) {
    const FailureCase cases[] = {
        {"unknown first model", false, QStringLiteral("IC-7300"), QString(),
         QStringLiteral("Transceiver 1: unknown model \"IC-7300\". Choose a model listed in "
                        "Option.")},
        {"first model listed without a driver", false, QStringLiteral("FT-1000"), QString(),
         QStringLiteral("Transceiver 1: unknown model \"FT-1000\". Choose a model listed in "
                        "Option.")},
        {"empty first model", false, QString(), QString(),
         QStringLiteral("Transceiver 1: unknown model \"\". Choose a model listed in Option.")},
        {"first port missing", false, QStringLiteral("FT-847"), kNoSuchPort,
         QStringLiteral("Comm Port ---- Open ERROR ")},
        {"unknown second model", true, QStringLiteral("FT-897"), kNoSuchPort,
         QStringLiteral("Transceiver 2: unknown model \"FT-897\". Choose a model listed in "
                        "Option.")},
        {"second port missing", true, QStringLiteral("FT-2000"), kNoSuchPort,
         QStringLiteral("Comm Port ---- Open ERROR ")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.Clear();
        // A new pair for each case, so no driver or setting carries over. The recorder belongs to
        // the fixture and has to be cleared by hand above.
        TSatTransceiver failing(nullptr);
        if (c.SecondFails) {
            Configure(failing.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), true);
            Configure(failing.SubTransceiver(), c.Model, c.Port, true);
        } else {
            // Where a bad model is tested the port is a working one, so the model alone can cause
            // the failure.
            Configure(failing.MainTransceiver(), c.Model, c.Port.isEmpty() ? first.Path() : c.Port,
                      false);
        }
        bool reachedAfterOpen = false;
        // Guarded() returns false when the work inside it was abandoned. The flag shows separately
        // that Open() did not return to its caller.
        EXPECT_FALSE(Guarded([&] {
            failing.Open();
            reachedAfterOpen = true;
        }));
        EXPECT_FALSE(reachedAfterOpen);
        // Asserted, because the lines below read the first message and would run past the end of
        // an empty list.
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].Text, c.Message);
        EXPECT_EQ(messages.Messages()[0].Icon, MsgIcon::Error);
        EXPECT_EQ(failing.SubTrcv(), nullptr);
        // After a failure of the second the pair still counts as active, through the first radio
        // alone.
        EXPECT_EQ(failing.Active(), c.SecondFails);
        EXPECT_EQ(failing.MainTrcv() != nullptr, c.SecondFails);
        // The failed driver is gone, not kept with an open port.
        EXPECT_EQ(failing.findChildren<TTransceiver*>().size(), c.SecondFails ? 1 : 0);
        failing.Close();
        // With a failing second, the four commands are the first radio's opening and its regular
        // closing by the Close() above. With a failing first, not one byte may have reached the
        // simulator, although in the model cases its port was the one set.
        EXPECT_EQ(first.TakeCommands(c.SecondFails ? 4 : 0),
                  c.SecondFails ? (QStringList{"00 00 00 00 00", "00 00 00 00 4E", "00 00 00 00 8E",
                                               "00 00 00 00 80"})
                                : QStringList());
    }
}

// An operation whose side has no driver is silently skipped. The 7000000 and "CW" given to the
// readings must come back as they were.
TEST_F(SatTransceiverTest, OperationsWithoutTheirDriverSendNothingAndKeepTheirArguments) {
    int64_t freq = 7000000;
    QString mode = QStringLiteral("CW");
    // Closed pair.
    pair.SetDownlinkFreq(145800000);
    pair.SetUplinkTone(67.0);
    pair.SetPtt(ttPttOn);
    pair.GetDownLinkInfo(freq, mode);
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 7000000u);
    EXPECT_EQ(mode, QStringLiteral("CW"));

    // One radio opened, then the second enabled: the uplink has no driver.
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), true);
    pair.Open();
    // Takes the opening commands away, so the check at the end sees only what the uplink calls
    // cause.
    first.TakeCommands(2);
    // Enable is set without a new Open(), so the second side is chosen for the uplink but has no
    // driver. The calls below must then be dropped: falling back to the first radio would tune or
    // key the wrong one.
    pair.SubTransceiver()->Enable = true;
    pair.SetUplinkFreq(435795000);
    pair.SetUplinkMode("USB");
    pair.SetUplinkTone(67.0);
    pair.SetPtt(ttPttOn);
    pair.GetUpLinkInfo(freq, mode);
    EXPECT_EQ(freq, 7000000u);
    EXPECT_EQ(first.TakeCommands(), QStringList());
}

TEST_F(SatTransceiverTest, ClosingAfterTheRadioWentAwayStillClosesThePair) {
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), first.Path(), false);
    pair.Open();
    first->Stop(); // the cable is pulled
    // The result is left unchecked, since closing may or may not be abandoned when the radio no
    // longer answers. What counts is the state afterwards: not active, and no driver left.
    Guarded([&] { pair.Close(); });
    EXPECT_FALSE(pair.Active());
    EXPECT_EQ(pair.MainTrcv(), nullptr);
    EXPECT_TRUE(pair.findChildren<TTransceiver*>().isEmpty());
}

// Follows a loss and a return through the tuning calls alone: the loss is thrown once, later calls
// are dropped, and after a wait the pair reopens the same name by itself and tunes again.
TEST_F(SatTransceiverTest, AUsbRadioPluggedInAgainIsReopenedAndRetunedUnderItsName) {
    // The device name udev keeps for one radio on one USB socket.
    const QString device = folder.File(QStringLiteral("ttyUSB-FT847"));
    // Held by pointer so that it can be destroyed and replaced in mid-test. The pair knows only
    // the link, so the new simulator may have another path of its own.
    auto radio = std::make_unique<SimulatedRadio>(Model::Ft847);
    ASSERT_TRUE(QFile::link(radio->Path(), device));
    Configure(pair.MainTransceiver(), QStringLiteral("FT-847"), device, false);
    pair.Open();
    pair.SetDownlinkFreq(435854350);
    // Both the radio and its link go, as when the plug is pulled: the open port loses its other
    // end and the name can't be opened.
    radio.reset();
    QFile::remove(device);

    // Said once; what follows is dropped, and a reading comes back empty.
    int reports = 0;
    QElapsedTimer sinceReport;
    for (int tick = 0; tick < 3; ++tick) {
        try {
            // When this call throws, the uplink call after it is skipped for that round. In the
            // later rounds neither may throw, or the count of reports would pass one.
            pair.SetDownlinkFreq(435854360);
            pair.SetUplinkFreq(145952180);
        } catch (const RadioLost& e) {
            ++reports;
            sinceReport.start();
            // Only the text before the first colon is compared; it names the side, the model and
            // the device.
            EXPECT_EQ(e.Message().left(e.Message().indexOf(QLatin1Char(':'))),
                      QStringLiteral("Transceiver 1 (FT-847 on %1) does not answer").arg(device));
        }
        // Started at 1 and "USB" so that the clearing can be seen. A lost radio gives 0 and an
        // empty mode, unlike a side without a driver, which leaves the arguments alone.
        int64_t freq = 1;
        QString mode = QStringLiteral("USB");
        pair.GetDownLinkInfo(freq, mode);
        EXPECT_EQ(freq, 0u);
        EXPECT_EQ(mode, QString());
    }
    EXPECT_EQ(reports, 1);
    // The loss reaches the caller as an exception only, never as a message box.
    EXPECT_TRUE(messages.Messages().isEmpty());

    radio = std::make_unique<SimulatedRadio>(Model::Ft847);
    ASSERT_TRUE(QFile::link(radio->Path(), device));
    QElapsedTimer clock;
    clock.start();
    // Repeats the tuning call as a running program would, until the return is announced. The limit
    // of 20 s keeps a pair that never reopens from hanging the test.
    while (messages.Messages().isEmpty() && clock.elapsed() < 20000) {
        pair.SetDownlinkFreq(435854360);
        QThread::msleep(100);
    }
    // The pair must not reopen at once, though the device is back almost immediately: about three
    // seconds have to pass since the loss.
    EXPECT_GE(sinceReport.elapsed(), 2900) << "ms from the loss to the reopen";
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Transceiver 1 (FT-847 on %1) answers again: tuning goes "
                                         "on.")
                              .arg(device)});
    // CAT on and satellite mode again, then the downlink.
    EXPECT_EQ(radio->TakeCommands(3),
              (QStringList{"00 00 00 00 00", "00 00 00 00 4E", "43 58 54 36 11"}));
    pair.Close();
    EXPECT_EQ(messages.Messages().size(), 1);
}

} // namespace
