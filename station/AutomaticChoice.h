#pragma once
// Which satellite Automatic follows, among those the operator ticked: the one whose pass is
// under way (of two up at once, the one whose pass climbs higher), else the next to rise. A
// satellite being followed keeps its place until its LOS: never a switch in the middle of a
// pass, whatever the filters of the search have become since it was taken.

#include "ComingPasses.h"

#include <QString>
#include <optional>
#include <vector>

// `ticked`: the passes of the ticked satellites, as the last search found them. `followed`: the
// satellite followed now, empty when none. `followedPass`: the pass it was taken for (when it
// is still ticked); while that pass is under way it is kept even where the last search, made
// with other filters, lists no such pass. Returns the satellite to follow at `nowUnix`, empty
// when no ticked one has a pass.
QString AutomaticChoice(const std::vector<ComingPass>& ticked, const QString& followed,
                        double nowUnix,
                        const std::optional<ComingPass>& followedPass = std::nullopt);
