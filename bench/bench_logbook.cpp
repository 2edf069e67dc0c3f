// velmora.adi at a contact: one record appended in place (with its fsync) to a file of a first
// evening, of years of contacts (10 MB, some 25,000) and of 50 MB, against what rewriting the
// whole file through the atomic writer would cost instead.

#include "AdifFile.h"
#include "AdifRecord.h"
#include "AtomicFile.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray OneRecord(int n) {
    SatelliteContact contact;
    contact.When = QDateTime::currentDateTimeUtc();
    contact.Text = QStringLiteral("JA1ABC 59 57 PM95VQ TNX FER QSO %1").arg(n);
    contact.Satellite = QStringLiteral("FO-29");
    contact.UplinkHz = 145930000;
    contact.DownlinkHz = 435874350;
    contact.UplinkMode = QStringLiteral("LSB");
    contact.MyLocator = QStringLiteral("QM05ab");
    return AdifRecordBytes(AdifFieldsOf(contact, ParseContactText(contact.Text)));
}

// A file of about `megabytes` of records.
QByteArray FileOf(int megabytes) {
    QByteArray bytes = AdifHeaderBytes(QDateTime::currentDateTimeUtc());
    const QByteArray record = OneRecord(0);
    while (bytes.size() < qsizetype(megabytes) * 1024 * 1024)
        bytes += record;
    return bytes;
}

void BM_AppendOneContact(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = AdifFileNameIn(dir.path() + QLatin1Char('/'));
    const QByteArray content = FileOf(int(state.range(0)));
    WriteFileAtomically(path, content);
    const QByteArray header = AdifHeaderBytes(QDateTime::currentDateTimeUtc());
    int n = 0;
    for (auto _ : state)
        AppendAdifRecords(path, header, OneRecord(++n));
    state.counters["file_MB"] = double(content.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AppendOneContact)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// What the other way would cost: the whole file written again, atomically, at each contact.
void BM_RewriteWholeFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = AdifFileNameIn(dir.path() + QLatin1Char('/'));
    const QByteArray content = FileOf(int(state.range(0)));
    int n = 0;
    for (auto _ : state)
        WriteFileAtomically(path, content + OneRecord(++n));
    state.counters["file_MB"] = double(content.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RewriteWholeFile)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
