#pragma once
// Runs a helper program (here: Wine) for at most a given time. The program runs in a process
// group of its own: a Ctrl+C on the terminal reaches only us, and a program that hangs is
// killed together with whatever it started in that group. Daemons that leave the group (Wine's
// server and its services detach into sessions of their own) are left running.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

struct BoundedRun {
    enum class Outcome {
        Exited,        // ExitCode holds the program's exit code
        FailedToStart, // Output holds the reason
        Crashed,       // ended by a signal
        TimedOut,      // killed after the time allowed
        Stopped,       // killed because the caller asked to stop
    };
    Outcome Result = Outcome::FailedToStart;
    int ExitCode = -1;
    // Standard output and standard error, merged.
    QByteArray Output;
};

struct BoundedCommand {
    QString Program;
    QStringList Arguments;
    QProcessEnvironment Environment;
    QString WorkingDirectory;
    int TimeoutMs = 15000;
};

// Runs `command` to its end or until `TimeoutMs` has passed or `stopRequested` returns true
// (asked every few tens of milliseconds; may be empty).
BoundedRun RunBounded(const BoundedCommand& command, const std::function<bool()>& stopRequested);
