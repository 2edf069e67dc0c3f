#pragma once
// Writes the registry stand-in file: a version 5 .reg file in UTF-8 with CRLF line ends, which
// the stand-in, regedit and Wine all read. Rewriting keeps every other key and value.

#include "RegFile.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The document as a .reg file. Values keep the form they were read in (quoted, str(n):,
// dword:, hex(n):), deletions are already applied and comments are not kept.
QByteArray RegFileText(const RegDocument& document);

// Sets string values in the key `keyPath` below HKEY_CURRENT_USER (empty: the root) of the
// .reg file `fileName`, creating the file, its folder and the key as needed, and replaces the
// file atomically. Throws RegistryError when the existing file is malformed (it is left as it
// is), FileError when it cannot be read or written.
void WriteStringValues(const QString& fileName, const QString& keyPath,
                       const QList<QPair<QString, QString>>& values);
