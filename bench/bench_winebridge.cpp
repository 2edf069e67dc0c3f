// velmora-tracker wine: one mirror round from a value written in a running Wine prefix to that
// value standing in Velmora's registry stand-in (Wine's "reg export" started, the export
// parsed, the stand-in rewritten), and a round that finds nothing changed. Wall-clock time:
// nearly all of it is spent in Wine's processes, not in ours. Needs Debian's Wine; the
// throwaway prefix takes tens of seconds to set up before the first figure.

#include "RegistryKey.h"
#include "TempFolder.h"
#include "ThrowawayWinePrefix.h"
#include "WineBridge.h"
#include "WineRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {

const QString CalsatKey = QStringLiteral("Software\\CALSAT32");
constexpr int WineCallMs = 120000;

// Processor time of the ended child processes (Wine's): what a round costs whatever the load,
// where its wall-clock time on a busy machine is mostly waiting for a processor.
double ChildCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Made in main(), before the first benchmark, and stopped after the last.
std::unique_ptr<ThrowawayWinePrefix> prefix;

ThrowawayWinePrefix& Prefix() {
    return *prefix;
}

void BM_MirrorRoundAfterAWrite(benchmark::State& state) {
    if (!prefix || !prefix->Ready()) {
        state.SkipWithError("Wine is not installed or the prefix did not start");
        return;
    }
    TempFolder folder;
    WineRegistry wine(FindWineProgram(), Prefix().Path(), WineCallMs);
    WineBridge bridge(wine, RegistryFileName(), CalsatKey);
    Prefix().WriteString(CalsatKey, QStringLiteral("Satellite"), QStringLiteral("FO-29"));
    bridge.MirrorOnce(); // the prefix's services start with the first call
    int sample = 0;
    double wineCpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prefix().WriteString(CalsatKey, QStringLiteral("RangeRate"),
                             QStringLiteral("-%1,5").arg(++sample));
        const double cpuBefore = ChildCpuMs();
        state.ResumeTiming();
        if (bridge.MirrorOnce().Result != MirrorRound::Outcome::Mirrored) {
            state.SkipWithError("the round did not mirror the new range rate");
            return;
        }
        wineCpuMs += ChildCpuMs() - cpuBefore;
    }
    state.counters["wine_cpu_ms"] = wineCpuMs / double(state.iterations());
}
BENCHMARK(BM_MirrorRoundAfterAWrite)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MirrorRoundUnchanged(benchmark::State& state) {
    if (!prefix || !prefix->Ready()) {
        state.SkipWithError("Wine is not installed or the prefix did not start");
        return;
    }
    TempFolder folder;
    WineRegistry wine(FindWineProgram(), Prefix().Path(), WineCallMs);
    WineBridge bridge(wine, RegistryFileName(), CalsatKey);
    bridge.MirrorOnce();
    const double cpuBefore = ChildCpuMs();
    for (auto _ : state) {
        if (bridge.MirrorOnce().Result != MirrorRound::Outcome::Unchanged) {
            state.SkipWithError("the round found a change where there was none");
            return;
        }
    }
    state.counters["wine_cpu_ms"] = (ChildCpuMs() - cpuBefore) / double(state.iterations());
}
BENCHMARK(BM_MirrorRoundUnchanged)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!FindWineProgram().isEmpty())
        prefix = std::make_unique<ThrowawayWinePrefix>(FindWineProgram(), WineCallMs);
    benchmark::RunSpecifiedBenchmarks();
    prefix.reset();
    benchmark::Shutdown();
    return 0;
}
