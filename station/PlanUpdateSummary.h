#pragma once
// What an update changed in the satellites Velmora can tune: those of Satellite.xml, and those
// whose plans SatNOGS DB's files give; read before and after the update by both of its fronts.

#include "ElementUpdate.h"
#include "TransmitterPlans.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TunableSatellites {
    int FromCatalogue = 0;
    QStringList Imported; // names of the imported plans the catalogue does not override
    ImportedPlans Plans;
};

// Never throws: a catalogue that cannot be read counts none.
TunableSatellites ReadTunableSatellites(const QString& folder, const QString& catalogueFile);
// The same after the update: read again only where it replaced a file of the folder, since
// nothing else in the update writes there or to the catalogue.
TunableSatellites ReadTunableSatellitesAfter(const TunableSatellites& before,
                                             const std::vector<SourceOutcome>& outcomes,
                                             const QString& folder, const QString& catalogueFile);

// The lines the update adds: the records left out (when a SatNOGS DB file came in this time),
// then "Tunable: 84 satellites, 15 of Satellite.xml and 69 from SatNOGS DB; 3 new since the
// last update: TO-108, EO-79, FO-82." Nothing when there are no SatNOGS DB files.
QStringList TunableSummaryLines(const TunableSatellites& before, const TunableSatellites& after,
                                const std::vector<SourceOutcome>& outcomes);
