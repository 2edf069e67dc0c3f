// The tuning engine without a window or a radio: what each step sends and shows.
#include "TuningEngine.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest prints the commands of a failed comparison through this operator. It stands outside
// the unnamed namespace because the lookup by argument type searches the namespace of RadioCommand
// and would not find it in there. The value of What is the index into the names, so they must keep
// the order of the enumerators, and a new kind of command needs its name added.
std::ostream& operator<<(std::ostream& os, const RadioCommand& c) {
    static const char* const names[] = {"UplinkFreq", "DownlinkFreq", "UplinkMode", "DownlinkMode",
                                        "UplinkTone"};
    return os << names[c.What] << "(" << c.Freq << "," << c.Mode.toStdString() << "," << c.Tone
              << ")";
}

namespace {

using Commands = std::vector<RadioCommand>;

// Up and Down keep the expected lists short. The frequency is the one at the radio: corrected for
// Doppler and rounded to 10 Hz wherever the engine has computed it.
RadioCommand Up(int64_t hz) {
    return RadioCommand::Frequency(RadioCommand::UplinkFreq, hz);
}
RadioCommand Down(int64_t hz) {
    return RadioCommand::Frequency(RadioCommand::DownlinkFreq, hz);
}

// FO-29, the worked example: inverting, uplink 145,900-146,000 kHz, downlink 435,900-435,800,
// beacon 435,795 kHz.
TTransPonder Inverting() {
    // Both pairs of edges have the same sum, 145,900,000 + 435,900,000 = 146,000,000 + 435,800,000
    // = 581,800,000 Hz. The first downlink edge is therefore the higher one, and raising the
    // uplink lowers the downlink.
    TTransPonder t;
    t.UplinkFreq1 = 145900000;
    t.UplinkFreq2 = 146000000;
    t.DownlinkFreq1 = 435900000;
    t.DownlinkFreq2 = 435800000;
    t.Mode = QStringLiteral("LSB/USB,CW/CW");
    t.Heterodyne = thInvert;
    return t;
}

// Non-inverting: uplink 435,100-435,200 kHz, downlink 145,800-145,900, beacon 145,810.
TTransPonder NonInverting() {
    // Here the difference is the constant: 435,100,000 - 145,800,000 = 435,200,000 - 145,900,000 =
    // 289,300,000 Hz, and both sides move the same way.
    TTransPonder t;
    t.UplinkFreq1 = 435100000;
    t.UplinkFreq2 = 435200000;
    t.DownlinkFreq1 = 145800000;
    t.DownlinkFreq2 = 145900000;
    t.Mode = QStringLiteral("USB/USB");
    t.Heterodyne = thNonInvert;
    return t;
}

// QO-100's narrowband transponder: non-inverting, uplink 2,400,000-2,400,500 kHz, downlink
// 10,489,500-10,490,000 kHz, far above what 32 bits hold.
TTransPonder Qo100() {
    TTransPonder t;
    t.UplinkFreq1 = 2400000000;
    t.UplinkFreq2 = 2400500000;
    t.DownlinkFreq1 = 10489500000;
    t.DownlinkFreq2 = 10490000000;
    t.Mode = QStringLiteral("USB/USB,CW/CW");
    t.Heterodyne = thNonInvert;
    return t;
}

TBeacon BeaconAt(int64_t hz) {
    return TBeacon{hz, QStringLiteral("CW")};
}

// An engine on a plan with CAT running, in `stage`, at a fixed range rate.
struct Station {
    TuningEngine Engine;

