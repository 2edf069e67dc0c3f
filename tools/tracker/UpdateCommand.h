#pragma once
// velmora-tracker update: the element folder brought up to date from its sources.

#include "ElementUpdate.h"
#include "TrackerArguments.h"
#include "TrackerSettings.h"

#include <QString>

// Adds and removes the sources given, updates the folder and prints what changed and the age
// of the oldest set of a satellite of `catalogueFile`. Returns the exit code: 0, or 1 when a
// source could not be updated. Throws UsageError for a bad --source or --remove-source.
int RunUpdate(const TrackerArguments& args, TrackerSettings& settings, const QString& folder,
              const QString& catalogueFile, UpdateOptions options);
