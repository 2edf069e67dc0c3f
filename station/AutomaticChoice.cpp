/*
 * Picks the satellite in one pass over the list, remembering the best one under way and the
 * earliest still to rise. The followed satellite returns at once when either its stored pass or a
 * listed one is under way.
 */
#include "AutomaticChoice.h"

QString AutomaticChoice(const std::vector<ComingPass>& ticked, const QString& followed,
                        double nowUnix, const std::optional<ComingPass>& followedPass) {
    if (!followed.isEmpty() && followedPass && followedPass->Satellite == followed &&
        followedPass->Underway(nowUnix))
        return followed;
    const ComingPass* up = nullptr;
    const ComingPass* next = nullptr;
    for (const ComingPass& pass : ticked) {
        if (pass.Underway(nowUnix)) {
            if (pass.Satellite == followed)
                return followed;
            // A satellite always in sight has no meaningful Pass, so its elevation at the time of
            // the search stands in: at 20 degrees it loses to a pass peaking at 65. Equal heights
            // keep the earlier entry.
            const double height = pass.Presence == SkyPresence::AlwaysVisible
                                      ? pass.Now.ElevationDeg
                                      : pass.Pass.HighestElevationDeg;
            const double best = !up ? -1e9
                                : up->Presence == SkyPresence::AlwaysVisible
                                    ? up->Now.ElevationDeg
                                    : up->Pass.HighestElevationDeg;
            if (height > best)
                up = &pass;
        } else if (pass.Presence == SkyPresence::Passes && pass.Pass.AosUnix > nowUnix &&
                   (!next || pass.Pass.AosUnix < next->Pass.AosUnix)) {
            next = &pass;
        }
    }
    if (up)
        return up->Satellite;
    return next ? next->Satellite : QString();
}
