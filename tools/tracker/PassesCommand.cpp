/*
 * Builds the list of wanted satellites, finds an element set for each, searches its passes from
 * the start time on and prints them as one table sorted by rise. Satellites named by the operator
 * are handled strictly: an error with one of them ends the command before the table. Those taken
 * from the catalogue or the imports are handled leniently: a failure becomes a note and the search
 * goes on. Remarks are collected during the search and printed afterwards, so they do not break up
 * the table.
 */
#include "PassesCommand.h"

#include "DownloadedElements.h"
#include "ElementFolder.h"
#include "OrbitInput.h"
#include "StationCommand.h"
#include "TerminalPrint.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A start time given by the operator replaces the clock for the whole run: the search begins there
// and the age of the elements is measured from there.
double Now(const TrackerArguments& args) {
    if (args.HasStart)
        return args.StartUnix;
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

} // namespace

QString PassTable(std::vector<NamedPass> passes) {
    // The list is taken by value, so sorting leaves the caller's order alone. Being stable, the
    // sort keeps passes that rise at the same moment in the order they were found.
    std::stable_sort(passes.begin(), passes.end(), [](const NamedPass& a, const NamedPass& b) {
        return a.Pass.AosUnix < b.Pass.AosUnix;
    });
    // Starts at the length of the heading "Satellite" and grows to the longest name. Negative
    // widths passed to arg align left; 19 and 8 are the lengths of a full date and time and of a
    // time of day.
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
        // The widths have to match those of the heading above. Elevation is rounded to whole
        // degrees, so 47.6 appears as "48" padded to four places.
        table += QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                     .arg(p.Satellite, -width)
                     .arg(UtcText(p.Pass.AosUnix), UtcTimeText(p.Pass.HighestUnix))
                     .arg(p.Pass.HighestElevationDeg, 4, 'f', 0)
                     .arg(UtcTimeText(p.Pass.LosUnix))
                     .arg(ClockDurationText(p.Pass.DurationSeconds()), 8);
    }
    return table;
}

