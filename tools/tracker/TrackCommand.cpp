#include "TrackCommand.h"

#include "DopplerShift.h"
#include "DownloadedElements.h"
#include "ElementFolder.h"
#include "OrbitInput.h"
#include "RegFile.h"
#include "RegistryKey.h"
#include "SampleSchedule.h"
#include "SatelliteCatalogue.h"
#include "StationCommand.h"
#include "TerminalPrint.h"
#include "TrackRotator.h"
#include "TrackingValues.h"
#include "uXMLRoutine.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t StopRequested = 0;

void RequestStop(int) {
    StopRequested = 1;
}

QString Signed(double value, int decimals) {
    const QString text = QString::number(value, 'f', decimals);
    return value > 0 || (value == 0 && !text.startsWith(QLatin1Char('-'))) ? QLatin1Char('+') + text
                                                                           : text;
}

QString Wait(double seconds) {
    const long long s = std::llround(std::ceil(seconds));
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    const long long minutes = (s + 59) / 60;
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The clock of the run: the system's UTC clock, or one of its own started at --start (or now)
// that runs at --speed times the rate of the monotonic clock.
class TrackClock {
public:
    explicit TrackClock(const TrackerArguments& args)
        : FOwnClock(args.HasStart || args.ClockSpeed != 1), FSpeed(args.ClockSpeed),
          FStart(std::chrono::steady_clock::now()),
          FStartUnix(args.HasStart ? args.StartUnix : SystemUnix()) {}

    double StartUnix() const { return FStartUnix; }
    // When, on this machine's monotonic clock, the run's clock reads `unix`.
    std::chrono::steady_clock::time_point WhenReads(double unix) const {
        using Seconds = std::chrono::duration<double>;
        if (!FOwnClock)
            return std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       Seconds(unix - SystemUnix()));
        return FStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            Seconds((unix - FStartUnix) / FSpeed));
    }
    double Now() const {
        if (!FOwnClock)
            return SystemUnix();
        return FStartUnix +
               FSpeed *
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    }

private:
    static double SystemUnix() {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    bool FOwnClock;
    double FSpeed;
    std::chrono::steady_clock::time_point FStart;
    double FStartUnix;
};

} // namespace

StatusFrequencies StatusFrequenciesOf(const QString& catalogueFile, const QString& satellite) {
    StatusFrequencies at;
    if (!QFileInfo::exists(catalogueFile))
        return at;
    try {
        TXMLFile catalogue(catalogueFile);
        QString element;
        TBeacon beacon;
        TTransPonder transponder;
        if (LoadSatellitePlan(catalogue, satellite, element, beacon, transponder) != lsLoaded)
            return at;
        // The centres tuning starts from: the midpoint of the edges, rounded down.
        const auto centre = [](int64_t a, int64_t b) { return (a + b) / 2; };
        if (transponder.UplinkFreq1 > 0 && transponder.UplinkFreq2 > 0)
            at.UplinkHz = centre(transponder.UplinkFreq1, transponder.UplinkFreq2);
        if (transponder.DownlinkFreq1 > 0 && transponder.DownlinkFreq2 > 0)
            at.DownlinkHz = centre(transponder.DownlinkFreq1, transponder.DownlinkFreq2);
        else if (beacon.Frequency > 0)
            at.DownlinkHz = beacon.Frequency;
    } catch (const Error&) {
        // A catalogue that does not read is said by track's other steps; the line goes on
        // with the fixed frequencies.
    }
    return at;
}

StatusFrequencies StatusFrequenciesOf(const PlanBeacon& beacon,
                                      const PlanTransponder& transponder) {
    StatusFrequencies at;
    if (transponder.UplinkFreq1 > 0 && transponder.UplinkFreq2 > 0)
        at.UplinkHz = (transponder.UplinkFreq1 + transponder.UplinkFreq2) / 2;
    if (transponder.DownlinkFreq1 > 0 && transponder.DownlinkFreq2 > 0)
        at.DownlinkHz = (transponder.DownlinkFreq1 + transponder.DownlinkFreq2) / 2;
    else if (beacon.Frequency > 0)
        at.DownlinkHz = beacon.Frequency;
    return at;
}

