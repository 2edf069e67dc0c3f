/*
 * Counts the satellites that can be tuned before and after an update and words the difference. The
 * caller takes the first reading before the update runs, since one taken later would show nothing
 * as new. The second reading is made from the first and the update's outcomes, and both then go
 * into the summary. No state is kept here between the calls.
 */
#include "PlanUpdateSummary.h"

#include "Errors.h"
#include "OrbitInput.h"

#include <QSet>

namespace {

constexpr int NewNamesShown = 10;

} // namespace

TunableSatellites ReadTunableSatellites(const QString& folder, const QString& catalogueFile) {
    TunableSatellites tunable;
    std::vector<CatalogueSatellite> catalogue;
    try {
        // On failure the list stays empty, so no catalogue entry holds back an imported plan
        // below.
        catalogue = ReadSatelliteCatalogue(catalogueFile);
    } catch (const Error&) {
    }
    tunable.FromCatalogue = int(catalogue.size());
    tunable.Plans = ReadImportedPlans(folder);
    for (const ImportedPlan* plan : PlansBeyondCatalogue(tunable.Plans, catalogue))
        tunable.Imported << plan->Name;
    return tunable;
}

TunableSatellites ReadTunableSatellitesAfter(const TunableSatellites& before,
                                             const std::vector<SourceOutcome>& outcomes,
                                             const QString& folder, const QString& catalogueFile) {
    for (const SourceOutcome& outcome : outcomes)
        if (outcome.Outcome == SourceOutcome::Result::Replaced)
            return ReadTunableSatellites(folder, catalogueFile);
    return before;
}

QStringList TunableSummaryLines(const TunableSatellites& before, const TunableSatellites& after,
                                const std::vector<SourceOutcome>& outcomes) {
    QStringList lines;
    if (!after.Plans.HasFiles())
        return lines;
    bool cameIn = false;
    for (const SourceOutcome& outcome : outcomes)
        cameIn = cameIn || (outcome.Kind != SatnogsKind::None &&
                            outcome.Outcome == SourceOutcome::Result::Replaced);
    if (cameIn)
        lines << after.Plans.LeftOut;

    // Names are compared by key, so a spelling with the same key does not count as new.
    QSet<QString> known;
    for (const QString& name : before.Imported)
        known.insert(SatelliteNameKey(name));
    QStringList fresh;
    for (const QString& name : after.Imported)
        if (!known.contains(SatelliteNameKey(name)))
            fresh << name;
    QString text = QStringLiteral("Tunable: %1 satellites, %2 of Satellite.xml and %3 from "
                                  "SatNOGS DB; %4 new since the last update")
                       .arg(after.FromCatalogue + after.Imported.size())
                       .arg(after.FromCatalogue)
                       .arg(after.Imported.size())
                       .arg(fresh.size());
    if (!fresh.isEmpty()) {
        // With 13 new names, ten are listed and "and 3 more" follows.
        text += QStringLiteral(": ") + fresh.mid(0, NewNamesShown).join(QStringLiteral(", "));
        if (fresh.size() > NewNamesShown)
            text += QStringLiteral(" and %1 more").arg(fresh.size() - NewNamesShown);
    }
    lines << text + QLatin1Char('.');
    return lines;
}
