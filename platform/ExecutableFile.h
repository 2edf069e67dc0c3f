#pragma once
// The running executable. Where the program's files live is FileLocations' business.

#include <QString>

// Full path of the running executable, links resolved.
QString ExecutableFile();

// Tests point the program at a temporary folder; an empty path restores the real one.
void SetExecutableFileForTesting(const QString& path);
