// SatNOGS DB's files read into satellite plans, as "velmora-tracker satellites", the update's
// summary and the tracking link read them: 3,000 transmitters of some 1,400 satellites (the
// size of the active transmitters SatNOGS DB serves), written by the bench in the API's form
// from the test fixture's records under other ids and numbers. Timed: parsing both files and
// building the plans from bytes in memory, and the whole reading of the element folder (the
// files sniffed, read, parsed, the plans built). Prints the medians, wall-clock and processor
// time, and whether the 100 ms bound is met.

#include "TransmitterPlans.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Transmitters = 3000;
constexpr double BoundMs = 100;

QByteArray Read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QJsonArray Fixture(const char* name) {
    return QJsonDocument::fromJson(Read(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/station/") +
                                        QLatin1String(name)))
        .array();
}

// The fixture's satellites and transmitters again and again, each copy under its own ids.
void Files(QByteArray& transmitters, QByteArray& satellites) {
    const QJsonArray fixtureTransmitters = Fixture("satnogs-transmitters.json");
    const QJsonArray fixtureSatellites = Fixture("satnogs-satellites.json");
    QJsonArray allTransmitters, allSatellites;
    for (int copy = 0; allTransmitters.size() < Transmitters; ++copy) {
        const QString suffix = QStringLiteral("-%1").arg(copy);
        for (const QJsonValue& value : fixtureSatellites) {
            QJsonObject satellite = value.toObject();
            satellite[QStringLiteral("sat_id")] =
                satellite[QStringLiteral("sat_id")].toString() + suffix;
            satellite[QStringLiteral("norad_cat_id")] =
                satellite[QStringLiteral("norad_cat_id")].toInt() + 100000 * copy;
            satellite[QStringLiteral("name")] =
                satellite[QStringLiteral("name")].toString() + QStringLiteral(" %1").arg(copy);
            allSatellites.append(satellite);
        }
        for (const QJsonValue& value : fixtureTransmitters) {
            if (allTransmitters.size() == Transmitters)
                break;
            QJsonObject transmitter = value.toObject();
            transmitter[QStringLiteral("uuid")] =
                transmitter[QStringLiteral("uuid")].toString() + suffix;
            transmitter[QStringLiteral("sat_id")] =
                transmitter[QStringLiteral("sat_id")].toString() + suffix;
            allTransmitters.append(transmitter);
        }
    }
    transmitters = QJsonDocument(allTransmitters).toJson(QJsonDocument::Compact);
    satellites = QJsonDocument(allSatellites).toJson(QJsonDocument::Compact);
}

struct Sample {
    double WallMs = 0, ProcessorMs = 0;
};

// The median of `rounds` of wall-clock and of processor time, each sorted on its own.
Sample Median(int rounds, const std::function<size_t()>& run, size_t& plans) {
    std::vector<double> walls, processors;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t start = std::clock();
        plans = run();
        processors.push_back(double(std::clock() - start) * 1000 / CLOCKS_PER_SEC);
        walls.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(processors.begin(), processors.end());
    return {walls[walls.size() / 2], processors[processors.size() / 2]};
}

} // namespace

int main() {
    QByteArray transmitters, satellites;
    Files(transmitters, satellites);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("elements"));
    QDir().mkpath(folder);
    Write(folder + QStringLiteral("/satnogs.json"), transmitters);
    Write(folder + QStringLiteral("/satnogs-satellites.json"), satellites);

    size_t inMemory = 0, fromFolder = 0;
    const Sample parsed = Median(
        21,
        [&] {
            QStringList leftOut;
            return BuildTransmitterPlans(
                       ReadSatnogsTransmitters(transmitters, QStringLiteral("t"), leftOut),
                       ReadSatnogsSatellites(satellites, QStringLiteral("s"), leftOut))
                .Plans.size();
        },
        inMemory);
    const Sample read = Median(
        21, [&] { return ReadImportedPlans(folder).Plans.size(); }, fromFolder);
    const bool within = inMemory == fromFolder && read.WallMs <= BoundMs;
    std::printf("%d transmitters (%.1f MB), %lld satellites (%.1f MB): %zu plans\n", Transmitters,
                transmitters.size() / 1e6,
                static_cast<long long>(QJsonDocument::fromJson(satellites).array().size()),
                satellites.size() / 1e6, fromFolder);
    std::printf("parsed and planned from memory median %7.1f ms (%.1f ms of processor time)\n",
                parsed.WallMs, parsed.ProcessorMs);
    std::printf("read from the folder           median %7.1f ms (%.1f ms of processor time)  "
                "(bound %.0f ms: %s)\n",
                read.WallMs, read.ProcessorMs, BoundMs, within ? "met" : "NOT MET");
    return within ? 0 : 1;
}
