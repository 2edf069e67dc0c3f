#pragma once
// What the orbit commands read: the element file, the satellite named on the command line, the
// satellite catalogue Velmora reads (for the satellites' names and NORAD numbers), and the age
// of the elements.

#include "ElementFile.h"
#include "ImportedPlanSource.h"
#include "SatelliteCatalogue.h"
#include "Sgp4.h"
#include "TwoLineElements.h"
#include "uXMLRoutine.h"

#include <QString>
#include <memory>
#include <vector>

// Element sets drift from the real orbit by kilometres a day; older than this, a warning.
constexpr double StaleElementDays = 30;

// A satellite asked for: by name, by NORAD number, or both. A number from the catalogue is
// tried first and the name after it; a number from --norad alone.
struct WantedSatellite {
    QString Name;
    int CatalogNumber = 0;
    bool NumberFromCatalogue = false;
};

// The element file with one warning on standard error for each damaged set. Throws ElementError.
ElementFile ReadElementsWarning(const QString& fileName);

// The set of the satellite wanted. Throws ElementError when it is not there or its set is
// damaged.
const TwoLineElements& ElementsFor(const ElementFile& file, const WantedSatellite& wanted);

// The name as the operator knows it, with the element set's own name beside it where that
// differs: "RS-44 (RS-44 & BREEZE-KM R/B)". A satellite wanted by number alone: the set's name.
QString ShownName(const QString& name, const TwoLineElements& set);

// A warning for elements more than StaleElementDays from `nowUnix`, else empty.
QString StaleElementWarning(const TwoLineElements& set, const QString& name, double nowUnix);

// "Satellite.xml" where Velmora finds it: beside the program (a portable folder), else the
// user's copy in $XDG_DATA_HOME/velmora/, else the shipped one in PREFIX/share/velmora/.
// Nothing is created.
QString SatelliteCatalogueFile();

// The satellites of the catalogue at `fileName`, each with its NORAD number. Throws
// ElementError when the file is missing (it is not created here) or not XML.
std::vector<CatalogueSatellite> ReadSatelliteCatalogue(const QString& fileName);

// The same, with the parsed catalogue kept, for a caller that reads the satellites' plans too
// without parsing the file a second time.
struct SatelliteCatalogueReading {
    std::unique_ptr<TXMLFile> File;
    std::vector<CatalogueSatellite> Satellites;
};
SatelliteCatalogueReading ReadSatelliteCatalogueFile(const QString& fileName);

// `name` as wanted: with the NORAD number the catalogue at `catalogueFile` gives it, when the
// catalogue exists and lists it with one. A catalogue that cannot be read or a number that
// does not convert is warned about on standard error; the satellite is then found by name.
WantedSatellite WantedByName(const QString& name, const QString& catalogueFile);

// `name` as tuning finds it: Satellite.xml's entry of that name as WantedByName gives it; else,
// with SatNOGS DB's files in `elementFolder`, the satellite any of whose names or whose NORAD
// number it is (as the tracking link finds it): the catalogue's entry that stands for it, or
// its imported plan, wanted under the name the link tunes it by ("CAS-6" is TO-108, "OSCAR 7"
// the catalogue's AO-7). `found`, when given, receives what the files said (Found::None where
// the catalogue lists the name itself or nothing knows it).
WantedSatellite WantedAsTuned(const QString& name, const QString& catalogueFile,
                              const QString& elementFolder, SourcedPlan* found = nullptr);

// The satellites passes lists without names: the catalogue's, then those with an imported plan
// the catalogue does not override (SatNOGS DB's files in `elementFolder`), as the Tracking
// window lists them. Throws ElementError as ReadSatelliteCatalogue; a catalogue entry's bad
// number is in its Problem.
std::vector<CatalogueSatellite> SatellitesToTune(const QString& catalogueFile,
                                                 const QString& elementFolder);

// A pass's length as a clock reads it: "9:08" (minutes and seconds) under an hour, "10:42:19"
// from an hour on; negative lengths read as none.
QString ClockDurationText(double seconds);

// "2026-12-14 12:00:05" (UTC), or only the time of day.
QString UtcText(double unixSeconds);
QString UtcTimeText(double unixSeconds);
