/*
 * Starts a child with its output merged and its input empty, then alternates between short waits
 * and checks of the stop request and the deadline, collecting output on the way. Both checks end
 * in a kill of the child's whole group; otherwise the exit status decides the outcome.
 */
#include "BoundedProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// How often a waiting run looks at the stop request.
constexpr int StopCheckMs = 50;

// Only while the child has not been reaped: its pid is then still its own and names its group.
void KillGroup(QProcess& process) {
    // The process id is 0 when no child is running, and a kill of "minus 0" would hit our own
    // group.
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.waitForFinished(5000);
}

} // namespace

BoundedRun RunBounded(const BoundedCommand& command, const std::function<bool()>& stopRequested) {
    BoundedRun run;
    QProcess process;
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
    process.setProcessEnvironment(command.Environment);
    process.setWorkingDirectory(command.WorkingDirectory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before the program starts and makes its pid the group id, which KillGroup
    // relies on.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    const QDeadlineTimer deadline(command.TimeoutMs);
    process.start();
    if (!process.waitForStarted(command.TimeoutMs)) {
        run.Output = process.errorString().toLocal8Bit();
        // A program that could not be run is already NotRunning here and keeps the default
        // FailedToStart.
        if (process.state() != QProcess::NotRunning) {
            KillGroup(process);
            run.Result = BoundedRun::Outcome::TimedOut;
        }
        return run;
    }
    // The wait also returns false for a child that has already ended, hence the second test.
    while (!process.waitForFinished(StopCheckMs) && process.state() != QProcess::NotRunning) {
        run.Output += process.readAll();
        if (stopRequested && stopRequested()) {
            KillGroup(process);
            run.Result = BoundedRun::Outcome::Stopped;
            return run;
        }
        if (deadline.hasExpired()) {
            KillGroup(process);
            run.Result = BoundedRun::Outcome::TimedOut;
            return run;
        }
    }
    run.Output += process.readAll();
    if (process.exitStatus() == QProcess::CrashExit) {
        run.Result = BoundedRun::Outcome::Crashed;
        return run;
    }
    run.Result = BoundedRun::Outcome::Exited;
    run.ExitCode = process.exitCode();
    return run;
}
