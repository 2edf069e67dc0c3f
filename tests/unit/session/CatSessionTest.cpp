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
    double RangeRate() const override { return -4500; }
    int64_t RangeRateTime() const override { return FTime; }
    const TBeacon& Beacon() const override { return FBeacon; }
    const TTransPonder& Transponder() const override { return FPlan; }

private:
    TBeacon FBeacon;
    TTransPonder FPlan;
    int64_t FTime = MonotonicMs();
};

class CatSessionTest : public ::testing::Test {
protected:
    TempFolder Folder;
    SimulatedRadio Radio{Model::Ft847};
    FixedSource Source;
    CatSession Session;

    CatSessionTest() {
        Session.SetSource(&Source);
        TSatTransceiverSub* holder = Session.Pair()->MainTransceiver();
        holder->Model = QStringLiteral("FT-847");
        holder->Port = Radio.Path();
        holder->BaudRate = QStringLiteral("9600");
        holder->DataBit = QStringLiteral("8");
        holder->StopBit = QStringLiteral("2");
        holder->Parity = QStringLiteral("None");
        holder->FlowControl = QStringLiteral("None");
        Session.ApplyPlan();
        Session.SetStage(TStage::tsUplink);
        Session.SetUplinkMode(QStringLiteral("LSB"));
        Session.SetDownlinkMode(QStringLiteral("USB"));
    }
    ~CatSessionTest() override { Session.Release(); }

    // CAT On as the switch does it; returns when the pair is open and the first tick is done.
    void SwitchOn() {
        Session.Engage(true);
        ASSERT_TRUE(Session.Restart());
        Session.Open();
        QElapsedTimer clock;
        clock.start();
        while (Session.Busy() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Session.WaitForRadios();
        ASSERT_TRUE(Session.Running());
    }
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

} // namespace
