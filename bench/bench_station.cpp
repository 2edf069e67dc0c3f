// The element folder as the Tracking window reads it before each pass search (every pass end,
// every change of a filter): CelesTrak's amateur group of 80 objects as OMM JSON beside
// AMSAT's two-line file, read whole and parsed, then read through the cache with neither file
// changed. The cached reading lists the folder and compares sizes and times only: it should
// take less than a tenth of the parsing. Prints the figures and whether the bound is met.

#include "ElementFolder.h"
#include "ElementFolderCache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

// The objects of the test file repeated under other NORAD numbers up to `count`.
QByteArray AmateurGroup(int count) {
    const QJsonArray objects =
        QJsonDocument::fromJson(
            Read(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/station/amateur.json")))
            .array();
    QJsonArray group;
    for (int i = 0; group.size() < count; ++i) {
        QJsonObject object = objects.at(i % objects.size()).toObject();
        object[QStringLiteral("NORAD_CAT_ID")] = 40000 + i;
        object[QStringLiteral("OBJECT_NAME")] = QStringLiteral("SAT %1").arg(i);
        group.append(object);
    }
    return QJsonDocument(group).toJson(QJsonDocument::Compact);
}

// Milliseconds per reading, the median of `rounds`.
double Median(int rounds, const std::function<size_t()>& read, size_t& sets) {
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        sets = read();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

size_t SetCount(const ElementFolderContent& content) {
    size_t sets = 0;
    for (const ElementFolderContent::File& file : content.Files)
        sets += file.Sets.size();
    return sets;
}

} // namespace

int main() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("elements"));
    QDir().mkpath(folder);
    Write(folder + QStringLiteral("/celestrak.json"), AmateurGroup(80));
    Write(folder + QStringLiteral("/amsat.txt"),
          Read(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/station/amateur.txt")));

    size_t parsedSets = 0, cachedSets = 0;
    const double parsed = Median(
        51, [&] { return SetCount(ReadElementFolder(folder)); }, parsedSets);
    ElementFolderCache cache;
    cache.Read(folder);
    const double cached = Median(
        51, [&] { return SetCount(cache.Read(folder)); }, cachedSets);
    const bool within = cachedSets == parsedSets && cached <= parsed / 10;
    std::printf("element folder, %zu sets, parsed     median %8.3f ms\n", parsedSets, parsed);
    std::printf("element folder, %zu sets, from cache median %8.3f ms  (bound %.3f ms: %s)\n",
                cachedSets, cached, parsed / 10, within ? "met" : "NOT MET");
    return within ? 0 : 1;
}
