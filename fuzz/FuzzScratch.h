#pragma once
// The parsers under fuzzing read files, not buffers: each input is written to a scratch file in
// a folder of the process's own (in memory where the system offers /dev/shm, for speed), made
// once and removed at exit.

#include <QByteArray>
#include <QString>

// The scratch folder, ending with "/".
QString FuzzScratchFolder();

// Writes `data` to `name` in the scratch folder and returns the file's path.
QString WriteFuzzFile(const QString& name, const uint8_t* data, size_t size);

// Stops the run as a finding: libFuzzer keeps the input that got here.
[[noreturn]] void FuzzFinding(const char* what, const QString& detail);
