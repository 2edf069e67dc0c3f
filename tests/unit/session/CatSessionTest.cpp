// The CAT session without a window: CAT on, the tick and its scheduling, against a simulated
// FT-847, with the tracking program's values given by hand.
#include "CatSession.h"

#include "MonotonicClock.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"
#include "TuningSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

// Readable frames in failure messages.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "{";
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list.at(i).toStdString() << '"';
    *os << "}";
}

namespace {

using radiosim::Model;
using radiosim::Vfo;

const QString ReadSatTx = QStringLiteral("00 00 00 00 23");

// FO-29 as the catalogue gives it, approaching at 4.5 km/s.
class FixedSource : public TuningSource {
public:
    FixedSource() {
        FBeacon.Frequency = 435795000;
        FBeacon.Mode = QStringLiteral("CW");
        FPlan.UplinkFreq1 = 145900000;
        FPlan.UplinkFreq2 = 146000000;
        FPlan.DownlinkFreq1 = 435900000;
        FPlan.DownlinkFreq2 = 435800000;
        FPlan.Mode = QStringLiteral("LSB/USB,CW/CW");
    }
    // NONINV of the tuning tests: non-inverting, uplink 435,100-435,200, downlink
    // 145,800-145,900.
    void NonInverting() {
        FBeacon.Frequency = 145810000;
        FBeacon.Mode = QStringLiteral("USB");
        FPlan.UplinkFreq1 = 435100000;
        FPlan.UplinkFreq2 = 435200000;
        FPlan.DownlinkFreq1 = 145800000;
        FPlan.DownlinkFreq2 = 145900000;
        FPlan.Heterodyne = thNonInvert;
    }
    // QO-100's narrowband transponder: non-inverting, uplink 2,400.000-2,400.500 MHz, downlink
    // 10,489.500-10,490.000 MHz, beyond 32 bits.
    void Qo100() {
        FBeacon.Frequency = 10489500000;
        FBeacon.Mode = QStringLiteral("CW");
        FPlan.UplinkFreq1 = 2400000000;
        FPlan.UplinkFreq2 = 2400500000;
        FPlan.DownlinkFreq1 = 10489500000;
        FPlan.DownlinkFreq2 = 10490000000;
        FPlan.Heterodyne = thNonInvert;
        FRangeRate = 0.35;
    }
    void SetRangeRate(double value) { FRangeRate = value; }

    double RangeRate() const override { return FRangeRate; }
    int64_t RangeRateTime() const override { return FTime; }
    const TBeacon& Beacon() const override { return FBeacon; }
    const TTransPonder& Transponder() const override { return FPlan; }

private:
    TBeacon FBeacon;
    TTransPonder FPlan;
    double FRangeRate = -4500;
    int64_t FTime = MonotonicMs();
};

class CatSessionTest : public ::testing::Test {
protected:
    TempFolder Folder;
    SimulatedRadio Radio{Model::Ft847};
    FixedSource Source;
    CatSession Session;

    CatSessionTest() { SetUp(Session, Source, TStage::tsUplink); }
    ~CatSessionTest() override { Session.Release(); }

    // A session on the simulated FT-847 with `source`'s plan applied, CAT still off.
    void SetUp(CatSession& session, const TuningSource& source, TStage stage) {
        session.SetSource(&source);
        TSatTransceiverSub* holder = session.Pair()->MainTransceiver();
        holder->Model = QStringLiteral("FT-847");
        holder->Port = Radio.Path();
        holder->BaudRate = QStringLiteral("9600");
        holder->DataBit = QStringLiteral("8");
        holder->StopBit = QStringLiteral("2");
        holder->Parity = QStringLiteral("None");
        holder->FlowControl = QStringLiteral("None");
        session.ApplyPlan();
        session.SetStage(stage);
        session.SetUplinkMode(QStringLiteral("LSB"));
        session.SetDownlinkMode(QStringLiteral("USB"));
    }

