#pragma once
// The command line of velmora-tracker.

#include "Errors.h"
#include "TrackingKey.h"

#include <QList>
#include <QString>
#include <QStringList>

// Bad arguments: the message says what is wrong; the tool exits with code 2.
class UsageError : public Error {
public:
    using Error::Error;
};

enum class TrackerCommand { Help, Set, Pass, Track, Passes, Update, Station, Satellites };

struct TrackerArguments {
    TrackerCommand Command = TrackerCommand::Help;
    // Below HKEY_CURRENT_USER; CALSAT32's own key unless --key names another.
    QString Key = DefaultTrackingKey();
    QString Satellite;    // satellites: the one NAME to show, empty for the list
    double RangeRate = 0; // m/s (set)
    double ClosestKm = 0; // pass
    double SpeedKms = 0;
    int DurationSeconds = 0; // pass; track: 0 runs until stopped
    int IntervalMs = 1000;   // pass, track (--interval-ms, --interval in seconds)

    // track and passes: the element file (empty: the downloaded ones), the satellites (passes
    // may name several, or none to take those of the catalogue) and the station (--qth, else
    // the saved one; station: --qth or --locator, to save).
    QString ElementFile;
    QStringList Satellites;
    int CatalogNumber = 0;     // track: --norad
    QList<int> CatalogNumbers; // passes: each --norad, in the order given
    double LatitudeDeg = 0, LongitudeDeg = 0, HeightM = 0;
    bool HasStation = false;
    QString Locator; // the locator typed for the station, if one was
    // --start: the clock starts at this instant (seconds since 1970 UTC) instead of now, for
    // tests and demonstrations.
    bool HasStart = false;
    double StartUnix = 0;
    double ClockSpeed = 1; // track --speed: the clock runs this many times faster
    // track: the rotator, a Hamlib model number or "saved" (empty: none), and its port.
    QString Rotator;
    QString RotatorPort;
    double Hours = 24;          // passes
    double MinElevationDeg = 0; // passes
    // update: sources to add ("NAME=URL") and to remove, the time-out of each file, --force.
    QStringList AddSources, RemoveSources;
    int TimeoutMs = 30000;
    bool Force = false;
};

// The key given to --key as a path below HKEY_CURRENT_USER without backslashes at either end.
// Throws UsageError for a key that the .reg file cannot hold.
QString CheckedKey(QString key);

// `arguments` without the program name. Throws UsageError.
TrackerArguments ParseTrackerArguments(const QStringList& arguments);

QString TrackerUsage();
