#pragma once
// The coming passes over the station of the satellites an element file holds: for each
// satellite its pass under way or its next one, in order of AOS, with where it stands now.
// Pure computation (no widgets, no files): the Tracking window runs it off its own thread.

#include "ElementFile.h"
#include "PassFinder.h"
#include "SatelliteCatalogue.h"
#include "Station.h"

#include <QString>
#include <QStringList>
#include <vector>

struct ComingPassesQuery {
    double FromUnix = 0;
    double Hours = 24;          // the tracker's default for "passes"
    double MinElevationDeg = 0; // likewise
    // Only the satellites Velmora can tune (those of the catalogue and the imported plans);
    // off: every set of the file, for a look.
    bool OnlyCatalogue = true;
};

struct ComingPass {
    QString Satellite;     // the catalogue's name or the imported plan's, else the set's own
    int CatalogNumber = 0; // NORAD number of the set used
    bool InCatalogue = false;
    bool Imported = false; // its plan comes from SatNOGS DB (the catalogue does not list it)
    // A plan to tune it with, from either source: Follow and Automatic take it.
    bool Tunable() const { return InCatalogue || Imported; }
    SkyPresence Presence = SkyPresence::Passes;
    SatellitePass Pass; // meaningful when Presence is Passes
    // The passes after it within the hours searched, in time order.
    std::vector<SatellitePass> Later;
    LookAngles Now; // at the query's FromUnix
    bool AboveHorizon = false;
    TwoLineElements Elements; // the set the pass was searched with

    bool Underway(double nowUnix) const {
        return Presence == SkyPresence::AlwaysVisible ||
               (Presence == SkyPresence::Passes && Pass.AosUnix <= nowUnix &&
                nowUnix <= Pass.LosUnix);
    }
};

struct ComingPassList {
    // Satellites always in sight first, then by AOS (a pass under way has its real AOS, so
    // it comes before the ones still to rise).
    std::vector<ComingPass> Passes;
    QStringList LeftOut;   // "name: why" for damaged sets and orbits that fail
    QStringList NotInFile; // catalogue satellites the file holds no set for
    QStringList NoPass;    // no pass above the elevation within the hours
};

class ComingPasses {
public:
    // `imported`: the satellites of imported plans the catalogue does not list, by the name
    // they are published under and their NORAD number.
    ComingPasses(ElementFile file, std::vector<CatalogueSatellite> catalogue, Station station,
                 std::vector<CatalogueSatellite> imported = {});

    ComingPassList Compute(const ComingPassesQuery& query) const;

    const ElementFile& File() const { return FFile; }

private:
    ElementFile FFile;
    std::vector<CatalogueSatellite> FCatalogue;
    Station FStation;
    std::vector<CatalogueSatellite> FImported;
};

// The set of a catalogue satellite: by its NORAD number where the catalogue gives one, then by
// name, as the terminal tracker finds it. nullptr when the file holds none. Throws
// ElementError when the set found is damaged.
const TwoLineElements* CatalogueSet(const ElementFile& file, const CatalogueSatellite& satellite);
