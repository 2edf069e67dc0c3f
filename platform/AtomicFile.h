#pragma once
// Every file the program rewrites is written to a temporary file in the same folder and
// renamed over the old one, so a crash or a full disk never leaves a half-written file.

#include <QByteArray>
#include <QString>

// Replaces `path` with `data`. Throws FileError naming the file and the cause; the old file is
// then untouched.
void WriteFileAtomically(const QString& path, const QByteArray& data);