    explicit Station(const TTransPonder& plan, double rangeRate, TStage stage = TStage::tsUplink,
                     int64_t beacon = 435795000) {
        Engine.ApplyPlan(BeaconAt(beacon), plan);
        Engine.SetStage(stage);
        Engine.SetRunning(true);
        Engine.AddRangeRate(rangeRate, 0);
    }
    TuningEffects Tick(std::optional<int64_t> uplink, std::optional<int64_t> downlink,
                       int64_t atMs = 100) {
        return Engine.Tick(RadioReading{uplink, downlink}, atMs);
    }
};

// The expected numbers fit a shift of frequency * range rate / 300,000,000, cut to whole hertz.
// Uplink: 145,950,000 * -4500 / 300,000,000 = -2189, so the satellite hears 145,950,000 + 2189 =
// 145,952,189. It answers on 581,800,000 - 145,952,189 = 435,847,811. The downlink shift is
// -6537.7, cut to -6537, and the receiver must be at 435,847,811 + 6537 = 435,854,348, which is
// sent as 435,854,350.
TEST(TuningEngine, WorkedExample) {
    Station s(Inverting(), -4500);
    EXPECT_EQ(s.Engine.HeteroFreq(), 581800000);
    const TuningEffects effects = s.Tick(145950000, std::nullopt);
    // The uplink radio is not sent what was just read from it.
    EXPECT_EQ(effects.Commands, (Commands{Down(435854350)}));
    EXPECT_EQ(s.Engine.UplinkDoppler(), -2189);
    EXPECT_EQ(s.Engine.SatelliteFreq1(), 145952189);
    EXPECT_EQ(s.Engine.SatelliteFreq2(), 435847811);
    EXPECT_EQ(s.Engine.DownlinkDoppler(), -6537);
    EXPECT_EQ(effects.Freq1, 145950000);
    EXPECT_EQ(effects.Freq2, 435854350);
    // Scale: downlink 435,800,000-435,900,000 in 50 steps of 2 kHz.
    EXPECT_EQ(effects.ScalePosition, 23);
}

// A geostationary satellite's few hertz of shift, exact in 64 bits through every stage.
TEST(TuningEngine, Qo100IsTunedInWholeHertzAbove32Bits) {
    Station s(Qo100(), 0.35, TStage::tsUplink, 10489500000);
    EXPECT_EQ(s.Engine.UplinkCenterFreq(), 2400250000);
    EXPECT_EQ(s.Engine.DownLinkCenterFreq(), 10489750000);
    EXPECT_EQ(s.Engine.HeteroFreq(), 8089500000);
    EXPECT_EQ(s.Engine.CalcDoppler(10489750000), 12);
    EXPECT_EQ(s.Engine.CalcDoppler(2400250000), 2);
    // Uplink 2,400,250,000 arrives 2 Hz low; its return at 10,489,749,998 is heard 12 Hz lower.
    TuningEffects effects = s.Tick(2400250000, std::nullopt);
    EXPECT_EQ(s.Engine.SatelliteFreq1(), 2400249998);
    EXPECT_EQ(s.Engine.SatelliteFreq2(), 10489749998);
    EXPECT_EQ(effects.Commands, (Commands{Down(10489749990)}));
    EXPECT_EQ(effects.ScalePosition, 24); // 2 Hz below the centre

    s.Engine.SetStage(TStage::tsDownlink);
    effects = s.Tick(std::nullopt, 10489749990);
    EXPECT_EQ(effects.Commands, (Commands{Up(2400250000)}));

    s.Engine.SetStage(TStage::tsBeacon);
    effects = s.Tick(std::nullopt, std::nullopt);
    EXPECT_EQ(effects.Commands, (Commands{Down(10489499990)}));
}

// Freq1 belongs to the radio that is read and Freq2 to the one that is set, so the two swap sides
// between the uplink and the downlink stage. The beacon stage fills only Freq2, and the satellite
// stage puts the uplink in Freq1 and the downlink in Freq2.
TEST(TuningEngine, EachStageReadsOneRadioAndSetsTheOther) {
    const struct {
        const char* what;
        TTransPonder plan;
        uint32_t beacon;
        double rangeRate;
        TStage stage;
        std::optional<uint32_t> uplink, downlink;
        Commands sent;
        std::optional<int64_t> freq1, freq2;
    } cases[] = {
        {"beacon: the downlink follows the beacon, corrected",
         Inverting(),
         435795000,
         -4500,
         TStage::tsBeacon,
         std::nullopt,
         std::nullopt,
         {Down(435801540)},
         std::nullopt,
         435801540},
        {"uplink, non-inverting",
         NonInverting(),
         145810000,
         -4500,
         TStage::tsUplink,
         435150000,
         std::nullopt,
         {Down(145858710)},
         435150000,
         145858710},
        {"downlink: the uplink follows the receiver",
         Inverting(),
         435795000,
         -4500,
         TStage::tsDownlink,
         std::nullopt,
         435850000,
         {Up(145954350)},
         435850000,
         145954350},
        {"downlink, non-inverting",
         NonInverting(),
         145810000,
         4500,
         TStage::tsDownlink,
         std::nullopt,
         145850000,
         {Up(435158710)},
         145850000,
         435158710},
        {"satellite: both on the centres, corrected",
         Inverting(),
         435795000,
         -4500,
         TStage::tsSatellite,
         std::nullopt,
         std::nullopt,
         {Up(145947810), Down(435856540)},
         145947810,
         435856540},
        {"receding satellite: the signs turn",
         Inverting(),
         435795000,
         4500,
         TStage::tsUplink,
         145950000,
         std::nullopt,
         {Down(435845650)},
         145950000,
         435845650},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Station s(c.plan, c.rangeRate, c.stage, c.beacon);
        // The readings of a row also state which radios the stage must ask for: a value where it
        // reads, none where it does not.
        EXPECT_EQ(s.Engine.ReadsUplink(), c.uplink.has_value());
        EXPECT_EQ(s.Engine.ReadsDownlink(), c.downlink.has_value());
        const TuningEffects effects = s.Tick(c.uplink, c.downlink);
        EXPECT_EQ(effects.Commands, c.sent);
        EXPECT_EQ(effects.Freq1, c.freq1);
        EXPECT_EQ(effects.Freq2, c.freq2);
    }
}

// This stage aims at the centre of the uplink, 145,950,000, but takes the size of the shift from
// the uplink frequency last set. At the centre that gives 145,950,000 - 2189 = 145,947,811,
// rounded to 145,947,810.
TEST(TuningEngine, SatelliteStageTakesTheUplinkShiftAtThePreviousUplink) {
    Station s(Inverting(), -4500, TStage::tsSatellite);
    // Right after the plan: the shift of the uplink centre, -2189.
    EXPECT_EQ(s.Tick(std::nullopt, std::nullopt).Commands.front(), Up(145947810));
    // Where the uplink last went decides the next shift: -2250 at 150 MHz.
    s.Engine.SetUpLinkFreq(150000000);
    // 150,000,000 * -4500 / 300,000,000 = -2250, so the uplink becomes 145,950,000 - 2250 =
    // 145,947,750. The downlink command does not depend on the uplink and stays as it was.
    EXPECT_EQ(s.Tick(std::nullopt, std::nullopt).Commands,
              (Commands{Up(145947750), Down(435856540)}));
}

TEST(TuningEngine, FramesFromAFixedFrequencyAreTheStepNearestTheExactShift) {
    // The shift's hertz end in 5 and a fraction: truncated first, then rounded, the frame
    // would sit 5.9 Hz away (one step off); the nearest step is 4.1 Hz away.
    const struct {
        const char* what;
        TStage stage;
        double rangeRate;
        Commands frames;
    } cases[] = {
        // Downlink centre 435,850,000 less 15.9085 Hz: 435,849,984.09.
        {"satellite stage, receding: the downlink",
         TStage::tsSatellite,
         10.95,
         {Up(145950010), Down(435849980)}},
        // Uplink centre 145,950,000 less 15.9086 Hz: 145,949,984.09; the downlink +47.5.
        {"satellite stage, approaching: the uplink",
         TStage::tsSatellite,
         -32.7,
         {Up(145949980), Down(435850050)}},
        // Beacon 435,795,000 less 15.9065 Hz: 435,794,984.09.
        {"beacon stage", TStage::tsBeacon, 10.95, {Down(435794980)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Station s(Inverting(), c.rangeRate, c.stage);
        EXPECT_EQ(s.Tick(std::nullopt, std::nullopt).Commands, c.frames);
    }
}

// The first row goes from 145,950,000 to 435,854,350 and comes back as 145,949,998; rounding to 10
// Hz restores the start. Adjust is added on the way to the receiver and taken off on the way back,
// so a wrong sign on one side would show up as twice its value.
TEST(TuningEngine, UplinkAndDownlinkStagesUndoEachOtherWithAdjust) {
    // With a measured Adjust, tuning either radio gives the same pair of frequencies.
    const struct {
        const char* what;
        TTransPonder plan;
        uint32_t uplink;
        int32_t adjust;
        double rangeRate;
    } cases[] = {
        {"inverting, no Adjust", Inverting(), 145950000, 0, -4500},
        {"inverting, Adjust above", Inverting(), 145950000, 1200, -4500},
        {"inverting, Adjust below, receding", Inverting(), 145930000, -3370, 6100},
        {"non-inverting, Adjust above", NonInverting(), 435150000, 850, -4500},
        {"non-inverting, Adjust below", NonInverting(), 435180000, -2220, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Station s(c.plan, c.rangeRate, TStage::tsUplink);
        s.Engine.SetAdjust(c.adjust);
        const Commands up = s.Tick(c.uplink, std::nullopt).Commands;
        ASSERT_EQ(up.size(), 1u);
        // The computed downlink is handed back as if the operator had tuned the receiver there, on
        // the same engine and with the same Adjust.
        const uint32_t downlink = up[0].Freq;

        s.Engine.SetStage(TStage::tsDownlink);
        EXPECT_EQ(s.Tick(std::nullopt, downlink).Commands, (Commands{Up(c.uplink)}));
    }
}

// With no Doppler shift left, the odd 3 Hz of the uplink show that the result is rounded and not
// only passed on.
TEST(TuningEngine, RangeRateZeroOnlyTranslatesAndRounds) {
    Station s(Inverting(), 0, TStage::tsUplink);
    s.Engine.SetAdjust(1200);
    // H - uplink + Adjust: 581,800,000 - 145,950,003 + 1200 = 435,851,197, rounded.
    EXPECT_EQ(s.Tick(145950003, std::nullopt).Commands, (Commands{Down(435851200)}));
    EXPECT_EQ(s.Engine.UplinkDoppler(), 0);
    EXPECT_EQ(s.Engine.DownlinkDoppler(), 0);
}

// Adjust is the receiver's frequency minus the downlink computed without any Adjust, 435,854,350
// for this uplink. So 435,855,550 measures 1200 and 435,853,000 measures -1350, not a difference
// from the 1200 before.
TEST(TuningEngine, LoopTestMeasuresAdjustAndRetunesNeitherRadio) {
    const struct {
        uint32_t receiver;
        std::optional<int32_t> adjust; // shown; none when unchanged
    } cases[] = {
        {435855550, 1200},
        {435855550, std::nullopt},
        {435853000, -1350},
        {435854350, 0},
    };
    // One engine serves all rows in order: the second row expects nothing only because the first
    // has already set 1200. The satellite stage by itself reads neither radio, so it is the loop
    // test that asks for both.
    Station s(Inverting(), -4500, TStage::tsSatellite);
    s.Engine.SetLoopTest(true);
    EXPECT_TRUE(s.Engine.ReadsUplink());
    EXPECT_TRUE(s.Engine.ReadsDownlink());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receiver);
        const TuningEffects effects = s.Tick(145950000, c.receiver);
        EXPECT_EQ(effects.Commands, Commands());
        EXPECT_EQ(effects.Adjust, c.adjust);
    }
    // The 0 comes from the last row, which measured no offset; it is not the value the engine
    // started with.
    EXPECT_EQ(s.Engine.Adjust(), 0);
}

// Said once per silence: the session's ledger (RadioLedgerTest).
TEST(TuningEngine, SilentRadioRetunesNothingAndIsReportedAtEachSilentReading) {
    Station s(Inverting(), -4500, TStage::tsUplink);
    const struct {
        std::optional<uint32_t> uplink, downlink;
        TStage stage;
        bool loopTest;
        size_t commands;
        const char* reported;
    } steps[] = {
        {0, std::nullopt, TStage::tsUplink, false, 0, "uplink"},
        {0, std::nullopt, TStage::tsUplink, false, 0, "uplink"},
        {std::nullopt, 0, TStage::tsDownlink, false, 0, "downlink"},
        {145950000, std::nullopt, TStage::tsUplink, false, 1, ""},
        {std::nullopt, 0, TStage::tsDownlink, false, 0, "downlink"},
        // Loop test, one of two silent.
        {145950000, 435850000, TStage::tsUplink, true, 0, ""},
        {145950000, 0, TStage::tsUplink, true, 0, "downlink"},
        {145950000, 0, TStage::tsUplink, true, 0, "downlink"},
    };
    int step = 0;
    for (const auto& c : steps) {
        SCOPED_TRACE(step++);
        s.Engine.SetStage(c.stage);
        s.Engine.SetLoopTest(c.loopTest);
        const TuningEffects effects = s.Tick(c.uplink, c.downlink);
        EXPECT_EQ(effects.Commands.size(), c.commands);
        EXPECT_EQ(effects.SilentRadio, QLatin1String(c.reported));
    }
    s.Engine.SetRunning(false);
    s.Engine.SetRunning(true);
    EXPECT_EQ(s.Tick(145950000, 0).SilentRadio, QStringLiteral("downlink"));
}

TEST(TuningEngine, OutOfRangeResultsLeaveTheRadioAndTheDisplayAlone) {
    const struct {
        const char* what;
        TStage stage;
        int32_t adjust;
        std::optional<int64_t> uplink, downlink;
        Commands sent;
    } cases[] = {
        {"transmitter far above the passband: the downlink would be negative",
         TStage::tsUplink,
         0,
         600000000u,
         std::nullopt,
         {}},
        {"receiver far above: the uplink would be negative",
         TStage::tsDownlink,
         0,
         std::nullopt,
         4000000000u,
         {}},
        {"Adjust takes the aim below 0 Hz", TStage::tsDownlink, 1000000, std::nullopt, 500000u, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Station s(Inverting(), -4500, c.stage);
        s.Engine.SetAdjust(c.adjust);
        const int64_t otherBefore =
            c.stage == TStage::tsUplink ? s.Engine.DownlinkFreq() : s.Engine.UpLinkFreq();
        const TuningEffects effects = s.Tick(c.uplink, c.downlink);
        EXPECT_EQ(effects.Commands, c.sent);
        EXPECT_EQ(c.stage == TStage::tsUplink ? s.Engine.DownlinkFreq() : s.Engine.UpLinkFreq(),
                  otherBefore);
        EXPECT_FALSE(effects.Freq2.has_value());
    }
    // The accessors refuse what no radio takes.
    TuningEngine engine;
    engine.ApplyPlan(BeaconAt(435795000), Inverting());
    engine.SetRunning(true);
    EXPECT_TRUE(engine.SetDownlinkFreq(-10).Commands.empty());
    EXPECT_TRUE(engine.SetUpLinkFreq(MaxPlanHz + 1).Commands.empty());
    EXPECT_EQ(engine.DownlinkFreq(), 435850000);
}

TEST(TuningEngine, WithoutAPlanNothingIsSentOrShown) {
    for (TStage stage :
         {TStage::tsBeacon, TStage::tsUplink, TStage::tsDownlink, TStage::tsSatellite}) {
        SCOPED_TRACE(int(stage));
        TuningEngine engine;
        engine.SetStage(stage);
        engine.SetRunning(true);
        EXPECT_FALSE(engine.HasPlan());
        EXPECT_TRUE(engine.FrequenciesAtStart().empty());
        EXPECT_FALSE(engine.ReadsUplink() || engine.ReadsDownlink());
        // Both radios deliver plausible frequencies here, so it is the missing plan alone that
        // keeps the engine quiet, in each of the four stages.
        const TuningEffects effects = engine.Tick(RadioReading{145950000u, 435850000u}, 0);
        EXPECT_TRUE(effects.Commands.empty());
        EXPECT_FALSE(effects.Freq1 || effects.Freq2 || effects.ScalePosition);
    }
}

TEST(TuningEngine, NotRunningShowsButSendsNothing) {
    TuningEngine engine;
    // Applying the plan puts the centres of both passbands on the display, although no radio is
    // connected.
    const TuningEffects plan = engine.ApplyPlan(BeaconAt(435795000), Inverting());
    EXPECT_TRUE(plan.Commands.empty());
    EXPECT_EQ(plan.Freq1, 145950000);
    EXPECT_EQ(plan.Freq2, 435850000);
    EXPECT_TRUE(engine.Tick(RadioReading{145950000u, std::nullopt}, 0).Commands.empty());
    EXPECT_TRUE(engine.SetUplinkMode(QStringLiteral("LSB")).Commands.empty());
    // Running, only a change of mode is sent.
    engine.SetRunning(true);
    // LSB is already the known mode at this point, so repeating it sends nothing; CW below is a
    // real change.
    EXPECT_TRUE(engine.SetUplinkMode(QStringLiteral("LSB")).Commands.empty());
    EXPECT_EQ(engine.SetUplinkMode(QStringLiteral("CW")).Commands,
              (Commands{{RadioCommand::UplinkMode, 0, QStringLiteral("CW"), 0}}));
}

// The window may change the stage between the request to the radio and its answer. An uplink
// reading taken for a downlink one would tune the transmitter from the wrong frequency, so the
// tick sends nothing.
TEST(TuningEngine, AStageChangedWhileTheRadioWasReadWaitsForTheNextTick) {
    Station s(Inverting(), -4500, TStage::tsUplink);
    s.Engine.SetStage(TStage::tsDownlink);
    // The reading is of the uplink radio; the downlink stage needs the other one.
    EXPECT_TRUE(s.Tick(145950000, std::nullopt).Commands.empty());
}

// No range rate has been given, so these are the bare centres of the plan. The uplink and downlink
// stages send only the radio they will read afterwards, and the beacon stage starts at the
// passband centre, not at the beacon. The engine need not be running to be asked.
TEST(TuningEngine, CatOnSendsTheKnownFrequenciesByStageThenModesAndTone) {
    const struct {
        TStage stage;
        Commands first;
    } cases[] = {
        {TStage::tsBeacon, {Down(435850000)}},
        {TStage::tsUplink, {Up(145950000)}},
        {TStage::tsDownlink, {Down(435850000)}},
        {TStage::tsSatellite, {Up(145950000), Down(435850000)}},
    };
    for (const auto& c : cases) {
        TuningEngine engine;
        engine.ApplyPlan(BeaconAt(435795000), Inverting());
        engine.SetStage(c.stage);
        EXPECT_EQ(engine.FrequenciesAtStart(), c.first) << int(c.stage);
    }
    // Modes and tone are remembered without a plan and without a connection, and come back in a
    // fixed order: uplink mode, downlink mode, tone.
    TuningEngine engine;
    engine.SetUplinkMode(QStringLiteral("LSB"));
    engine.SetDownlinkMode(QStringLiteral("USB"));
    engine.SetPlTone(67.0);
    EXPECT_EQ(engine.ModesAndToneAtStart(),
              (Commands{{RadioCommand::UplinkMode, 0, QStringLiteral("LSB"), 0},
                        {RadioCommand::DownlinkMode, 0, QStringLiteral("USB"), 0},
                        {RadioCommand::UplinkTone, 0, QString(), 67.0}}));
}

TEST(TuningEngine, LookAheadComputesWithTheRangeRateWhenTheFrameArrives) {
    // Closest approach: the range rate climbs 70 m/s every second. Published -100 at 0 s and
    // -30 at 1 s; the frame reaches the radio at 2.5 s, when it is 75 m/s.
    const struct {
        bool lookAhead;
        // The range rate expected at 2.5 s: with look-ahead -30 + 70 * 1.5 = 75, without it the
        // last published value.
        double used;
    } cases[] = {{true, 75}, {false, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lookAhead);
        TuningEngine engine;
        engine.ApplyPlan(BeaconAt(435795000), Inverting());
        engine.SetStage(TStage::tsBeacon);
        engine.SetRunning(true);
        engine.SetLookAhead(c.lookAhead);
        engine.AddRangeRate(-100, 0);
        engine.AddRangeRate(-30, 1000);
        EXPECT_DOUBLE_EQ(engine.RangeRateAt(2500), c.used);
        // The expected frequency uses the program's own Doppler and rounding functions, so this
        // row checks only which range rate went in. At 75 m/s the beacon is received on
        // 435,794,890 Hz, at -30 m/s on 435,795,040.
        EXPECT_EQ(engine.Tick(RadioReading(), 2500).Commands,
                  (Commands{Down(RoundFreq(435795000 - CalcDoppler(435795000, c.used)))}));
    }
}

TEST(TuningEngine, ANewSatelliteForgetsTheRangeRatesOfTheLastOne) {
    TuningEngine engine;
    engine.ApplyPlan(BeaconAt(435795000), Inverting());
    engine.AddRangeRate(-100, 0);
    engine.AddRangeRate(-30, 1000);
    engine.ApplyPlan(BeaconAt(145810000), NonInverting());
    EXPECT_DOUBLE_EQ(engine.RangeRate(), 0);
    engine.AddRangeRate(2000, 1500);
    // With look-ahead on, a line from the old -30 at 1 s would climb by the capped 400 m/s every
    // second and give 2400.
    EXPECT_DOUBLE_EQ(engine.RangeRateAt(2500), 2000);
}

} // namespace
