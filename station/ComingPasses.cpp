/*
 * Matches satellites to element sets, searches each set's orbit for passes and sorts the results
 * by time. Compute gathers candidates in three rounds, catalogue, imported plans and, if asked,
 * the rest of the file, with a shared set of catalogue numbers keeping later rounds off sets
 * already claimed. Errors are caught per satellite, so a damaged one ends up in LeftOut and the
 * others go on.
 */
#include "ComingPasses.h"

#include "Sgp4.h"

#include <algorithm>
#include <limits>
#include <set>

const TwoLineElements* CatalogueSet(const ElementFile& file, const CatalogueSatellite& satellite) {
    const TwoLineElements* set = nullptr;
    if (satellite.NoradNumber > 0)
        set = file.Find(satellite.Name, satellite.NoradNumber);
    if (!set)
        set = file.Find(satellite.Name);
    return set;
}

ComingPasses::ComingPasses(ElementFile file, std::vector<CatalogueSatellite> catalogue,
                           Station station, std::vector<CatalogueSatellite> imported)
    : FFile(std::move(file)), FCatalogue(std::move(catalogue)), FStation(station),
      FImported(std::move(imported)) {}

namespace {

struct Candidate {
    QString Name;
    // Points into the element file, so it is good only while that file is unchanged.
    const TwoLineElements* Set;
    bool InCatalogue;
    bool Imported = false;
};

double SortKey(const ComingPass& pass) {
    // Minus infinity puts satellites always in sight ahead of any AOS; their own Pass is not
    // filled in reliably enough to sort by.
    return pass.Presence == SkyPresence::AlwaysVisible ? -std::numeric_limits<double>::infinity()
                                                       : pass.Pass.AosUnix;
}

} // namespace

ComingPassList ComingPasses::Compute(const ComingPassesQuery& query) const {
    ComingPassList list;
    std::vector<Candidate> candidates;
    std::set<int> taken; // catalogue numbers of the sets the catalogue claimed
    for (const CatalogueSatellite& satellite : FCatalogue) {
        try {
            if (const TwoLineElements* set = CatalogueSet(FFile, satellite)) {
                candidates.push_back({satellite.Name, set, true});
                taken.insert(set->CatalogNumber);
            } else {
                list.NotInFile << satellite.Name;
            }
        } catch (const ElementError& e) {
            list.LeftOut << QStringLiteral("%1: %2").arg(satellite.Name, e.Message());
        }
    }
    // An imported satellite without a set in the file is not named as missing: SatNOGS DB
    // lists many a satellite the operator's element sources leave out.
    for (const CatalogueSatellite& satellite : FImported) {
        try {
            const TwoLineElements* set = CatalogueSet(FFile, satellite);
            // The insert both tests and claims: a number already taken by the catalogue or an
            // earlier import gives false, and the satellite is not listed twice.
            if (set && taken.insert(set->CatalogNumber).second)
                candidates.push_back({satellite.Name, set, false, true});
        } catch (const ElementError& e) {
            list.LeftOut << QStringLiteral("%1: %2").arg(satellite.Name, e.Message());
        }
    }
    if (!query.OnlyCatalogue)
        for (const TwoLineElements& set : FFile.Sets())
            if (taken.insert(set.CatalogNumber).second)
                candidates.push_back({set.DisplayName(), &set, false});

    const double to = query.FromUnix + query.Hours * 3600.0;
    for (const Candidate& candidate : candidates) {
        try {
            const Sgp4 model(*candidate.Set);
            const PassSearch search =
                SearchPasses(model, FStation, query.FromUnix, to, query.MinElevationDeg);
            // An empty list of passes counts as no pass only under Passes; a satellite always in
            // sight goes on to get a row without one.
            if (search.Presence == SkyPresence::NeverRises ||
                (search.Presence == SkyPresence::Passes && search.Passes.empty())) {
                list.NoPass << candidate.Name;
                continue;
            }
            ComingPass row;
            row.Satellite = candidate.Name;
            row.CatalogNumber = candidate.Set->CatalogNumber;
            row.InCatalogue = candidate.InCatalogue;
            row.Imported = candidate.Imported;
            row.Presence = search.Presence;
            row.Elements = *candidate.Set;
            if (!search.Passes.empty()) {
                row.Pass = search.Passes.front();
                row.Later.assign(search.Passes.begin() + 1, search.Passes.end());
            }
            row.Now = Observe(model, FStation, query.FromUnix);
            // Measured against the horizon, not the query's minimum: at 5 degrees with a minimum
            // of 10 this is still true.
            row.AboveHorizon = row.Now.ElevationDeg > 0;
            list.Passes.push_back(row);
        } catch (const OrbitError& e) {
            list.LeftOut << QStringLiteral("%1: %2").arg(candidate.Name, e.Message());
        }
    }
    // Satellites always in sight share one key, and the stable sort leaves them in candidate
    // order: catalogue, imported, then the rest.
    std::stable_sort(
        list.Passes.begin(), list.Passes.end(),
        [](const ComingPass& a, const ComingPass& b) { return SortKey(a) < SortKey(b); });
    return list;
}
