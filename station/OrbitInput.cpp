/*
 * Turns the satellite an operator asks for into one element set, and words the names, times and
 * warnings shown with it. WantedByName or WantedAsTuned first settles the name and NORAD number,
 * then ElementsFor looks these up in the file ReadElementsWarning has read. An unreadable
 * catalogue is an error when its whole list is wanted, but only a warning when one name is looked
 * up, since the element file can still be searched by name. Nothing is kept between calls: each
 * call that needs the catalogue parses it anew.
 */
#include "OrbitInput.h"

#include "FileLocations.h"
#include "SatnogsPlanSource.h"
#include "uXMLRoutine.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Converted to the local 8-bit encoding, which a terminal expects, and flushed so that a warning
// keeps its place among other output.
void Warn(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

ElementFile ReadElementsWarning(const QString& fileName) {
    const ElementFile file = ElementFile::Read(fileName);
    for (const QString& warning : file.Warnings())
        Warn(warning);
    return file;
}

// The result refers to what Find points at and is not a copy, so keep `file` alive while it is in
// use.
const TwoLineElements& ElementsFor(const ElementFile& file, const WantedSatellite& wanted) {
    if (wanted.CatalogNumber > 0) {
        if (const TwoLineElements* set = file.Find(wanted.Name, wanted.CatalogNumber))
            return *set;
        // A number typed by the operator is final: falling back on the name could give another
        // satellite. One that came from the catalogue may be out of date, so the name gets its
        // turn below, provided there is one.
        if (!wanted.NumberFromCatalogue || wanted.Name.isEmpty())
            throw ElementError(QStringLiteral("%1 holds no element set of NORAD number %2%3")
                                   .arg(file.Source())
                                   .arg(wanted.CatalogNumber)
                                   .arg(wanted.Name.isEmpty()
                                            ? QString()
                                            : QStringLiteral(" (for \"%1\")").arg(wanted.Name)));
    }
    if (const TwoLineElements* set = file.Find(wanted.Name))
        return *set;
    // Only a catalogue number with a name beside it reaches this point with a number, so the
    // message can say that both searches failed.
    if (wanted.CatalogNumber > 0)
        throw ElementError(QStringLiteral("%1 holds no element set of NORAD number %2 (the number "
                                          "the satellite catalogue gives \"%3\"), nor one named "
                                          "\"%3\"")
                               .arg(file.Source())
                               .arg(wanted.CatalogNumber)
                               .arg(wanted.Name));
    throw ElementError(QStringLiteral("%1 holds no element set named \"%2\" (the name line, or a "
                                      "part of it in parentheses; --norad finds a set by its "
                                      "number)")
                           .arg(file.Source(), wanted.Name));
}

QString ShownName(const QString& name, const TwoLineElements& set) {
    if (name.isEmpty())
        return set.DisplayName();
    // A set without a name of its own adds nothing, and one whose name matches would only repeat
    // it.
    if (set.Name.isEmpty() || NameMatches(set.Name, name))
        return name;
    return QStringLiteral("%1 (%2)").arg(name, set.Name);
}

QString StaleElementWarning(const TwoLineElements& set, const QString& name, double nowUnix) {
    // Positive when the epoch lies in the past. Exactly 30 days gives no warning; 30.4 days does,
    // and is shown rounded as "30 days old". An epoch 45 days ahead reads "45 days ahead of the
    // clock".
    const double days = (nowUnix - set.EpochUnix) / 86400.0;
    if (std::fabs(days) <= StaleElementDays)
        return {};
    return QStringLiteral("warning: the elements of %1 are %2 days %3 (epoch %4 UTC): positions "
                          "and Doppler drift; download fresh elements")
        .arg(name)
        .arg(std::fabs(days), 0, 'f', 0)
        .arg(days > 0 ? QStringLiteral("old") : QStringLiteral("ahead of the clock"))
        .arg(UtcText(set.EpochUnix));
}

QString ClockDurationText(double seconds) {
    // Rounded before it is split, so that 3599.6 s becomes 3600 and reads "1:00:00"; rounding the
    // seconds alone could show "59:60". 548 s gives 548 / 60 = 9 and 548 % 60 = 8, hence "9:08".
    const long long s = std::llround(std::max(0.0, seconds));
    const QLatin1Char zero('0');
    if (s < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}

QString SatelliteCatalogueFile() {
    return FileLocations(FileLocations::SystemEnvironment())
        .CatalogueFile(QStringLiteral("Satellite.xml"));
}

std::vector<CatalogueSatellite> ReadSatelliteCatalogue(const QString& fileName) {
    // The parsed file is dropped with the temporary here; a caller that needs it too uses
    // ReadSatelliteCatalogueFile.
    return ReadSatelliteCatalogueFile(fileName).Satellites;
}

SatelliteCatalogueReading ReadSatelliteCatalogueFile(const QString& fileName) {
    // Tested before TXMLFile is constructed, so a missing file gets the advice to name the
    // satellites and not a parse error.
    if (!QFileInfo(fileName).isFile())
        throw ElementError(QStringLiteral("no satellite catalogue %1: name the satellites with "
                                          "--satellite or --norad")
                               .arg(QDir::toNativeSeparators(fileName)));
    try {
        SatelliteCatalogueReading reading;
        reading.File = std::make_unique<TXMLFile>(fileName);
        reading.Satellites = CatalogueSatellites(*reading.File);
        return reading;
    } catch (const Error& e) {
        throw ElementError(QStringLiteral("the satellite catalogue %1 cannot be read: %2")
                               .arg(QDir::toNativeSeparators(fileName), e.Message()));
    }
}

WantedSatellite WantedByName(const QString& name, const QString& catalogueFile) {
    // Starts as a search by name alone, which is what a missing catalogue, an unreadable one or an
    // entry without a number all come down to.
    WantedSatellite wanted{name, 0, false};
    if (!QFileInfo(catalogueFile).isFile())
        return wanted;
    try {
        TXMLFile catalogue(catalogueFile);
        const CatalogueSatellite satellite = FindCatalogueSatellite(catalogue, name);
        if (!satellite.Problem.isEmpty())
            Warn(QStringLiteral("warning: %1: %2; \"%3\" is found by name")
                     .arg(QDir::toNativeSeparators(catalogueFile), satellite.Problem, name));
        wanted.CatalogNumber = satellite.NoradNumber;
        // This flag lets ElementsFor try the name when the number finds nothing.
        wanted.NumberFromCatalogue = satellite.NoradNumber > 0;
    } catch (const Error& e) {
        Warn(QStringLiteral("warning: the satellite catalogue %1 cannot be read (%2); \"%3\" is "
                            "found by name")
                 .arg(QDir::toNativeSeparators(catalogueFile), e.Message(), name));
    }
    return wanted;
}

WantedSatellite WantedAsTuned(const QString& name, const QString& catalogueFile,
                              const QString& elementFolder, SourcedPlan* found) {
    // Cleared first, so that each early return below leaves no result of an earlier call in it.
    if (found)
        *found = SourcedPlan();
    std::vector<CatalogueSatellite> catalogue;
    if (QFileInfo(catalogueFile).isFile()) {
        try {
            TXMLFile file(catalogueFile);
            // The catalogue's own entry of that name wins over the imported files. WantedByName
            // then parses the file again, which also gives its warning about a bad number.
            if (!FindCatalogueSatellite(file, name).Name.isEmpty())
                return WantedByName(name, catalogueFile);
            catalogue = CatalogueSatellites(file);
        } catch (const Error&) {
            // WantedByName says so.
            return WantedByName(name, catalogueFile);
        }
    }
    SatnogsPlanSource source(elementFolder);
    const SourcedPlan plan = source.Find(name, catalogue);
    if (plan.What == SourcedPlan::Found::None)
        return WantedByName(name, catalogueFile);
    if (found)
        *found = plan;
    // The name may differ from the one asked for, so callers must go on with the returned one.
    // Without a NORAD number the flag stays false and ElementsFor searches by name.
    return {plan.Name, plan.NoradNumber, plan.NoradNumber > 0};
}

std::vector<CatalogueSatellite> SatellitesToTune(const QString& catalogueFile,
                                                 const QString& elementFolder) {
    std::vector<CatalogueSatellite> satellites = ReadSatelliteCatalogue(catalogueFile);
    const ImportedPlans plans = ReadImportedPlans(elementFolder);
    // `plans` must stay alive through the loop, which walks pointers to its entries. The range is
    // worked out once, before the first satellite is appended.
    for (const ImportedPlan* plan : PlansBeyondCatalogue(plans, satellites)) {
        // Only what tuning can hold: a plan within what the plan records take.
        TBeacon beacon;
        TTransPonder transponder;
        QString problem;
        // Only the success of the conversion counts; the filled records and the problem text are
        // thrown away.
        if (!ToCataloguePlan(plan->Name, plan->Beacon, plan->Transponder, beacon, transponder,
                             problem))
            continue;
        satellites.push_back({plan->Name, plan->NoradNumber, QString()});
    }
    return satellites;
}

QString UtcText(double unixSeconds) {
    // floor drops the fraction towards the earlier second, before 1970 too: 5.9 gives 5, and -0.5
    // gives -1 where a plain cast would give 0.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unixSeconds)) * 1000, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString UtcTimeText(double unixSeconds) {
    // Skips "yyyy-MM-dd " with its 11 characters.
    return UtcText(unixSeconds).mid(11);
}