    // CAT On as the switch does it; returns when the pair is open and the first tick is done.
    static void SwitchOn(CatSession& session) {
        session.Engage(true);
        ASSERT_TRUE(session.Restart());
        session.Open();
        QElapsedTimer clock;
        clock.start();
        while (session.Busy() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        session.WaitForRadios();
        ASSERT_TRUE(session.Running());
    }
    void SwitchOn() { SwitchOn(Session); }
};

TEST_F(CatSessionTest, OpensTunesAndFollowsTheDialWithoutAWindow) {
    QSignalSpy switched(&Session, &CatSession::Switched);
    QSignalSpy shown(&Session, &CatSession::Shown);
    SwitchOn();
    EXPECT_EQ(Radio.TakeCommands(8), (QStringList{
                                         "00 00 00 00 00", // CAT on
                                         "00 00 00 00 4E", // satellite mode on
                                         "14 59 50 00 21", // uplink centre, transmit VFO
                                         "00 00 00 00 27", // LSB up
                                         "01 00 00 00 17", // USB down
                                         "8A 00 00 00 2A", // no PL tone
                                         ReadSatTx,        // first tick reads the dial back
                                         "43 58 54 35 11", // R(435,854,348) down
                                     }));
    ASSERT_EQ(switched.count(), 1);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_TRUE(Session.Clock()->isActive());
    EXPECT_TRUE(Session.DopplerApplied());
    // What the window shows comes as signals: the tick's downlink among them.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().at(0).value<TuningEffects>().Freq2, std::optional<int64_t>(435854350));

    Radio->SetDial(Vfo::SatTx, 145930000);
    Session.Tick();
    Session.WaitForRadios();
    EXPECT_EQ(Radio.TakeCommands(2), (QStringList{ReadSatTx, "43 58 74 35 11"}));
}

TEST_F(CatSessionTest, TicksAskedForWhileOneIsInFlightBecomeOne) {
    SwitchOn();
    Radio.TakeCommands();
    Radio->SetDial(Vfo::SatTx, 145930000);
    // The first goes out now; the four behind it become one, run when it has ended.
    for (int i = 0; i < 5; ++i)
        Session.Tick();
    Session.WaitForRadios();
    EXPECT_EQ(Radio.TakeCommands(4),
              (QStringList{ReadSatTx, "43 58 74 35 11", ReadSatTx, "43 58 74 35 11"}));
}

TEST_F(CatSessionTest, CatOffMakesWhatTheRadioStillAnswersLate) {
    SwitchOn();
    Radio.TakeCommands();
    const uint64_t before = Session.Number();
    QSignalSpy shown(&Session, &CatSession::Shown);
    Session.Tick();
    // Off before the reading has come back: its answer tunes nothing.
    Session.Stop();
    EXPECT_GT(Session.Number(), before);
    EXPECT_FALSE(Session.Clock()->isActive());
    while (Session.Busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Session.WaitForRadios();
    for (const QList<QVariant>& effects : shown)
        EXPECT_TRUE(effects.at(0).value<TuningEffects>().Commands.empty());
    EXPECT_FALSE(Session.DopplerApplied());
}

// A port that cannot be opened: the open is abandoned and its error comes back as the open
// error's box, for the window to show; tuning does not start.
TEST_F(CatSessionTest, AnOpenErrorComesBackAsItsBoxAndTuningDoesNotStart) {
    Session.Pair()->MainTransceiver()->Port = QStringLiteral("/dev/velmora-no-such-port");
    QSignalSpy boxes(&Session, &CatSession::Box);
    QSignalSpy opened(&Session, &CatSession::Opened);
    Session.Engage(true);
    ASSERT_TRUE(Session.Restart());
    Session.Open();
    EXPECT_TRUE(Session.Busy());
    ASSERT_TRUE(opened.wait(10000));
    EXPECT_TRUE(opened.at(0).at(0).toBool());  // still this session's, with CAT on
    EXPECT_FALSE(opened.at(0).at(1).toBool()); // not opened
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.at(0).at(0).toString(), QStringLiteral("Comm Port ---- Open ERROR "));
    EXPECT_EQ(boxes.at(0).at(1).value<MsgIcon>(), MsgIcon::Error);
    EXPECT_EQ(boxes.at(0).at(2).value<MsgButton>(), MsgButton::Yes);
    EXPECT_FALSE(Session.Busy());
    EXPECT_FALSE(Session.Clock()->isActive());
    EXPECT_TRUE(Radio.TakeCommands().isEmpty());
}

// The pair raises a frequency the radio cannot take at each attempt; the operator is told once,
// and again once the side has taken a frequency since.
TEST_F(CatSessionTest, AFrequencyTheRadioCannotTakeIsSaidOncePerSide) {
    SwitchOn();
    QSignalSpy notices(&Session, &CatSession::Notice);
    const auto setUplink = [this](int64_t hz) {
        Session.SetUpLinkFreq(hz);
        Session.WaitForRadios();
    };
    const QString said = QStringLiteral("Transceiver 1 (FT-847 on %1) cannot transmit on 1267.350 "
                                        "MHz, so Velmora does not send it "
                                        "that uplink; the downlink goes on being tuned.")
                             .arg(Radio.Path());
    setUplink(1267350000);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), said);
    setUplink(1267350010);
    EXPECT_EQ(notices.count(), 1);
    setUplink(145950000);
    EXPECT_EQ(notices.count(), 1);
    setUplink(1267350000);
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.at(1).at(0).toString(), said);
}

