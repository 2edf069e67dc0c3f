/*
 * Carries out the "update" command: changes the list of sources, has their files fetched into the
 * elements folder and reports what came of it. RunUpdate applies the changes first, so that a
 * source just added is fetched in the same run. It reads the tunable satellites before the
 * download and again after it, because the closing summary compares the two. Bad sources end in a
 * UsageError; a download that fails is printed and makes the exit code 1.
 */
#include "UpdateCommand.h"

#include "OrbitInput.h"
#include "PlanUpdateSummary.h"
#include "QuotedInput.h"
#include "TerminalPrint.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace {

// Reads the configured sources afresh on each call, because ChangeSources alters the settings
// between calls. The name must match exactly, letter case included.
bool IsKnownSource(const TrackerSettings& settings, const QString& name) {
    for (const ElementSource& source : ConfiguredSources(settings)) {
        if (source.Name == name)
            return true;
    }
    return false;
}

// Removals come before additions wherever they stood on the command line, so "--source X=URL
// --remove-source X" replaces the address of X in one run. Entries are applied one by one: when
// one is refused, those before it have already taken effect.
void ChangeSources(const TrackerArguments& args, TrackerSettings& settings, const QString& folder) {
    for (const QString& name : args.RemoveSources) {
        if (!IsKnownSource(settings, name))
            throw UsageError(
                QStringLiteral("--remove-source: there is no source \"%1\"").arg(name));
        settings.RemoveSource(name);
        // Its sets go with it: track and passes would otherwise go on reading them.
        for (const QString& file : SourceFiles(folder, name))
            QFile::remove(file);
        Print(stdout, QStringLiteral("Source %1 removed.\n").arg(name));
    }
    for (const QString& given : args.AddSources) {
        const int equals = given.indexOf(QLatin1Char('='));
        const QString name = given.left(equals).trimmed();
        const QString url = given.mid(equals + 1).trimmed();
        if (equals <= 0 || !IsValidSourceName(name))
            throw UsageError(QStringLiteral("--source needs NAME=URL, NAME a letter followed by "
                                            "letters, digits, \"-\" or \"_\", not %1")
                                 .arg(QuotedInput(given)));
        // StrictMode refuses a malformed address where the default mode would try to repair it.
        // The host is tested separately, since a text such as "http:name" parses without having
        // one.
        const QUrl parsed(url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.host().isEmpty() ||
            (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http")))
            throw UsageError(QStringLiteral("--source %1: %2 is not an http or https URL")
                                 .arg(name, QuotedInput(url)));
        settings.AddSource(name, url);
        Print(stdout, QStringLiteral("Source %1 added: %2\n").arg(name, url));
    }
}

// The age of the oldest set among the satellites the catalogue lists, or why there is none.
QString OldestCatalogueSet(const QString& folder, const QString& catalogueFile, double nowUnix) {
    // Every way out returns a sentence to print, never an error: the download is already over, and
    // a missing file or catalogue must not change its result.
    const ElementFolderContent content = ReadElementFolder(folder);
    if (content.Files.empty())
        return QStringLiteral("There is no element file in %1 yet, so no satellite can be "
                              "tracked: run \"velmora-tracker update\" again once a source "
                              "answers.")
            .arg(QDir::toNativeSeparators(folder));
    const ElementFile file = ElementFile::FromSets(content.LatestSets(), folder);
    std::vector<CatalogueSatellite> satellites;
    try {
        satellites = ReadSatelliteCatalogue(catalogueFile);
    } catch (const ElementError&) {
        // ElementError ends here, so an unreadable catalogue costs only this one figure.
        return QStringLiteral("No satellite catalogue %1: the age of its satellites' elements "
                              "is not shown.")
            .arg(QDir::toNativeSeparators(catalogueFile));
    }
    const TwoLineElements* oldest = nullptr;
    QString oldestName;
    for (const CatalogueSatellite& satellite : satellites) {
        // By the catalogue's number where it gives one, as track finds the satellite.
        const TwoLineElements* set =
            satellite.NoradNumber > 0 ? file.Find(satellite.Name, satellite.NoradNumber) : nullptr;
        // Reached without a number in the catalogue and also when the number was not found, so a
        // satellite can still be matched by its name.
        if (!set)
            set = file.Find(satellite.Name);
        // The smaller epoch is the older one. With equal epochs the satellite that the catalogue
        // lists first is kept.
        if (set && (!oldest || set->EpochUnix < oldest->EpochUnix)) {
            oldest = set;
            oldestName = satellite.Name;
        }
    }
    const QString catalogue = QFileInfo(catalogueFile).fileName();
    // Still null when no satellite of the catalogue was found, so there is no epoch to read.
    if (!oldest)
        return QStringLiteral("None of the %1 satellites of %2 is in the downloaded files.")
            .arg(satellites.size())
            .arg(catalogue);
    // The age is a difference in seconds: a clock 259200 past the epoch means three days.
    return QStringLiteral("Oldest elements of a satellite of %1: %2, %3 (epoch %4 UTC).")
        .arg(catalogue, oldestName, ElementAgeText(nowUnix - oldest->EpochUnix),
             UtcText(oldest->EpochUnix));
}

} // namespace

// `options` is a copy, so the values set from the command line do not reach the caller's. Returns
// the exit code, 0 or 1; the UsageError of ChangeSources passes through.
int RunUpdate(const TrackerArguments& args, TrackerSettings& settings, const QString& folder,
              const QString& catalogueFile, UpdateOptions options) {
    ChangeSources(args, settings, folder);
    const QList<ElementSource> sources = ConfiguredSources(settings);
    // Possible once the last source has been removed. That is what the user asked for, so it
    // counts as success.
    if (sources.isEmpty()) {
        Print(stdout, QStringLiteral("No sources left: add one with --source NAME=URL.\n"));
        return 0;
    }
    options.TimeoutMs = args.TimeoutMs;
    options.Force = args.Force;
    Print(
        stdout,
        QStringLiteral("Updating the element files in %1\n").arg(QDir::toNativeSeparators(folder)));
    // Has to be read before UpdateElementFolder replaces the files, or there would be nothing to
    // compare the new state with.
    const TunableSatellites before = ReadTunableSatellites(folder, catalogueFile);
    const std::vector<SourceOutcome> outcomes =
        UpdateElementFolder(sources, folder, settings, options);
    // Taken after the download, so that the ages are right at the time they are printed. A clock
    // supplied in the options goes first; otherwise the system's milliseconds are divided by
    // 1000.0, which keeps the fraction.
    const double now =
        options.NowUnix ? options.NowUnix() : QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // Compared below with the number of outcomes to tell a total failure from a partial one. The
    // test for more than 0 there keeps an empty list, where 0 equals 0, from counting as a total
    // failure.
    int failed = 0;
    for (const SourceOutcome& outcome : outcomes) {
        const bool bad = outcome.Outcome == SourceOutcome::Result::Failed;
        failed += bad ? 1 : 0;
        // Failures go to stderr, so they stay visible when the normal output is redirected to a
        // file.
        Print(bad ? stderr : stdout,
              OutcomeText(outcome, now, folder, QStringLiteral("--force fetches now")) +
                  QLatin1Char('\n'));
    }
    // Without a network every source fails the same way: said once, plainly, before the
    // figures of a folder that nothing reached.
    if (failed > 0 && failed == int(outcomes.size()))
        Print(stdout,
              QStringLiteral("Nothing could be fetched: %1 (is this machine on a "
                             "network?); nothing in %2 changed.\n")
                  .arg(failed == 1 ? QStringLiteral("the source did not answer")
                                   : QStringLiteral("none of the %1 sources answered").arg(failed),
                       QDir::toNativeSeparators(folder)));
    // Printed after failures as well, since files from earlier runs may still be in the folder.
    Print(stdout, OldestCatalogueSet(folder, catalogueFile, now) + QLatin1Char('\n'));
    for (const QString& line : TunableSummaryLines(
             before, ReadTunableSatellitesAfter(before, outcomes, folder, catalogueFile), outcomes))
        Print(stdout, line + QLatin1Char('\n'));
    // One failed source is enough for 1, even if the others were updated.
    return failed > 0 ? 1 : 0;
}
