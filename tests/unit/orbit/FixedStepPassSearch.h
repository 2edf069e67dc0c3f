#pragma once
// The pass search as it was before it chose its step from the orbit: every 20 s for every
// satellite, kept unchanged as the reference the faster search is held to (the same passes,
// AOS, highest point and LOS within 1 s).

#include "PassFinder.h"

PassSearch FixedStepSearchPasses(const Sgp4& satellite, const Station& station, double fromUnix,
                                 double toUnix, double minElevationDeg = 0);
