#include "PassesCommand.h"

#include "DownloadedElements.h"
#include "ElementFolder.h"
#include "OrbitInput.h"
#include "StationCommand.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString Duration(double seconds) {
    const long long s = std::llround(seconds);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

double Now(const TrackerArguments& args) {
    if (args.HasStart)
        return args.StartUnix;
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

} // namespace

QString PassTable(std::vector<NamedPass> passes) {
    std::stable_sort(passes.begin(), passes.end(), [](const NamedPass& a, const NamedPass& b) {
        return a.Pass.AosUnix < b.Pass.AosUnix;
    });
    int width = 9;
    for (const NamedPass& p : passes)
        width = std::max(width, int(p.Satellite.size()));
    QString table = QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                        .arg(QStringLiteral("Satellite"), -width)
                        .arg(QStringLiteral("AOS (UTC)"), -19)
                        .arg(QStringLiteral("Highest"), -8)
                        .arg(QStringLiteral("Elev"), 4)
                        .arg(QStringLiteral("LOS"), -8)
                        .arg(QStringLiteral("Duration"));
    for (const NamedPass& p : passes) {
        table += QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                     .arg(p.Satellite, -width)
                     .arg(UtcText(p.Pass.AosUnix), UtcTimeText(p.Pass.HighestUnix))
                     .arg(p.Pass.HighestElevationDeg, 4, 'f', 0)
                     .arg(UtcTimeText(p.Pass.LosUnix))
                     .arg(Duration(p.Pass.DurationSeconds()), 8);
    }
    return table;
}

void RunPasses(const TrackerArguments& args, const QString& catalogueFile) {
    const OrbitElements input = LoadOrbitElements(args, ElementFolderOfThisProgram());
    const std::vector<TwoLineElements>& sets = input.Sets;
    const double from = Now(args);
    const double to = from + args.Hours * 3600.0;
    const Station station(args.LatitudeDeg, args.LongitudeDeg, args.HeightM);

    // The satellites named, each of which must be there and propagate; or those of the
    // catalogue that the file holds, others noted and left out.
    const bool named = !args.Satellites.isEmpty();
    const QStringList wanted = named ? args.Satellites : CatalogueSatelliteNames(catalogueFile);
    if (input.Downloaded) {
        // The first line names the oldest set the table is computed from.
        const TwoLineElements* oldest = nullptr;
        QString oldestName;
        for (const QString& name : wanted) {
            const TwoLineElements* set = FindElements(sets, name);
            if (set && (!oldest || set->EpochUnix < oldest->EpochUnix)) {
                oldest = set;
                oldestName = name;
            }
        }
        if (oldest)
            Print(stdout, QStringLiteral("Oldest set used: ") +
                              DownloadedElementsLine(input, *oldest, oldestName, from) +
                              QLatin1Char('\n'));
    }
    std::vector<NamedPass> passes;
    QStringList missing, notes, steady; // steady: geostationary, no passes
    int computed = 0;
    for (const QString& name : wanted) {
        if (!named && !FindElements(sets, name)) {
            missing << name;
            continue;
        }
        const TwoLineElements& elements = ElementsFor(sets, input.Origin, name);
        const QString stale = StaleElementWarning(elements, name, from);
        if (!stale.isEmpty())
            Print(stderr, stale + QLatin1Char('\n'));
        try {
            const Sgp4 model(elements);
            const PassSearch search = SearchPasses(model, station, from, to, args.MinElevationDeg);
            for (const SatellitePass& pass : search.Passes)
                passes.push_back({name, pass});
            if (search.Presence == SkyPresence::AlwaysVisible)
                steady << QStringLiteral("%1: always visible\n").arg(name);
            else if (search.Presence == SkyPresence::NeverRises)
                steady << QStringLiteral("%1: never rises\n").arg(name);
            ++computed;
        } catch (const OrbitError& e) {
            if (named)
                throw;
            notes << QStringLiteral("%1: %2").arg(name, e.Message());
        }
    }
    if (computed == 0 && !named)
        throw ElementError(QStringLiteral("none of the satellites of %1 has a usable element "
                                          "set in %2: name the satellites with --satellite")
                               .arg(QDir::toNativeSeparators(catalogueFile), input.Origin));

    Print(stdout, QStringLiteral("Passes over %1, %2 m, from %3 UTC, %4 h, above %5 deg:\n")
                      .arg(StationOfArguments(args))
                      .arg(args.HeightM, 0, 'f', 0)
                      .arg(UtcText(from))
                      .arg(args.Hours)
                      .arg(args.MinElevationDeg));
    if (!passes.empty() || steady.isEmpty())
        Print(stdout, passes.empty() ? QStringLiteral("no pass\n") : PassTable(passes));
    Print(stdout, steady.join(QString()));
    for (const QString& note : notes)
        Print(stdout, QStringLiteral("left out: ") + note + QLatin1Char('\n'));
    if (!missing.isEmpty())
        Print(stdout, QStringLiteral("not in %1: %2\n")
                          .arg(input.Origin, missing.join(QStringLiteral(", "))));
}
