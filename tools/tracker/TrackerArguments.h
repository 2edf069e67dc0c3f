#pragma once
// The command line of velmora-tracker.

#include "Errors.h"

#include <QString>
#include <QStringList>

// Bad arguments: the message says what is wrong; the tool exits with code 2.
class UsageError : public Error {
public:
    using Error::Error;
};

enum class TrackerCommand { Help, Set, Pass };

struct TrackerArguments {
    TrackerCommand Command = TrackerCommand::Help;
    // Below HKEY_CURRENT_USER; CALSAT32's own key unless --key names another.
    QString Key = QStringLiteral("Software\\CALSAT32");
    QString Satellite;
    double RangeRate = 0; // m/s (set)
    double ClosestKm = 0; // pass
    double SpeedKms = 0;
    int DurationSeconds = 0;
    int IntervalMs = 1000;
};

// The key given to --key as a path below HKEY_CURRENT_USER without backslashes at either end.
// Throws UsageError for a key that the .reg file cannot hold.
QString CheckedKey(QString key);

// `arguments` without the program name. Throws UsageError.
TrackerArguments ParseTrackerArguments(const QStringList& arguments);

QString TrackerUsage();
