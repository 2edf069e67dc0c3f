/*
 * Gathers station, catalogue, element sets and imported plans into one reading and computes the
 * coming passes from them. Each source is read in turn and its problems are collected, so one run
 * can report several at once. Without a station or element sets it returns before the imported
 * plans are read. The frequency tables are filled along the way, keyed by satellite name.
 */
#include "TrackingSources.h"

#include "ElementFolder.h"
#include "ElementFolderCache.h"
#include "OrbitInput.h"
#include "SatnogsPlanSource.h"
#include "TrackerSettings.h"
#include "uXMLRoutine.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

TrackingSources TrackingSources::OfThisProgram() {
    return {ElementFolderOfThisProgram(), SatelliteCatalogueFile(),
            TrackerSettings::ForThisProgram().FileName()};
}

namespace {

// The passbands' centres; a plan without a downlink passband gives its beacon as the downlink.
CentreFrequencies CentresOf(const TBeacon& beacon, const TTransPonder& transponder) {
    CentreFrequencies centre;
    centre.UplinkHz = (double(transponder.UplinkFreq1) + transponder.UplinkFreq2) / 2;
    centre.DownlinkHz = (double(transponder.DownlinkFreq1) + transponder.DownlinkFreq2) / 2;
    if (centre.DownlinkHz == 0)
        centre.DownlinkHz = beacon.Frequency;
    return centre;
}

// Satellites whose plan has bad data still get an entry, beside the line in `problems`. Beacon and
// transponder are made anew for each satellite, so nothing carries over from the one before.
QHash<QString, CentreFrequencies>
ReadCentreFrequencies(TXMLFile& catalogue, const std::vector<CatalogueSatellite>& satellites,
                      QStringList& problems) {
    QHash<QString, CentreFrequencies> frequencies;
    for (const CatalogueSatellite& satellite : satellites) {
        QString element;
        TBeacon beacon;
        TTransPonder transponder;
        // A plan that does not convert keeps what was read before the fault, as tuning does.
        QString problem;
        if (LoadSatellitePlan(catalogue, satellite.Name, element, beacon, transponder, &problem) ==
            lsBadData)
            problems << problem;
        frequencies.insert(satellite.Name, CentresOf(beacon, transponder));
    }
    return frequencies;
}

// The imported plans the catalogue does not override and tuning can hold, with their centres.
std::vector<CatalogueSatellite> ImportedSatellites(const ImportedPlans& plans,
                                                   const std::vector<CatalogueSatellite>& catalogue,
                                                   ComingPassesReading& reading) {
    // Converting each plan is the test of whether tuning can hold it. Only plans that pass enter
    // the list and the two tables of `reading`, so the three agree on the names. The results are
    // copied out of the plans and do not depend on them afterwards.
    std::vector<CatalogueSatellite> imported;
    for (const ImportedPlan* plan : PlansBeyondCatalogue(plans, catalogue)) {
        TBeacon beacon;
        TTransPonder transponder;
        QString problem;
        if (!ToCataloguePlan(plan->Name, plan->Beacon, plan->Transponder, beacon, transponder,
                             problem))
            continue; // beyond what a plan holds: not offered for Follow
        CatalogueSatellite satellite;
        satellite.Name = plan->Name;
        satellite.NoradNumber = plan->NoradNumber;
        imported.push_back(satellite);
        reading.Frequencies.insert(plan->Name, CentresOf(beacon, transponder));
        reading.ImportedFrom.insert(plan->Name, ImportedPlanOrigin(*plan));
    }
    return imported;
}

} // namespace

ComingPassesReading ReadComingPasses(const TrackingSources& sources, const ComingPassesQuery& query,
                                     ElementFolderCache* cache, SatnogsPlanSource* planSource) {
    ComingPassesReading reading;
    try {
        reading.Position = TrackerSettings(sources.SettingsFile).Station();
        if (!reading.Position)
            reading.Problems << QStringLiteral("no saved station: set it with Station… or "
                                               "\"velmora-tracker station\"");
    } catch (const Error& e) {
        reading.Problems << e.Message();
    }

    // Stays empty when the file is missing or fails to parse; the passes are then computed with
    // the imported plans alone.
    std::vector<CatalogueSatellite> catalogue;
    if (!QFileInfo(sources.CatalogueFile).isFile()) {
        reading.Problems << QStringLiteral("no satellite catalogue %1")
                                .arg(QDir::toNativeSeparators(sources.CatalogueFile));
    } else {
        try {
            // Parsed once for the names and the plans both.
            SatelliteCatalogueReading file = ReadSatelliteCatalogueFile(sources.CatalogueFile);
            // Moved out first, so the next line must use `catalogue` and no longer
            // file.Satellites.
            catalogue = std::move(file.Satellites);
            reading.Frequencies = ReadCentreFrequencies(*file.File, catalogue, reading.Problems);
        } catch (const Error& e) {
            reading.Problems << e.Message();
        }
    }

    const ElementFolderContent folder =
        cache ? cache->Read(sources.ElementFolder) : ReadElementFolder(sources.ElementFolder);
    reading.Problems << folder.Problems;
    std::vector<TwoLineElements> sets = folder.LatestSets();
    // Counted here because the sets are moved away below.
    reading.SetCount = int(sets.size());
    if (folder.Files.empty())
        reading.Problems << QStringLiteral("no downloaded element file in %1: press Update "
                                           "elements")
                                .arg(QDir::toNativeSeparators(sources.ElementFolder));
    // Placed after the folder's checks, so a missing station does not hide the problems of the
    // element files.
    if (!reading.Position || sets.empty())
        return reading;

    std::vector<CatalogueSatellite> imported;
    if (planSource) {
        imported = ImportedSatellites(planSource->Plans(), catalogue, reading);
    } else {
        const ImportedPlans plans = ReadImportedPlans(sources.ElementFolder);
        imported = ImportedSatellites(plans, catalogue, reading);
    }
    // The sets, the catalogue and the imports are handed over here and must not be used below;
    // later lookups go through passes.File(). The station is present, as the return above ensures.
    const ComingPasses passes(ElementFile::FromSets(std::move(sets), sources.ElementFolder),
                              std::move(catalogue), reading.Position->Observer(),
                              std::move(imported));
    try {
        reading.List = passes.Compute(query);
    } catch (const Error& e) {
        reading.Problems << e.Message();
    }
    // Only sets behind a listed pass count, so an old set of a satellite without a pass does not
    // age the table. 0 stands for "none yet" and is replaced by the first epoch found.
    for (const ComingPass& row : reading.List.Passes)
        if (const TwoLineElements* set = passes.File().Find(QString(), row.CatalogNumber))
            if (reading.OldestEpochUnix == 0 || set->EpochUnix < reading.OldestEpochUnix)
                reading.OldestEpochUnix = set->EpochUnix;
    return reading;
}
