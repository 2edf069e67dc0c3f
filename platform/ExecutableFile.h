#pragma once
// Where the program's files live: the settings file, the catalogues and the daily log all sit
// beside the executable.

#include <QString>

// Full path of the running executable, links resolved.
QString ExecutableFile();
// Its folder, with a trailing "/".
QString ExecutableDir();
// The settings file: the executable's path with its extension replaced by ".xml" (appended
// where the executable has no extension, as on Linux).
QString SettingsFileName();
// A file beside the executable.
QString FileBesideExecutable(const QString& name);

// Tests point the program at a temporary folder; an empty path restores the real one.
void SetExecutableFileForTesting(const QString& path);