// One tick in each stage: what it reads and what it sets, as the window's tick tests have it.
TEST_F(CatSessionTest, EachStageReadsOneRadioAndTunesTheOther) {
    const QString ReadSatRx = QStringLiteral("00 00 00 00 13");
    const struct {
        const char* what;
        bool nonInverting;
        double rangeRate;
        TStage stage;
        QStringList frames;
    } cases[] = {
        {"beacon: the receiver follows the beacon, nothing is read",
         false,
         -4500,
         TStage::tsBeacon,
         {"43 58 01 54 11"}},
        {"uplink, inverting", false, -4500, TStage::tsUplink, {ReadSatTx, "43 58 54 35 11"}},
        {"uplink, non-inverting", true, -4500, TStage::tsUplink, {ReadSatTx, "14 58 58 71 11"}},
        {"uplink, range rate 0: only translated",
         false,
         0,
         TStage::tsUplink,
         {ReadSatTx, "43 58 50 00 11"}},
        {"downlink: the transmitter follows the receiver",
         false,
         -4500,
         TStage::tsDownlink,
         {ReadSatRx, "14 59 54 35 21"}},
        {"satellite: both on the passband centres",
         false,
         -4500,
         TStage::tsSatellite,
         {"14 59 47 81 21", "43 58 56 54 11"}},
    };
    Session.Release();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixedSource source;
        if (c.nonInverting)
            source.NonInverting();
        source.SetRangeRate(c.rangeRate);
        SimulatedRadio radio(Model::Ft847);
        CatSession session;
        SetUp(session, source, c.stage);
        session.Pair()->MainTransceiver()->Port = radio.Path();
        SwitchOn(session);
        radio.TakeCommands();
        session.Tick();
        session.WaitForRadios();
        EXPECT_EQ(radio.TakeCommands(), c.frames);
        session.Release();
    }
}

TEST_F(CatSessionTest, AFollowCycleSendsOnlyWhatChangedAndTheClocksTickEverything) {
    SwitchOn();
    Radio.TakeCommands();
    EXPECT_TRUE(Session.FollowClock()->isActive());
    EXPECT_EQ(Session.FollowClock()->interval(), 100);
    // The dial still and the range rate as it was: the downlink the first tick sent stands.
    Session.Follow();
    Session.WaitForRadios();
    EXPECT_EQ(Radio.TakeCommands(1), QStringList{ReadSatTx});
    // The clock's tick sends what it computes, changed or not.
    Session.Tick();
    Session.WaitForRadios();
    EXPECT_EQ(Radio.TakeCommands(2), (QStringList{ReadSatTx, "43 58 54 35 11"}));
    // A turned dial is followed by the next cycle.
    Radio->SetDial(Vfo::SatTx, 145930000);
    Session.Follow();
    Session.WaitForRadios();
    EXPECT_EQ(Radio.TakeCommands(2), (QStringList{ReadSatTx, "43 58 74 35 11"}));
    // A clock's tick asked for while a cycle is in flight outweighs a cycle asked for after it.
    Session.Follow();
    Session.Tick();
    Session.Follow();
    Session.WaitForRadios();
    EXPECT_EQ(Radio.TakeCommands(3), (QStringList{ReadSatTx, ReadSatTx, "43 58 74 35 11"}));
    // Off, the cycle stops with the clock.
    Session.Stop();
    EXPECT_FALSE(Session.FollowClock()->isActive());
}

// A satellite frequency beyond 32 bits is remembered whole: with the dial still, a cycle sends
// nothing again, here through an LNB and an upconverter that bring QO-100 into the FT-847's bands.
TEST_F(CatSessionTest, AFrequencyBeyond32BitsIsNotSentAgainWithTheDialStill) {
    FixedSource qo100;
    qo100.Qo100();
    CatSession session;
    SetUp(session, qo100, TStage::tsUplink);
    TSatTransceiverSub* holder = session.Pair()->MainTransceiver();
    holder->RxConverter = FrequencyConverter(10050000000, ConverterSide::SatelliteMinusLo);
    holder->TxConverter = FrequencyConverter(2256000000, ConverterSide::SatelliteMinusLo);
    SwitchOn(session);
    Radio.TakeCommands();
    for (int cycle = 0; cycle < 3; ++cycle) {
        session.Follow();
        session.WaitForRadios();
        EXPECT_EQ(Radio.TakeCommands(1), QStringList{ReadSatTx}) << "cycle " << cycle;
    }
    session.Release();
}

} // namespace
