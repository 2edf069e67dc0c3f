#pragma once
// What the command line asks of the program before anything else: to run, or only to print its
// usage or version on standard output and end, as Linux programs do. Read from argv before the
// toolkit starts, so that neither needs a display.

#include <QString>
#include <QStringList>

enum class CommandLineRequest { Run, Help, Version };

// The first "--help"/"-h" or "--version" decides; the value of "--trace" or "--start" given as
// the next argument is a value, not an option. Every other argument is left to the run (Qt's
// own, such as "-session" from the desktop's session manager).
CommandLineRequest RequestOfArguments(const QStringList& arguments);

// The text "velmora --help" prints, ending with a newline.
QString UsageText();
// The text "velmora --version" prints: the product, its version and copyright.
QString VersionText();
