#pragma once
// Reading, creating and serialising the libxml2 document behind both stores.

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>

// The largest file the stores read. A settings file or a catalogue is kilobytes; one larger
// than this is no such file (a log written in its place, a disk fault, a sparse file), and
// read whole it would hold the program for seconds and gigabytes.
constexpr qint64 MaxStoreFileBytes = 64 * 1024 * 1024;

// Reads the file (never keeping it open) and parses it as ParseXmlDocument does. Throws
// FileError when the file cannot be read.
xmlDocPtr LoadXmlDocument(const QString& fileName);

// Parses a document without network access, DTD loading or entity substitution, within
// libxml2's default limits. Throws XmlError naming `fileName`: with the parser's message and
// line when the document is not well-formed, and when it declares an entity.
xmlDocPtr ParseXmlDocument(const QByteArray& content, const QString& fileName);

// A new document: declaration version "1.0", encoding "utf-8", and an empty element "root".
xmlDocPtr NewXmlDocument();

// The document as a file, in `encoding` (declaration included) or, when that is null, in the
// encoding its declaration names (UTF-8 without one), with the white space exactly as it stands
// in the tree. Throws XmlError when it cannot be encoded.
QByteArray SerialiseXmlDocument(xmlDocPtr doc, const char* encoding = nullptr);

// Why `content` would not load again as the file `fileName` (empty when it would).
QString ReloadProblem(const QByteArray& content, const QString& fileName);

// Whether an element name can be written in the document's encoding. An element name cannot
// fall back on a character reference, so a name outside a legacy encoding (Shift_JIS, ...)
// would make the file unreadable.
bool NameFitsEncoding(xmlDocPtr doc, const QByteArray& name);
