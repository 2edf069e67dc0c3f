// The registry stand-in as the tracking link uses it: two values read at every poll, the file
// parsed again only when a publisher has replaced it. Measured on CALSAT32's own small key and
// on whole-prefix exports from Wine (thousands of keys in UTF-16LE), which a user may drop in
// unchanged.

#include "RegFile.h"
#include "RegistryKey.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace {

// An export with `extraKeys` keys of a Wine prefix besides CALSAT32's key, as regedit writes it.
QByteArray RegistryExport(int extraKeys) {
    QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (int k = 0; k < extraKeys; ++k) {
        text += "[HKEY_CURRENT_USER\\Software\\Wine\\Key" + QByteArray::number(k) + "]\r\n";
        text += "\"Name\"=\"some value text\"\r\n\"Count\"=dword:0000002a\r\n";
        text += "\"Path\"=hex(2):25,00,41,00,50,00,50,00,44,00,41,00,54,00,41,00,25,00,5c,00,\\\r\n"
                "  63,00,61,00,6c,00,00,00\r\n\r\n";
    }
    text += "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Satellite\"=\"FO-29\"\r\n"
            "\"RangeRate\"=\"-4500.5\"\r\n";
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(QString::fromUtf8(text)));
}

void BM_ParseExport(benchmark::State& state) {
    const QByteArray content = RegistryExport(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RegDocument::Parse(content, QStringLiteral("bench.reg")));
    state.counters["file_kB"] = double(content.size()) / 1024.0;
}
BENCHMARK(BM_ParseExport)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void WriteRegistry(const QByteArray& content) {
    QDir().mkpath(QFileInfo(RegistryFileName()).absolutePath());
    QFile file(RegistryFileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// One poll when nothing has changed: the file is only looked at, not read.
void BM_PollUnchangedFile(benchmark::State& state) {
    TempFolder folder;
    WriteRegistry(RegistryExport(int(state.range(0))));
    RegistryKey reg;
    reg.OpenKey(QStringLiteral("Software\\CALSAT32"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(reg.ReadString(QStringLiteral("Satellite")));
        benchmark::DoNotOptimize(reg.ReadString(QStringLiteral("RangeRate")));
    }
}
BENCHMARK(BM_PollUnchangedFile)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One poll after every rewrite, as while velmora-tracker publishes once a second.
void BM_PollAfterRewrite(benchmark::State& state) {
    TempFolder folder;
    const QByteArray content = RegistryExport(int(state.range(0)));
    WriteRegistry(content);
    RegistryKey reg;
    reg.OpenKey(QStringLiteral("Software\\CALSAT32"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(RegistryFileName()); // a new inode, as an atomic rewrite gives
        WriteRegistry(content);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reg.ReadString(QStringLiteral("Satellite")));
        benchmark::DoNotOptimize(reg.ReadString(QStringLiteral("RangeRate")));
    }
}
BENCHMARK(BM_PollAfterRewrite)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
