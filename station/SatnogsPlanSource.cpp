/*
 * Answers a satellite's name or number with a plan to tune it by, drawn from the .json files of
 * one folder. Plans() lists the folder and parses the files again only when that listing differs
 * from the one kept with the last result. Find() starts from Plans(), looks for a matching plan,
 * then lets the caller's catalogue override what it found.
 */
#include "SatnogsPlanSource.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString ImportedPlanOrigin(const ImportedPlan& plan) {
    return plan.Updated.isEmpty() ? QStringLiteral("SatNOGS DB")
                                  : QStringLiteral("SatNOGS DB (%1)").arg(plan.Updated);
}

SatnogsPlanSource::SatnogsPlanSource(QString elementFolder) : FFolder(std::move(elementFolder)) {}

QList<SatnogsPlanSource::Stamp> SatnogsPlanSource::Stamps() const {
    QList<Stamp> stamps;
    // The files ReadImportedPlans takes: the folder's .json files.
    for (const QFileInfo& info :
         QDir(FFolder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        stamps.push_back({info.filePath(), info.size(), info.lastModified()});
    return stamps;
}

const ImportedPlans& SatnogsPlanSource::Plans() {
    // Listed before the files are read: a file that changes during the reading differs from this
    // stamp at the next call and is read again.
    QList<Stamp> now = Stamps();
    // FRead tells "never read" from "read and found empty", since an empty folder's listing equals
    // the initial FStamps.
    if (!FRead || now != FStamps) {
        FPlans = ReadImportedPlans(FFolder);
        FStamps = std::move(now);
        FRead = true;
        ++FReadings;
    }
    return FPlans;
}

namespace {

// "FUNCUBE-1 (AO-73)" as a tracking program may publish it: the whole, then the designation in
// parentheses, then what stands before them.
QStringList PublishedForms(const QString& satellite) {
    QStringList forms{satellite.trimmed()};
    static const QRegularExpression parentheses(QStringLiteral("^(.*?)\\s*\\(([^()]+)\\)\\s*$"));
    const QRegularExpressionMatch match = parentheses.match(satellite.trimmed());
    if (match.hasMatch())
        forms << match.captured(2).trimmed() << match.captured(1).trimmed();
    // "(AO-73)" has nothing before its parentheses, and an empty form must not be looked up as a
    // name.
    forms.removeAll(QString());
    return forms;
}

} // namespace

SourcedPlan SatnogsPlanSource::Find(const QString& satellite,
                                    const std::vector<CatalogueSatellite>& catalogue) {
    SourcedPlan result;
    const ImportedPlans& plans = Plans();
    if (!plans.HasFiles())
        return result;
    // Nine digits at most, so toInt() cannot overflow: 999999999 fits an int. Longer numbers are
    // looked up as names only.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch numbered = number.match(satellite);
    const int norad = numbered.hasMatch() ? numbered.captured(1).toInt() : 0;

    const ImportedPlan* plan = nullptr;
    const ImportedPlan* untunable = nullptr;
    if (norad > 0) {
        plan = FindImportedPlan(plans, QString(), norad);
        untunable = plan ? nullptr : FindUntunableSatellite(plans, QString(), norad);
    }
    // Also tried for a number that matched nothing. The first form that hits ends the search, even
    // if the hit has no plan.
    for (const QString& form : PublishedForms(satellite)) {
        if (plan || untunable)
            break;
        plan = FindImportedPlan(plans, form);
        untunable = plan ? nullptr : FindUntunableSatellite(plans, form);
    }
    const ImportedPlan* known = plan ? plan : untunable;
    if (!known)
        return result;
    if (const CatalogueSatellite* entry = CatalogueEntryFor(catalogue, *known)) {
        result.What = SourcedPlan::Found::Catalogue;
        result.Name = entry->Name;
        result.NoradNumber = entry->NoradNumber;
        return result;
    }
    if (!plan)
        return result; // SatNOGS DB knows it, but has no plan to tune it with
    result.What = SourcedPlan::Found::Imported;
    result.Name = plan->Name;
    result.NoradNumber = plan->NoradNumber;
    result.From = ImportedPlanOrigin(*plan);
    result.Beacon = plan->Beacon;
    result.Transponder = plan->Transponder;
    return result;
}