QString TrackStatusLine(double nowUnix, const LookAngles& look,
                        const std::optional<SatellitePass>& pass, const StatusFrequencies& at) {
    QString line = QStringLiteral("%1 UTC  az %2  el %3  %4 km  %5 m/s  TX correction %6 at "
                                  "%7 MHz  RX correction %8 at %9 MHz  ")
                       .arg(UtcText(nowUnix))
                       .arg(look.AzimuthDeg, 5, 'f', 1)
                       .arg(look.ElevationDeg, 5, 'f', 1)
                       .arg(look.RangeKm, 0, 'f', 0)
                       .arg(Signed(look.RangeRateMps, 1))
                       .arg(CorrectionKhzText(TxCorrection(at.UplinkHz, look.RangeRateMps)))
                       .arg(at.UplinkHz / 1e6, 0, 'f', 3)
                       .arg(CorrectionKhzText(RxCorrection(at.DownlinkHz, look.RangeRateMps)))
                       .arg(at.DownlinkHz / 1e6, 0, 'f', 3);
    if (!pass)
        return line + (look.ElevationDeg > 0
                           ? QStringLiteral("in sight")
                           : QStringLiteral("below horizon, no pass within 24 h"));
    if (pass->AosUnix <= nowUnix && nowUnix <= pass->LosUnix)
        return line + QStringLiteral("in pass: AOS %1, highest %2 deg at %3, LOS %4 (in %5)")
                          .arg(UtcTimeText(pass->AosUnix))
                          .arg(pass->HighestElevationDeg, 0, 'f', 0)
                          .arg(UtcTimeText(pass->HighestUnix), UtcTimeText(pass->LosUnix))
                          .arg(Wait(pass->LosUnix - nowUnix));
    return line + QStringLiteral("below horizon, AOS in %1 (%2, highest %3 deg, LOS %4)")
                      .arg(Wait(pass->AosUnix - nowUnix), UtcTimeText(pass->AosUnix))
                      .arg(pass->HighestElevationDeg, 0, 'f', 0)
                      .arg(UtcTimeText(pass->LosUnix));
}

