#pragma once
// velmora-tracker rotator: saves the rotator's settings in tracker.xml, or prints them.

#include "TrackerSettings.h"

#include <QStringList>

// `arguments` after "rotator". Returns the exit status: 0, or 2 for bad arguments or a saved
// setting that does not read (said on stderr).
int RunRotatorCommand(const QStringList& arguments, TrackerSettings& settings);
