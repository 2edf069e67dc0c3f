#pragma once
// Which satellite Automatic follows, among those the operator ticked: the one whose pass is
// under way (of two up at once, the one whose pass climbs higher), else the next to rise. A
// satellite being followed keeps its place until its LOS: never a switch in the middle of a
// pass.

#include "ComingPasses.h"

#include <QString>
#include <vector>

// `ticked`: the passes of the ticked satellites. `followed`: the satellite followed now, empty
// when none. Returns the satellite to follow at `nowUnix`, empty when no ticked one has a pass.
QString AutomaticChoice(const std::vector<ComingPass>& ticked, const QString& followed,
                        double nowUnix);
