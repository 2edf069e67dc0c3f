/*
 * Runs the mirror as a loop in the foreground and prints what it does. RunWineCommand checks the
 * arguments, the Wine program and the prefix in that order, installs the signal handlers and hands
 * over to Mirror::Run, which asks WineBridge for one round per time slot and turns each result
 * into a status line or log lines. The handlers and the loop share a single flag, polled both
 * while sleeping and while Wine is busy, so a stop need not wait for the next slot.
 */
#include "WineCommand.h"

#include "QuotedInput.h"
#include "RegFile.h"
#include "RegistryKey.h"
#include "TerminalPrint.h"
#include "TrackerArguments.h"
#include "WineArguments.h"
#include "WineBridge.h"
#include "WineRegistry.h"

#include <QDir>
#include <QTime>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Nothing here sets this back to false, so once a signal has arrived every later poll sees it.
std::atomic<bool> StopSignalled{false};

// Stores the flag and nothing else: a signal can interrupt any code, and printing or allocating
// from here could deadlock on a lock the interrupted code holds.
extern "C" void OnStopSignal(int) {
    StopSignalled = true;
}

// Ctrl+C, a termination signal, or the terminal closing: each ends the mirror cleanly.
void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// A plain function, so that the bridge can take it as its stop callback and the loops here can
// call it directly.
bool MirrorStopRequested() {
    return StopSignalled;
}

// On a terminal one line rewritten in place; elsewhere (a pipe, a log) nothing, since each
// change is printed as a line of its own there.
class StatusLine {
public:
    StatusLine() : FTerminal(::isatty(STDOUT_FILENO) == 1) {}

    bool Terminal() const { return FTerminal; }

    void Show(const QString& text) {
        if (!FTerminal)
            return;
        // A line longer than the terminal would wrap, and "\r" would rewrite only its end.
        winsize size{};
        // Width 80 stands in when the query fails or reports 0 or 1 column. One column stays free,
        // so at 80 columns 79 characters are kept and the cursor does not wrap.
        const int columns =
            ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col : 80;
        // The closing escape erases to the end of the line; without it a shorter status would
        // leave the tail of a longer one standing.
        Print(stdout, QStringLiteral("\r") + text.left(columns - 1) + QStringLiteral("\x1b[K"));
        FShown = true;
    }

    // A line of its own, above the status line.
    void Line(FILE* stream, const QString& text) {
        // Needed for stderr too, which usually shares the terminal: the message would otherwise
        // start behind the status text. The next Show() brings the status back.
        Clear();
        Print(stream, text + QLatin1Char('\n'));
    }

    void Clear() {
        // FShown is set only by Show() on a terminal, so no escape codes reach a pipe or a log.
        if (FShown)
            Print(stdout, QStringLiteral("\r\x1b[K"));
        FShown = false;
    }

    // Leaves the last status standing above what follows.
    void Keep() {
        if (FShown)
            Print(stdout, QStringLiteral("\n"));
        FShown = false;
    }

private:
    bool FTerminal;
    bool FShown = false;
};

// The first match wins, whatever its case. A missing name and an empty value both come back empty,
// so the caller cannot tell them apart.
QString ValueOf(const QList<QPair<QString, QString>>& values, const QString& name) {
    for (const auto& value : values) {
        if (value.first.compare(name, Qt::CaseInsensitive) == 0)
            return value.second;
    }
    return QString();
}

// One rounded decimal below ten seconds, whole seconds cut off from there on: 3.14 gives "3.1",
// 12.7 gives "12".
QString Age(Clock::duration age) {
    const double seconds = std::chrono::duration<double>(age).count();
    return seconds < 10 ? QString::number(seconds, 'f', 1) : QString::number(qint64(seconds));
}

// Sleeps until `until` or a stop signal, whichever comes first.
void SleepUntil(Clock::time_point until) {
    // Steps of at most 50 ms bound how long a signal can go unnoticed, and the minimum keeps the
    // last step from running past `until`.
    while (!MirrorStopRequested() && Clock::now() < until)
        std::this_thread::sleep_for(
            std::min<Clock::duration>(std::chrono::milliseconds(50), until - Clock::now()));
}

// Remembers the last values and the last problem, so that it can tell news from repetition between
// rounds. It keeps references to the arguments and to the Wine registry, which must outlive it.
class Mirror {
public:
    Mirror(const WineArguments& args, WineRegistry& wine, const QString& standIn)
        : FArgs(args), FWine(wine), FBridge(wine, standIn, args.Key),
          FKeyPath(CurrentUserKeyPath(args.Key)) {}

