// velmora-tracker: publishes a satellite name and a range rate where Velmora's tracking link
// reads them: once, along a simulated pass, or following a real satellite from its elements.
// See TrackerUsage() (--help).

#include "AdifCommand.h"
#include "ElementFolder.h"
#include "FileLocations.h"
#include "FlyBy.h"
#include "OrbitInput.h"
#include "PassesCommand.h"
#include "RegFile.h"
#include "RegistryKey.h"
#include "RotatorCommand.h"
#include "SatellitesCommand.h"
#include "Station.h"
#include "StationCommand.h"
#include "TrackCommand.h"
#include "TrackerArguments.h"
#include "TrackingValues.h"
#include "UpdateCommand.h"
#include "WineCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream); // lines appear as they are written, also through a pipe
}

// `rate` is the text PublishTrackingValues() returned, not a number formatted a second time here.
QString Written(const QString& satellite, const QString& rate) {
    return QStringLiteral("Satellite=\"%1\" RangeRate=\"%2\"").arg(satellite, rate);
}

// Blocks until the last sample is written. An exception from a write ends the pass and is turned
// into a message and an exit code in main().
void RunPass(const TrackerArguments& args, const QString& file) {
    const FlyByPass pass{args.ClosestKm, args.SpeedKms, args.DurationSeconds};
    // The name is joined on rather than passed to arg(), which here applies to the second literal
    // alone, so a "%1" in a satellite name is not taken for a placeholder. The closest approach is
    // announced at half the duration: 600 s gives 300 s.
    Print(stdout, QStringLiteral("Pass of \"") + args.Satellite +
                      QStringLiteral("\": %1 s, closest %2 km at %3 s, %4 km/s; writing to %5 "
                                     "in \"%6\" every %7 ms\n")
                          .arg(args.DurationSeconds)
                          .arg(args.ClosestKm)
                          .arg(args.DurationSeconds / 2.0)
                          .arg(args.SpeedKms)
                          .arg(CurrentUserKeyPath(args.Key), QDir::toNativeSeparators(file))
                          .arg(args.IntervalMs));
    // Each write at its own time from the start, so the pass does not drift by the time the
    // writes take.
    const auto start = std::chrono::steady_clock::now();
    // The pass is not told the interval, so changing IntervalMs changes the pace of the writes but
    // not the samples or their number.
    for (int sample = 0; sample < pass.SampleCount(); ++sample) {
        // At 500 ms, sample 3 is due 1500 ms after the start. A time already past returns at once,
        // so late samples follow each other without a pause and none is skipped.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(args.IntervalMs) * sample);
        const QString rate = PublishTrackingValues(
            file, args.Key, args.Satellite, pass.RangeRate(sample), PublisherName::TrackerPass);
        Print(stdout, QStringLiteral("t=%1 s  %2\n")
                          .arg(pass.SecondsFromClosest(sample))
                          .arg(Written(args.Satellite, rate)));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to exist before arguments() is called. The value(1) below gives an empty string when no
    // command was named, so no length check is needed.
    QCoreApplication app(argc, argv);
    // "wine" runs until it is stopped and has its own options.
    if (app.arguments().value(1) == QLatin1String("wine"))
        return RunWineCommand(app.arguments().mid(2));
    // Like "wine" and "rotator", this returns before the general parser and the try block below,
    // so it parses its own options and has to turn its own errors into an exit code.
    if (app.arguments().value(1) == QLatin1String("adif"))
        return RunAdifCommand(app.arguments().mid(2), TrackerSettings::ForThisProgram());
    if (app.arguments().value(1) == QLatin1String("rotator")) {
        TrackerSettings settings = TrackerSettings::ForThisProgram();
        return RunRotatorCommand(app.arguments().mid(2), settings);
    }
    TrackerArguments args;
    try {
        args = ParseTrackerArguments(app.arguments().mid(1));
    } catch (const UsageError& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\nTry \"velmora-tracker --help\".\n")
                          .arg(e.Message()));
        return 2;
    }
    // Answered before the settings and the registry file are looked up, so help does not depend on
    // either.
    if (args.Command == TrackerCommand::Help) {
        Print(stdout, TrackerUsage());
        return 0;
    }
    const QString file = RegistryFileName();
    try {
        TrackerSettings settings = TrackerSettings::ForThisProgram();
        // Has to come before the switch: RunTrack and RunPasses receive the arguments but not the
        // settings, so a saved station can reach them only through `args`.
        if (args.Command == TrackerCommand::Track || args.Command == TrackerCommand::Passes)
            UseSavedStation(args, settings);
        // Cases that break end in exit code 0; failures leave by exception.
        switch (args.Command) {
        case TrackerCommand::Set: {
            const QString rate = PublishTrackingValues(file, args.Key, args.Satellite,
                                                       args.RangeRate, PublisherName::TrackerSet);
            Print(stdout, QStringLiteral("%1 in %2 (\"%3\")\n")
                              .arg(Written(args.Satellite, rate), CurrentUserKeyPath(args.Key),
                                   QDir::toNativeSeparators(file)));
            break;
        }
        case TrackerCommand::Pass:
            RunPass(args, file);
            break;
        case TrackerCommand::Track:
            RunTrack(args, file, SatelliteCatalogueFile());
            break;
        case TrackerCommand::Passes:
            RunPasses(args, SatelliteCatalogueFile());
            break;
        case TrackerCommand::Update:
            // Returns directly because a source that could not be updated gives 1 without an
            // exception; a break would turn that into 0.
            return RunUpdate(args, settings, ElementFolderOfThisProgram(),
                             FileLocations(FileLocations::SystemEnvironment())
                                 .CatalogueFile(QStringLiteral("Satellite.xml")),
                             {});
        case TrackerCommand::Station:
            RunStation(args, settings);
            break;
        case TrackerCommand::Satellites:
            RunSatellites(args, ElementFolderOfThisProgram(), SatelliteCatalogueFile());
            break;
        // Already answered above; listed so that the switch names this command too.
        case TrackerCommand::Help:
            break;
        }
    } catch (const UsageError& e) {
        // The first matching handler wins, so the specific types stand before Error; behind a base
        // class they would not be reached. These four give 2, as a failed parse does.
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(e.Message()));
        return 2;
    } catch (const ElementError& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(e.Message()));
        return 2;
    } catch (const OrbitError& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(e.Message()));
        return 2;
    } catch (const StationError& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(e.Message()));
        return 2;
    } catch (const Error& e) {
        // Every other Error gives 1, which lets a script tell such a failure from the cases above.
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(e.Message()));
        return 1;
    }
    return 0;
}
