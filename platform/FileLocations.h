#pragma once
// Where the program's files live.
//
// A portable copy (the executable in a folder its user can write: a folder of its own, the
// build tree, a scratch folder) keeps everything beside the executable: the settings file
// (the executable's path with ".xml"), the catalogues and the daily logs.
//
// An installed copy (the executable's folder cannot be written, or it is the bin/ folder of a
// prefix whose share/velmora/ holds the shipped catalogues) keeps what it writes under the
// user's home, as desktop programs on Linux do:
//   settings     $XDG_CONFIG_HOME/velmora/velmora.xml      (~/.config when unset)
//   daily logs   $XDG_DATA_HOME/velmora/log/               (~/.local/share when unset)
//   catalogues   $XDG_DATA_HOME/velmora/<name> when the user has a copy there, else the
//                installed read-only copy; a catalogue the program has to create (the
//                satellite catalogue is created empty when missing) becomes the user's copy.
//
// The registry stand-in stays in $XDG_CONFIG_HOME/velmora/ in both layouts.

#include <QString>
#include <functional>

class FileLocations {
public:
    // What the choice depends on; the running program fills it from the system, tests inject it.
    struct Environment {
        QString ExecutableFile; // full path, links resolved
        QString Home;           // the user's home folder
        QString XdgConfigHome;  // the variables as set; empty when unset
        QString XdgDataHome;
        // Whether the program may write into a folder.
        std::function<bool(const QString& folder)> IsWritableFolder;
        // Whether a file or folder exists.
        std::function<bool(const QString& path)> Exists;
    };

    explicit FileLocations(Environment environment);

    // The environment of the running program.
    static Environment SystemEnvironment();

    // True when everything stays beside the executable.
    bool Portable() const { return FPortable; }

    QString ExecutableFolder() const; // with a trailing "/", as all folders below
    // $XDG_CONFIG_HOME/velmora/: the registry stand-in, and the settings of an installed copy.
    QString ConfigFolder() const;
    // $XDG_DATA_HOME/velmora/: the user's copies of the catalogues.
    QString DataFolder() const;
    // Where the shipped catalogues lie: share/velmora/ of the prefix when there is one,
    // otherwise the executable's folder.
    QString ShippedCatalogueFolder() const;

    QString SettingsFile() const;
    QString LogFolder() const;
    // The catalogue to read: the user's copy, else the shipped one; when neither exists, the
    // place where the program may create it.
    QString CatalogueFile(const QString& name) const;

private:
    Environment FEnv;
    bool FPortable = true;
};

// The XDG base folders as the base-directory rules read the variables: an unset, empty or
// relative value falls back to the default below the home folder. Both end with "/".
QString XdgConfigHomeFolder(const QString& variable, const QString& home);
QString XdgDataHomeFolder(const QString& variable, const QString& home);

// The real test behind FileLocations::Environment::IsWritableFolder. access() grants root
// every folder on a writable file system; a folder whose mode gives nobody write permission is
// taken as one that must stay as it is, whoever runs the program.
bool IsWritableFolder(const QString& folder);

// The running program's files. Each creates the folder it names when that is missing, so that
// the file can be written there.
QString SettingsFileName();
QString LogFolder();
QString CatalogueFileName(const QString& name);
// $XDG_CONFIG_HOME/velmora/ of the running program (not created).
QString UserConfigFolder();