namespace {

// The satellites named (--satellite, --norad), each of which must be in the file, found as
// tuning finds them (Satellite.xml, else SatNOGS DB's plans by any of their names); or every
// satellite Velmora can tune, the catalogue's and the imported ones, matched by number where
// it gives one and by name otherwise. `imported` receives the names of the imported ones.
std::vector<WantedSatellite> Wanted(const TrackerArguments& args, const QString& catalogueFile,
                                    QStringList& imported) {
    const QString elementFolder = ElementFolderOfThisProgram();
    std::vector<WantedSatellite> wanted;
    for (const QString& name : args.Satellites)
        wanted.push_back(WantedAsTuned(name, catalogueFile, elementFolder));
    // The empty name marks a satellite known by number alone; the name to show is taken from its
    // element set later.
    for (int number : args.CatalogNumbers)
        wanted.push_back({QString(), number, false});
    if (!wanted.empty())
        return wanted;
    // Relies on SatellitesToTune giving the catalogue's satellites first and the imported ones
    // after them. With 60 in the catalogue, index 60 is the first imported one.
    const int listed = int(ReadSatelliteCatalogue(catalogueFile).size());
    const std::vector<CatalogueSatellite> tunable = SatellitesToTune(catalogueFile, elementFolder);
    for (size_t i = 0; i < tunable.size(); ++i) {
        const CatalogueSatellite& satellite = tunable[i];
        if (!satellite.Problem.isEmpty())
            Print(stderr, QStringLiteral("warning: %1: %2; the satellite is found by name\n")
                              .arg(QDir::toNativeSeparators(catalogueFile), satellite.Problem));
        if (int(i) >= listed)
            imported << satellite.Name;
        // The last field records that the number came from a list and not from the operator, which
        // allows a second try by name when the number is not found.
        wanted.push_back({satellite.Name, satellite.NoradNumber, satellite.NoradNumber > 0});
    }
    return wanted;
}

struct NamedElements {
    QString Name;
    TwoLineElements Set;
};

// One warning for all the satellites whose elements are too far from the clock, however many:
// a catalogue of 70 satellites on an old file is one line, not 70.
QString StaleElementsWarning(const std::vector<NamedElements>& stale, double nowUnix) {
    if (stale.empty())
        return {};
    // Distance is compared without its sign, because an epoch may also lie after the start time.
    // With the start at day 100, an epoch at day 145 (45 days off) outweighs one at day 60 (40
    // days off).
    const auto farthest = std::max_element(
        stale.begin(), stale.end(), [nowUnix](const NamedElements& a, const NamedElements& b) {
            return std::fabs(nowUnix - a.Set.EpochUnix) < std::fabs(nowUnix - b.Set.EpochUnix);
        });
    const QString warning = StaleElementWarning(farthest->Set, farthest->Name, nowUnix);
    if (stale.size() == 1)
        return warning;
    QStringList names;
    for (const NamedElements& s : stale)
        names << s.Name;
    return QStringLiteral("%1 (%2 satellites more than %3 days from the clock: %4)")
        .arg(warning)
        .arg(stale.size())
        .arg(StaleElementDays, 0, 'f', 0)
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

void RunPasses(const TrackerArguments& args, const QString& catalogueFile) {
    const OrbitElements input = LoadOrbitElements(args, ElementFolderOfThisProgram());
    const ElementFile& file = input.File;
    const double from = Now(args);
    const double to = from + args.Hours * 3600.0;
    const Station station(args.LatitudeDeg, args.LongitudeDeg, args.HeightM);

    // Decides below whether an error is thrown on to the caller or turned into a note.
    const bool named = !args.Satellites.isEmpty() || !args.CatalogNumbers.isEmpty();
    QStringList imported;
    const std::vector<WantedSatellite> wantedSatellites = Wanted(args, catalogueFile, imported);
    if (input.Downloaded) {
        // The first line names the oldest set the table is computed from.
        const TwoLineElements* oldest = nullptr;
        QString oldestName;
        // This repeats the lookup of the main loop, because the line about the oldest set has to
        // be printed before the search begins.
        for (const WantedSatellite& wanted : wantedSatellites) {
            const TwoLineElements* set = nullptr;
            try {
                set = file.Find(wanted.Name, wanted.CatalogNumber);
                if (!set && wanted.NumberFromCatalogue)
                    set = file.Find(wanted.Name);
            } catch (const ElementError&) {
                // Said below, in its place.
            }
            // The strict comparison keeps the first satellite when several sets share the oldest
            // epoch.
            if (set && (!oldest || set->EpochUnix < oldest->EpochUnix)) {
                oldest = set;
                oldestName = wanted.Name.isEmpty() ? set->DisplayName() : wanted.Name;
            }
        }
        if (oldest)
            Print(stdout, QStringLiteral("Oldest set used: ") +
                              DownloadedElementsLine(input, *oldest, oldestName, from) +
                              QLatin1Char('\n'));
    }
    std::vector<NamedPass> passes;
    QStringList missing, notes, steady; // steady: geostationary, no passes
    std::vector<NamedElements> stale;   // said once, after the search
    int computed = 0;
    for (const WantedSatellite& wanted : wantedSatellites) {
        const TwoLineElements* found = nullptr;
        try {
            if (named) {
                found = &ElementsFor(file, wanted);
            } else {
                // The number is tried first since names vary between sources; the name is the
                // fallback when there is no number or no set carries it.
                if (wanted.CatalogNumber > 0)
                    found = file.Find(wanted.Name, wanted.CatalogNumber);
                if (!found)
                    found = file.Find(wanted.Name);
            }
        } catch (const ElementError& e) {
            if (named)
                throw;
            // The satellite's set is damaged: warned about on reading, and noted here.
            notes << QStringLiteral("%1: %2").arg(wanted.Name, e.Message());
            continue;
        }
        if (!found) {
            // An imported satellite the elements lack is no news: SatNOGS DB lists more than
            // an element file of the operator's own holds.
            if (!imported.contains(wanted.Name))
                missing << wanted.Name;
            continue;
        }
        const TwoLineElements& elements = *found;
        const QString name = ShownName(wanted.Name, elements);
        // Measured from the start of the search, not from the clock, so fresh elements count as
        // stale for a start far enough ahead.
        if (!StaleElementWarning(elements, name, from).isEmpty())
            stale.push_back({name, elements});
        // Both setting up the model and the search are inside the try, so an orbit that cannot be
        // computed costs a listed satellite its place and not the whole table.
        try {
            const Sgp4 model(elements);
            const PassSearch search = SearchPasses(model, station, from, to, args.MinElevationDeg);
            for (const SatellitePass& pass : search.Passes)
                passes.push_back({name, pass});
            if (search.Presence == SkyPresence::AlwaysVisible)
                steady << QStringLiteral("%1: always visible\n").arg(name);
            else if (search.Presence == SkyPresence::NeverRises)
                steady << QStringLiteral("%1: never rises\n").arg(name);
            // Reached when the search did not throw, so satellites that are always visible or
            // never rise count as computed although they add no pass.
            ++computed;
        } catch (const OrbitError& e) {
            if (named)
                throw;
            notes << QStringLiteral("%1: %2").arg(name, e.Message());
        }
    }
    const QString staleWarning = StaleElementsWarning(stale, from);
    if (!staleWarning.isEmpty())
        Print(stderr, staleWarning + QLatin1Char('\n'));
    if (computed == 0 && !named)
        throw ElementError(QStringLiteral("none of the satellites of %1 has a usable element set "
                                          "in %2: name the satellites with --satellite or --norad")
                               .arg(QDir::toNativeSeparators(catalogueFile), input.Origin));

    Print(stdout, QStringLiteral("Passes over %1, %2 m, from %3 UTC, %4 h, above %5 deg:\n")
                      .arg(StationOfArguments(args))
                      .arg(args.HeightM, 0, 'f', 0)
                      .arg(UtcText(from))
                      .arg(args.Hours)
                      .arg(args.MinElevationDeg));
    // "no pass" is printed only if no satellite was reported as always visible or never rising
    // either; otherwise those lines already explain the missing table.
    if (!passes.empty() || steady.isEmpty())
        Print(stdout, passes.empty() ? QStringLiteral("no pass\n") : PassTable(passes));
    Print(stdout, steady.join(QString()));
    for (const QString& note : notes)
        Print(stdout, QStringLiteral("left out: ") + note + QLatin1Char('\n'));
    if (!missing.isEmpty())
        Print(stdout, QStringLiteral("not in %1: %2\n")
                          .arg(input.Origin, missing.join(QStringLiteral(", "))));
}