    void Run() {
        const auto interval = std::chrono::milliseconds(FArgs.IntervalMs);
        const auto start = Clock::now();
        while (!MirrorStopRequested()) {
            const MirrorRound round = FBridge.MirrorOnce(MirrorStopRequested);
            if (round.Result == MirrorRound::Outcome::Stopped)
                break;
            Report(round);
            // The next slot on the grid from the start; a round that overran skips the slots
            // it missed rather than running late ones back to back.
            const auto slotsPassed = (Clock::now() - start) / interval + 1;
            // With a 1000 ms interval, a round ending 2300 ms after the start gives 2300 / 1000 +
            // 1 = 3, so the next begins at 3000 ms. The division drops the remainder and needs an
            // interval above 0.
            SleepUntil(start + slotsPassed * interval);
        }
        FStatus.Keep();
        Print(stdout, QStringLiteral("Stopped.\n"));
    }

private:
    void Report(const MirrorRound& round) {
        const auto now = Clock::now();
        switch (round.Result) {
        case MirrorRound::Outcome::Mirrored:
        case MirrorRound::Outcome::Unchanged:
            Mirrored(round, now);
            break;
        case MirrorRound::Outcome::KeyMissing:
            // Goes to stdout, unlike the two failures below: a key that is not there yet is a
            // normal state to wait in.
            Problem(stdout,
                    QStringLiteral("Waiting for %1 in the Wine prefix \"%2\" (is the "
                                   "tracking program running?). Wine says: %3")
                        .arg(FKeyPath, QDir::toNativeSeparators(FWine.Prefix()), round.Message),
                    QStringLiteral("waiting for the key"));
            break;
        case MirrorRound::Outcome::WineFailed:
            Problem(stderr,
                    QStringLiteral("velmora-tracker: %1; trying again every %2 s")
                        .arg(round.Message)
                        .arg(FArgs.IntervalMs / 1000.0),
                    QStringLiteral("Wine failed, trying again"));
            break;
        case MirrorRound::Outcome::StandInFailed:
            Problem(stderr,
                    QStringLiteral("velmora-tracker: %1; trying again every %2 s")
                        .arg(round.Message)
                        .arg(FArgs.IntervalMs / 1000.0),
                    QStringLiteral("cannot write the registry file"));
            break;
        case MirrorRound::Outcome::Stopped:
            return;
        }
        // What changes first, so that a narrow terminal cuts off only the satellite's name.
        QString status = FHaveValues ? QStringLiteral("mirrored %1 s ago: RangeRate %2  "
                                                      "Satellite %3")
                                           .arg(Age(now - FSince), QuotedInput(FRangeRate),
                                                QuotedInput(FSatellite))
                                     : QStringLiteral("nothing mirrored yet");
        if (!FProblemShort.isEmpty())
            status = FProblemShort + QStringLiteral("; ") + status;
        FStatus.Show(status);
    }

    // Announces recovery before clearing the problem, since the text of FProblem is what tells
    // that there was one. FSince moves only when the satellite or the range rate changes, so the
    // age shown counts from the last change, not the last round.
    void Mirrored(const MirrorRound& round, Clock::time_point now) {
        if (!FProblem.isEmpty())
            FStatus.Line(stdout, QStringLiteral("Mirroring %1 from Wine now.").arg(FKeyPath));
        FProblem.clear();
        FProblemShort.clear();
        const QString satellite = ValueOf(round.Values, QStringLiteral("Satellite"));
        const QString rangeRate = ValueOf(round.Values, QStringLiteral("RangeRate"));
        // Without FHaveValues a first round with both values empty would equal the initial members
        // and never count as mirrored.
        if (FHaveValues && satellite == FSatellite && rangeRate == FRangeRate)
            return;
        FHaveValues = true;
        FSatellite = satellite;
        FRangeRate = rangeRate;
        FSince = now;
        if (!FStatus.Terminal())
            Print(stdout, QStringLiteral("%1  Satellite %2  RangeRate %3\n")
                              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                                   QuotedInput(satellite), QuotedInput(rangeRate)));
    }

    // Said once, until something else happens.
    void Problem(FILE* stream, const QString& message, const QString& shortText) {
        FProblemShort = shortText;
        // Only the latest message is compared: A, A, B, A prints three lines. Mirrored() clears
        // it, so the same problem after a good round is printed again.
        if (message == FProblem)
            return;
        FProblem = message;
        FStatus.Line(stream, message);
    }

    const WineArguments& FArgs;
    WineRegistry& FWine;
    WineBridge FBridge;
    const QString FKeyPath;
    StatusLine FStatus;
    bool FHaveValues = false;
    QString FSatellite;
    QString FRangeRate;
    // Meaningful only while FHaveValues is true.
    Clock::time_point FSince;
    // The full message of the problem still going on; empty after a round that succeeded.
    QString FProblem;
    QString FProblemShort;
};

} // namespace

// Returns 2 for whatever prevents the start, 0 for help and for a mirror that was stopped.
// Problems during the loop are reported and retried, and leave the exit code alone.
int RunWineCommand(const QStringList& arguments) {
    WineArguments args;
    try {
        args = ParseWineArguments(arguments);
    } catch (const UsageError& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\nTry \"velmora-tracker wine --help\".\n")
                          .arg(e.Message()));
        return 2;
    }
    if (args.Help) {
        Print(stdout, WineUsage());
        return 0;
    }
    const QString wineProgram = FindWineProgram();
    if (wineProgram.isEmpty()) {
        Print(stderr, QStringLiteral("velmora-tracker: Wine is not installed: neither \"wine\" "
                                     "nor \"wine64\" is on PATH.\n"));
        return 2;
    }
    const QString prefix = args.Prefix.isEmpty() ? DefaultWinePrefix() : args.Prefix;
    const QString problem = WinePrefixProblem(prefix);
    if (!problem.isEmpty()) {
        Print(stderr, QStringLiteral("velmora-tracker: %1. Name the tracking program's prefix "
                                     "with --prefix DIR or WINEPREFIX.\n")
                          .arg(problem));
        return 2;
    }

    // Until here a signal simply ends the process; from here on it only sets the flag, which the
    // loop has to poll.
    InstallStopHandlers();
    const QString standIn = RegistryFileName();
    // Made absolute because Wine is started in the export folder, where a relative prefix would
    // point somewhere else.
    WineRegistry wine(wineProgram, QDir(prefix).absolutePath(), args.TimeoutMs);
    Print(stdout, QStringLiteral("Mirroring %1 from the Wine prefix \"%2\" into \"%3\" every "
                                 "%4 s. Ctrl+C ends.\n")
                      .arg(CurrentUserKeyPath(args.Key), QDir::toNativeSeparators(prefix),
                           QDir::toNativeSeparators(standIn))
                      .arg(args.IntervalMs / 1000.0));
    Mirror(args, wine, standIn).Run();
    return 0;
}
