#pragma once
// tracker.xml: the settings of the station side (the terminal tracker, the Tracking window, the
// rotator settings), kept apart from Velmora's own settings file. More than one program writes
// it, so every change reads the file again under a lock, changes only its own keys and
// replaces the file atomically; a reader never sees half a file.
//
//   /Station   Latitude, Longitude, Height (texts in the C number format, so that programs
//              running in different locales read the same values), Locator (as typed)
//   /Update/Sources/NAME   the URL of a source added with --source
//   /Update/Removed/NAME   a default source removed with --remove-source
//   /Update/Fetched/NAME   when the source last answered, seconds since 1970 UTC
//   /Rotator   the rotator the tracker drives (RotatorSettings.h)

#include "FileLocations.h"
#include "StationPosition.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TXMLIniFile;

class TrackerSettings {
public:
    explicit TrackerSettings(QString fileName);

    // Beside Velmora's settings file: tracker.xml beside the executable of a portable copy,
    // in $XDG_CONFIG_HOME/velmora/ for an installed one.
    static QString FileNameFor(const FileLocations& locations);
    // The running program's file (its folder is made by the first write).
    static TrackerSettings ForThisProgram();

    const QString& FileName() const { return FFileName; }

    std::optional<StationPosition> Station() const;
    void SetStation(const StationPosition& station);

    QMap<QString, QString> AddedSources() const;
    QStringList RemovedSources() const;
    void AddSource(const QString& name, const QString& url);
    void RemoveSource(const QString& name);

    std::optional<double> FetchedUnix(const QString& source) const;
    void SetFetchedUnix(const QString& source, double unixSeconds);

private:
    // Reads the file afresh under the lock, applies `change`, writes it back atomically.
    // Throws FileError when the lock cannot be had, the store's errors when the file cannot
    // be read or written.
    void Change(const std::function<void(TXMLIniFile&)>& change);
    // Runs `read` on the file as it is now; nothing when there is no file yet.
    void Read(const std::function<void(TXMLIniFile&)>& read) const;

    QString FFileName;
    friend class RotatorSettingsFile; // the /Rotator section, under the same lock
};

// A number as tracker.xml keeps it: the C number format, up to 12 significant digits.
QString SettingNumberText(double value);
