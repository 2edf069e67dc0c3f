#pragma once
// "velmora-tracker wine": mirrors a tracking program's key from a running Wine prefix into
// Velmora's registry stand-in until Ctrl+C or a termination signal.

#include <QStringList>

// `arguments` after "wine"; returns the tool's exit code.
int RunWineCommand(const QStringList& arguments);
