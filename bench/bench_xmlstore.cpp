// The settings store as the program uses it: every read or write constructs a store on the
// settings file, opens one section and destroys the store. Measured on a file that has grown
// to 1,000 satellite sections of 5 keys each.
//
// Limits: construct, open and read one integer at most 5 ms; construct, open, write one key
// and UpdateFile at most 20 ms.

#include "TempFolder.h"
#include "XMLInifile.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int SatelliteCount = 1000;

QString SatelliteSection(int i) {
    return QStringLiteral("/Satellite/SAT-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The last section is the slowest to find: every satellite before it is passed on the way.
const QString ProbedSection = SatelliteSection(SatelliteCount);

QString MakeSettingsFile(const TempFolder& folder) {
    const QString file = folder.SettingsFile();
    TXMLIniFile ini(file);
    ini.OpenNode(QStringLiteral("/Main"), true);
    ini.WriteInteger(QStringLiteral("Left"), 100);
    ini.WriteInteger(QStringLiteral("Top"), 80);
    for (int t = 1; t <= 2; ++t) {
        ini.OpenNode(QStringLiteral("/Transceiver/Transceiver%1").arg(t), true);
        ini.WriteBool(QStringLiteral("Enable"), true);
        ini.WriteString(QStringLiteral("Port"), QStringLiteral("/dev/ttyUSB%1").arg(t));
    }
    for (int i = 1; i <= SatelliteCount; ++i) {
        ini.OpenNode(SatelliteSection(i), true);
        ini.WriteInteger(QStringLiteral("LastStage"), i % 4);
        ini.WriteString(QStringLiteral("LastMode"), QStringLiteral("LSB/USB"));
        ini.WriteInteger(QStringLiteral("LSB_USB"), -120 + i);
        ini.WriteInteger(QStringLiteral("CW_CW"), 40);
        ini.WriteInteger(QStringLiteral("FM"), 0);
    }
    ini.CloseNode();
    ini.UpdateFile();
    return file;
}

struct Fixture {
    TempFolder folder;
    QString file = MakeSettingsFile(folder);
};

Fixture& SharedFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_OpenAndReadInteger(benchmark::State& state) {
    const QString file = SharedFixture().file;
    for (auto _ : state) {
        TXMLIniFile ini(file);
        ini.OpenNode(ProbedSection, true);
        benchmark::DoNotOptimize(ini.ReadInteger(QStringLiteral("LSB_USB"), 0));
    }
    state.counters["file_kB"] = double(QFileInfo(file).size()) / 1024.0;
}
BENCHMARK(BM_OpenAndReadInteger)->Unit(benchmark::kMillisecond);

void BM_WriteKeyAndUpdateFile(benchmark::State& state) {
    const QString file = SharedFixture().file;
    int value = 0;
    for (auto _ : state) {
        TXMLIniFile ini(file);
        ini.OpenNode(ProbedSection, true);
        ini.WriteInteger(QStringLiteral("LSB_USB"), ++value);
        ini.CloseNode();
        ini.UpdateFile();
    }
}
BENCHMARK(BM_WriteKeyAndUpdateFile)->Unit(benchmark::kMillisecond);

// Prints the usual table and remembers each benchmark's time per iteration for the verdict.
class LimitReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                Milliseconds[run.benchmark_name()] = {run.GetAdjustedRealTime(),
                                                      run.GetAdjustedCPUTime()};
        }
    }
    // Real and CPU time per iteration. On a busy machine the real time also counts the waits
    // for a processor; the CPU time is what the store itself costs.
    std::map<std::string, std::pair<double, double>> Milliseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    LimitReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::pair<const char*, double> limits[] = {{"BM_OpenAndReadInteger", 5.0},
                                                     {"BM_WriteKeyAndUpdateFile", 20.0}};
    bool withinLimits = true;
    for (const auto& [name, limit] : limits) {
        const auto found = reporter.Milliseconds.find(name);
        if (found == reporter.Milliseconds.end())
            continue;
        const auto [real, cpu] = found->second;
        const bool ok = real <= limit;
        withinLimits = withinLimits && ok;
        std::printf("%-26s %8.3f ms real, %8.3f ms CPU  (limit %.0f ms) %s\n", name, real, cpu,
                    limit, ok ? "ok" : "TOO SLOW");
    }
    return withinLimits ? 0 : 1;
}