void RunTrack(const TrackerArguments& args, const QString& registryFile,
              const QString& catalogueFile) {
    const OrbitElements input = LoadOrbitElements(args, ElementFolderOfThisProgram());
    // A name the catalogue does not list is looked for among SatNOGS DB's plans, as the link
    // looks for it, and published under the name tuning knows it by.
    SourcedPlan found;
    const WantedSatellite wanted =
        args.CatalogNumber > 0
            ? WantedSatellite{args.Satellite, args.CatalogNumber, false}
            : WantedAsTuned(args.Satellite, catalogueFile, ElementFolderOfThisProgram(), &found);
    const QString satellite = found.What == SourcedPlan::Found::None ? args.Satellite : wanted.Name;
    const TwoLineElements& elements = ElementsFor(input.File, wanted);
    const Sgp4 model(elements);
    const Station station(args.LatitudeDeg, args.LongitudeDeg, args.HeightM);
    const TrackClock clock(args);
    const StatusFrequencies statusAt = found.What == SourcedPlan::Found::Imported
                                           ? StatusFrequenciesOf(found.Beacon, found.Transponder)
                                           : StatusFrequenciesOf(catalogueFile, satellite);
    // Downloaded elements are said to be old in the status line after a week; a file of the
    // operator's own after 30 days.
    QString staleNote;
    if (input.Downloaded) {
        Print(stdout, DownloadedElementsLine(input, elements, satellite, clock.StartUnix()) +
                          QLatin1Char('\n'));
        staleNote = DownloadedStaleNote(elements, clock.StartUnix());
    } else {
        const QString stale = StaleElementWarning(elements, satellite, clock.StartUnix());
        if (!stale.isEmpty())
            Print(stderr, stale + QLatin1Char('\n'));
    }

    const bool terminal = isatty(fileno(stdout));
    Print(stdout, QStringLiteral("Tracking \"%1\" (%2, NORAD %3, epoch %4 UTC) from %5; "
                                 "writing to %6 in \"%7\" every %8 ms. Ctrl+C ends.\n")
                      .arg(satellite, elements.DisplayName())
                      .arg(elements.CatalogNumber)
                      .arg(UtcText(elements.EpochUnix), StationOfArguments(args),
                           CurrentUserKeyPath(args.Key), QDir::toNativeSeparators(registryFile))
                      .arg(args.IntervalMs));

    // Messages of the rotator come on lines of their own, between the status lines.
    const auto say = [terminal](const QString& text) {
        Print(stdout, terminal ? QStringLiteral("\r") + text + QStringLiteral("\x1b[K\n")
                               : text + QLatin1Char('\n'));
    };
    std::unique_ptr<TrackRotator> rotator;
    const auto sayWhatTheRotatorSaid = [&] {
        if (rotator)
            for (const QString& text : rotator->TakeNotices())
                say(text);
    };
    if (!args.Rotator.isEmpty()) {
        try {
            rotator = std::make_unique<TrackRotator>(
                [&](const RotatorSession::Say& rotatorSays) {
                    return std::make_unique<RotatorSession>(args.Rotator, args.RotatorPort,
                                                            TrackerSettings::ForThisProgram(),
                                                            rotatorSays);
                },
                satellite, elements, station);
        } catch (const std::exception& e) {
            throw UsageError(QString::fromUtf8(e.what()));
        }
        sayWhatTheRotatorSaid();
    }

    StopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    std::optional<SatellitePass> pass;
    double passSearchedAt = -1e300;
    const double interval = args.IntervalMs / 1000.0;
    const double end = clock.StartUnix() + args.DurationSeconds;
    SampleSchedule schedule(clock.StartUnix(), interval);
    while (!StopRequested) {
        // Each sample is for the instant it is due on the clock, read afresh each time: after
        // a suspend or a stop the next one is for the real time, without a burst of the
        // missed ones.
        const double clockNow = clock.Now();
        const double now = schedule.NextDue(clockNow);
        if (args.DurationSeconds > 0 && now > end)
            break;
        if (now > clockNow) {
            // Short slices, so that a stop request or a clock step is seen at once.
            std::this_thread::sleep_for(
                std::chrono::duration<double>(std::min(now - clockNow, 0.05)));
            continue;
        }
        // The pass shown is searched again once it is over, or every ten minutes while none
        // is in reach.
        if ((pass && now > pass->LosUnix) || (!pass && std::fabs(now - passSearchedAt) > 600)) {
            pass = CurrentOrNextPass(model, station, now);
            passSearchedAt = now;
        }
        const LookAngles look = Observe(model, station, now);
        if (rotator)
            rotator->Tick(now);
        const QString rate = PublishTrackingValues(registryFile, args.Key, satellite,
                                                   look.RangeRateMps, PublisherName::TrackerTrack);
        schedule.Written();
        QString status = TrackStatusLine(now, look, pass, statusAt) +
                         QStringLiteral("  RangeRate=\"%1\"").arg(rate);
        if (rotator && rotator->Driving()) {
            // The rotator's part is awaited until the next sample is due, and at least half a
            // second on a clock sped up or a short interval: the values are never held up at
            // the real pace, and a rotator that answers in time is always shown.
            const auto deadline =
                std::max(clock.WhenReads(now + interval),
                         std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
            const QString part = rotator->StatusOf(now, deadline);
            if (!part.isEmpty())
                status += QStringLiteral("  ") + part;
        }
        sayWhatTheRotatorSaid();
        // The note on old elements comes once, on a line of its own in a terminal so that
        // the next status line does not wipe it.
        const bool note = !staleNote.isEmpty();
        if (note)
            status += QStringLiteral("  ") + staleNote;
        staleNote.clear();
        if (terminal)
            Print(stdout, QStringLiteral("\r") + status + QStringLiteral("\x1b[K") +
                              (note ? QStringLiteral("\n") : QString()));
        else
            Print(stdout, status + QLatin1Char('\n'));
    }
    if (rotator) {
        rotator->StopAndPark(clock.Now());
        sayWhatTheRotatorSaid();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Print(stdout, QStringLiteral("%1Stopped; the last values stay in place.\n")
                      .arg(terminal ? QStringLiteral("\n") : QString()));
}
