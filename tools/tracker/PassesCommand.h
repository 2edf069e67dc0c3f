#pragma once
// velmora-tracker passes: the coming passes of one or more satellites over the station.

#include "PassFinder.h"
#include "TrackerArguments.h"

#include <QString>
#include <vector>

struct NamedPass {
    QString Satellite;
    SatellitePass Pass;
};

// The table, in order of AOS: AOS (date and time), time and elevation of the highest point,
// LOS, duration.
QString PassTable(std::vector<NamedPass> passes);

// Prints the table for the satellites named (--satellite, --norad), or for every satellite of
// the catalogue `catalogueFile` that the element file holds, matched by NORAD number where the
// catalogue gives one. Throws ElementError, OrbitError for bad input.
void RunPasses(const TrackerArguments& args, const QString& catalogueFile);
