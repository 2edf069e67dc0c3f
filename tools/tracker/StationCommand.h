#pragma once
// velmora-tracker station: the station saved once for every later command.

#include "TrackerArguments.h"
#include "TrackerSettings.h"

#include <QString>

// With --qth or --locator saves the station, then prints the saved one ("Station: ...");
// without, prints it or says how to save one. Throws StationError when none is saved, the
// settings' errors when tracker.xml cannot be read or written.
void RunStation(const TrackerArguments& args, TrackerSettings& settings);

// For a command without --qth: fills the station of `args` from the saved one. Throws
// StationError saying how to save one when there is none.
void UseSavedStation(TrackerArguments& args, const TrackerSettings& settings);

// "35.6800, 139.7700 (PM95vq)": the degrees and the locator of the station of `args`.
QString StationOfArguments(const TrackerArguments& args);
