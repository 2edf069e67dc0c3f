#pragma once
// Every file the program rewrites is written to a temporary file in the same folder and
// renamed over the old one, so a crash or a full disk never leaves a half-written file.

#include <QByteArray>
#include <QString>

enum class FileAccess {
    AsBefore,  // the new file keeps the permissions of the one it replaces
    OwnerOnly, // and loses any its group and others had: for a file that holds a secret
};

// Replaces `path` with `data`. Throws FileError naming the file and the cause; the old file is
// then untouched. With OwnerOnly the temporary file is readable by its owner only before a
// byte is written to it.
void WriteFileAtomically(const QString& path, const QByteArray& data,
                         FileAccess access = FileAccess::AsBefore);
