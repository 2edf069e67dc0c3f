// How far from the true Doppler the downlink radio is set through an overhead pass, with the
// range rate as published and carried forward to when each frame reaches the radio.
//
// The pass: a straight fly-by at 800 km closest distance and 7.4 km/s (the tracker's model,
// which gives the true range rate at every instant), ten minutes with the closest point in the
// middle. The tracking program publishes once a second; the link polls once a second at a
// random phase and takes the time the value was written with it; the clock ticks every 500 ms
// at another random phase; each frame reaches the radio 15 ms after its tick. The engine sits
// in the satellite stage on a downlink of 435.8 MHz. Error: the frequency set against
// 435.8 MHz less the true shift at the instant the frame arrives.
//
// Prints the largest and the 95th-percentile error with look-ahead off and on, and whether
// look-ahead keeps the largest under 10 Hz; then look-ahead on with each value taken as of the
// poll that read it (a registry without write times), to show what the write time is worth;
// then look-ahead on with the follow cycle between the clock's ticks, as the session runs it:
// a cycle every 100 ms, which sends the downlink only where it differs from the frequency last
// sent or that one is a second old, and the clock's tick every fifth, which sends it whatever
// it is (goal: the largest no more than 6 Hz); last, the follow cycle again with a tracking
// program that publishes the range rate rounded to whole m/s, as many do.

#include "FlyBy.h"
#include "TuningEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double ClosestKm = 800;
constexpr double SpeedKms = 7.4;
constexpr int64_t PassMs = 600000;
constexpr int64_t PublishMs = 1000;
constexpr int64_t PollMs = 1000;
constexpr int64_t TickMs = 500;
constexpr int64_t FollowMs = 100;
constexpr int64_t ResendMs = 1000;
constexpr int64_t FrameDelayMs = 15;
constexpr uint32_t Downlink = 435800000;
constexpr int Passes = 200;

double TrueRangeRate(int64_t ms) {
    return FlyByRangeRate(ClosestKm, SpeedKms, (ms - PassMs / 2) / 1000.0);
}

// A satellite whose downlink passband is the one frequency 435.8 MHz.
TTransPonder Plan() {
    TTransPonder plan;
    plan.UplinkFreq1 = plan.UplinkFreq2 = 145900000;
    plan.DownlinkFreq1 = plan.DownlinkFreq2 = Downlink;
    plan.Mode = QStringLiteral("USB/USB");
    plan.Heterodyne = thNonInvert;
    return plan;
}

// Errors in Hz, one per downlink frame, over one pass.
void RunPass(bool lookAhead, bool stampedWhenPolled, bool following, bool wholeMetres,
             int64_t pollPhaseMs, int64_t tickPhaseMs, std::vector<double>& errors) {
    TuningEngine engine;
    engine.ApplyPlan(TBeacon(), Plan());
    engine.SetStage(TStage::tsSatellite);
    engine.SetLookAhead(lookAhead);
    engine.SetRunning(true);

    // What the link holds: the last value polled, and when it was written.
    double linkValue = 0;
    int64_t linkTime = -1;
    int64_t nextPoll = pollPhaseMs;
    // The downlink last sent, and when.
    uint32_t lastSent = 0;
    int64_t lastSentMs = -ResendMs;
    const int64_t stepMs = following ? FollowMs : TickMs;
    for (int64_t tick = tickPhaseMs; tick < PassMs; tick += stepMs) {
        const bool clockTick = (tick - tickPhaseMs) % TickMs == 0;
        while (nextPoll <= tick) {
            // The newest value written by then.
            const int64_t written = nextPoll / PublishMs * PublishMs;
            linkValue = TrueRangeRate(written);
            if (wholeMetres)
                linkValue = std::round(linkValue);
            linkTime = stampedWhenPolled ? nextPoll : written;
            nextPoll += PollMs;
        }
        if (linkTime < 0)
            continue;
        engine.AddRangeRate(linkValue, linkTime);
        const int64_t arrives = tick + FrameDelayMs;
        const TuningEffects effects = engine.Tick(RadioReading(), arrives);
        for (const RadioCommand& command : effects.Commands) {
            if (command.What != RadioCommand::DownlinkFreq)
                continue;
            if (!clockTick && command.Freq == lastSent && tick - lastSentMs < ResendMs)
                continue;
            lastSent = command.Freq;
            lastSentMs = tick;
            const double ideal = Downlink - Downlink * TrueRangeRate(arrives) / SpeedOfLight;
            errors.push_back(std::abs(command.Freq - ideal));
        }
    }
}

struct Figures {
    double Largest;
    double P95;
};

Figures Measure(bool lookAhead, bool stampedWhenPolled = false, bool following = false,
                bool wholeMetres = false) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int64_t> pollPhase(0, PollMs - 1);
    std::uniform_int_distribution<int64_t> tickPhase(0, TickMs - 1);
    std::vector<double> errors;
    for (int pass = 0; pass < Passes; ++pass)
        RunPass(lookAhead, stampedWhenPolled, following, wholeMetres, pollPhase(random),
                tickPhase(random), errors);
    std::sort(errors.begin(), errors.end());
    return {errors.back(), errors[errors.size() * 95 / 100]};
}

} // namespace

int main() {
    std::printf("Downlink error at 435.8 MHz, fly-by at %.0f km and %.1f km/s, %d passes\n",
                ClosestKm, SpeedKms, Passes);
    const Figures off = Measure(false);
    const Figures on = Measure(true);
    // Where the registry keeps no write time, a value is taken as of the poll that read it.
    const Figures polled = Measure(true, true);
    const Figures following = Measure(true, false, true);
    const Figures rounded = Measure(true, false, true, true);
    std::printf("%-24s largest %8.1f Hz  p95 %8.1f Hz\n", "look-ahead off", off.Largest, off.P95);
    std::printf("%-24s largest %8.1f Hz  p95 %8.1f Hz  (goal: largest under 10 Hz: %s)\n",
                "look-ahead on", on.Largest, on.P95, on.Largest < 10 ? "met" : "NOT MET");
    std::printf("%-24s largest %8.1f Hz  p95 %8.1f Hz\n", "on, time of the poll", polled.Largest,
                polled.P95);
    std::printf("%-24s largest %8.1f Hz  p95 %8.1f Hz  (goal: largest at most 6 Hz: %s)\n",
                "on, follow cycle", following.Largest, following.P95,
                following.Largest <= 6.0 ? "met" : "NOT MET");
    std::printf("%-24s largest %8.1f Hz  p95 %8.1f Hz\n", "follow, whole m/s", rounded.Largest,
                rounded.P95);
    return 0;
}
