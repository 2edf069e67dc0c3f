#pragma once
// velmora-tracker satellites: the satellites Velmora can tune, from Satellite.xml and from
// SatNOGS DB's downloaded files; "satellites NAME" one of them with all its transmitters and
// the Satellite.xml element that would tune it.

#include "TrackerArguments.h"

#include <QString>

// Prints the list, or the one satellite `args.Satellite` names. Throws ElementError when NAME
// is in neither source.
void RunSatellites(const TrackerArguments& args, const QString& elementFolder,
                   const QString& catalogueFile);
